// The stand-in game served over HTTP: the page, the pictures, clicks, game
// time, the record, refused requests and a flood of clicks, through a real
// HTTP client against a server in this process. Every check of the game is
// made against the same game played in process.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "standin/server/tsan_suppressions.h"
#include "tests/common/png_reader.h"
#include "tests/server/server_fixture.h"
#include "standin/truth/game_names.h"
#include "standin/truth/statistics_record.h"

namespace grunzel::server::testing {
namespace {

using Clock = std::chrono::steady_clock;
namespace testpng = trufflo::testpng;

/// The served picture, decoded; fails the test unless it is an untagged PNG.
testpng::Bytes FramePixels(httplib::Client& client, std::uint64_t* version = nullptr) {
  auto res = client.Get("/games/grunzel/frame.png");
  EXPECT_TRUE(res);
  if (!res) return {};
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
  if (version) *version = std::stoull(res->get_header_value("X-Grunzel-Version"));
  const testpng::Decoded d = testpng::Decode(testpng::Bytes(res->body.begin(), res->body.end()));
  EXPECT_EQ(d.error, "");
  EXPECT_EQ(d.width, static_cast<std::uint32_t>(kPageWidth));
  EXPECT_EQ(d.height, static_cast<std::uint32_t>(kPageHeight));
  // No colour-space chunk: browsers then show the pixels as they are.
  EXPECT_EQ(d.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  return d.rgba;
}

/// A game picture as RGBA bytes, opaque.
testpng::Bytes Rgba(const Canvas& c) {
  testpng::Bytes out;
  for (const Rgb& p : c.Pixels()) out.insert(out.end(), {p.r, p.g, p.b, 255});
  return out;
}

TEST_F(ServerTest, ServesTheSamePageForEveryRoomWithTheGameAtItsTopLeft) {
  std::string first;
  for (const char* path : {"/games/grunzel", "/games/grunzel?tab=teens", "/games/grunzel?tab=50",
                           "/games/grunzel?tab=no-such-room", "/games/grunzel?tab=", "/games/grunzel?tab=%ZZ%00",
                           "/games/grunzel?tab=20s&tab=30s"}) {
    SCOPED_TRACE(path);
    auto res = client_->Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
    if (first.empty()) first = res->body;
    EXPECT_EQ(res->body, first) << "one page for all rooms";
  }
  // What makes the browser show the game's pixels 1:1 at the page's top-left.
  for (const char* marker :
       {"<!DOCTYPE html>", "margin: 0", "padding: 0", "border: 0", "overflow: hidden", "left: 0; top: 0",
        "width: 848px; height: 600px", "image-rendering: pixelated", R"(<canvas id="game" width="848" height="600">)",
        "imageSmoothingEnabled = false", "drawImage(picture, 0, 0)", "'/games/grunzel/'", "'frame.png'",
        "'version?after='", "'click'", "mousedown", "const device = false;"})
    EXPECT_NE(first.find(marker), std::string::npos) << marker;
}

TEST(ServerCanvas, TheDeviceModePageDrawsAtTheDevicePixelRatioSmoothed) {
  ServerOptions o;
  o.canvas = CanvasMode::kDevice;
  GameServer server(o);
  ASSERT_TRUE(server.Start());
  httplib::Client client("127.0.0.1", server.Port());
  auto res = client.Get("/games/grunzel?tab=teens");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  const std::string page = res->body;
  for (const char* marker : {"const device = true;", "devicePixelRatio", "imageSmoothingEnabled = true",
                             "drawImage(kept, 0, 0, canvas.width, canvas.height)", "'resize'",
                             "width: 848px; height: 600px"})
    EXPECT_NE(page.find(marker), std::string::npos) << marker;
  server.Stop();
}

TEST_F(ServerTest, APortInUseIsNotTakenTwice) {
  ServerOptions o;
  o.port = server_->Port();
  GameServer second(o);
  EXPECT_FALSE(second.Start());
  EXPECT_EQ(State()["version"], 0) << "the first server still answers";
}

TEST_F(ServerTest, PicturesAreTheGamesPixelsExactly) {
  Game game(kSeed);
  std::uint64_t version = 99;
  EXPECT_TRUE(FramePixels(*client_, &version) == Rgba(game.Render()));
  EXPECT_EQ(version, 0u);

  Click(kPlay);
  game.Click(kPlay.x, kPlay.y);
  EXPECT_TRUE(FramePixels(*client_, &version) == Rgba(game.Render())) << "the slot machine";
  EXPECT_EQ(version, game.Version());
}

TEST_F(ServerTest, ClicksAtPageCoordinatesPlayTheGameAsInProcess) {
  Game game(kSeed);
  const Spot nowhere{20, 20};  // the header band
  for (const Spot at : {kSpin, kPlay, nowhere, kLines, kLines, kBet, kPlay}) {
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
    const json answer = Click(at);
    const ClickRecord expect = game.Click(at.x, at.y);
    EXPECT_EQ(answer["x"], at.x);
    EXPECT_EQ(answer["y"], at.y);
    EXPECT_EQ(answer["screen"], trufflo::truth::ScreenName(expect.screen));
    EXPECT_EQ(answer["target"], trufflo::truth::TargetName(expect.target));
    EXPECT_EQ(answer["index"], expect.index);
    EXPECT_EQ(answer["acted"], expect.acted);
    EXPECT_EQ(answer["effect"], expect.effect);
    EXPECT_EQ(answer["version"], game.Version());
    EXPECT_TRUE(SameState(State(), game.State()));
  }

  const json log = GetJson("/games/grunzel/log");
  ASSERT_EQ(log.size(), game.Clicks().size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i]["seq"], i);
    EXPECT_EQ(log[i]["effect"], game.Clicks()[i].effect);
  }
  EXPECT_EQ(GetJson("/games/grunzel/log?since=5").size(), log.size() - 5);
  EXPECT_EQ(GetJson("/games/grunzel/log?since=5")[0], log[5]);
  EXPECT_TRUE(GetJson("/games/grunzel/log?since=99999999999").empty());
}

TEST_F(SpinServerTest, TimePassingTurnsAndStopsTheReels) {
  Game game(kSeed);
  game.Click(kPlay.x, kPlay.y);
  Click(kPlay);
  const std::uint64_t beforeSpin = State()["version"];
  const auto pressed = Clock::now();
  const json spin = Click(kSpin);
  game.Click(kSpin.x, kSpin.y);
  ASSERT_EQ(spin["effect"], game.Clicks().back().effect);
  const std::uint64_t turningVersion = spin["version"];
  EXPECT_GT(turningVersion, beforeSpin);
  Game stopped = game;
  stopped.Advance(kSpinMs);

  // While the reels turn (1.6 s of wall time; a machine too busy to look
  // that soon sees them stopped, which must then be right too).
  const json turning = State();
  std::uint64_t version = 0;
  const testpng::Bytes picture = FramePixels(*client_, &version);
  const bool seenTurning = turning["version"] == turningVersion && version == turningVersion;
  EXPECT_TRUE(SameState(turning, (turning["spinning"] ? game : stopped).State()));
  EXPECT_TRUE(picture == Rgba((version == turningVersion ? game : stopped).Render()));
  if (!seenTurning) std::printf("note: the reels had stopped before the first look\n");

  // Nothing but time passes; a long poll answers when the reels stop.
  const json changed = GetJson("/games/grunzel/version?after=" + std::to_string(turningVersion) + "&wait=10000");
  const auto waited = Clock::now() - pressed;
  EXPECT_GT(changed["version"], turningVersion);
  // kSpinMs of game time at twice the wall clock (a loose upper bound: the machine is shared).
  EXPECT_GE(waited, std::chrono::milliseconds(kSpinMs / 2 - 50));
  EXPECT_LT(waited, std::chrono::seconds(10));
  const json now = State();
  EXPECT_GE(now["timeMs"], spin["timeMs"].get<std::uint64_t>() + kSpinMs);
  EXPECT_FALSE(now["spinning"]);
  EXPECT_TRUE(SameState(now, stopped.State()));
  EXPECT_TRUE(FramePixels(*client_) == Rgba(stopped.Render())) << "stopped reels";
}

TEST_F(ServerTest, LongPollsWaitForAClickAndShutdownEndsThem) {
  const std::uint64_t v0 = State()["version"];
  // With nothing happening, the poll waits its time out.
  auto start = Clock::now();
  EXPECT_EQ(GetJson("/games/grunzel/version?after=" + std::to_string(v0) + "&wait=300")["version"], v0);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(250));
  // A version other than the game's answers at once.
  EXPECT_EQ(GetJson("/games/grunzel/version?after=" + std::to_string(v0 + 7) + "&wait=10000")["version"], v0);

  // A click wakes a waiting poll.
  std::atomic<std::uint64_t> seen{v0};
  std::thread poller([&, port = server_->Port()] {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(20, 0);
    auto res = c.Get(("/games/grunzel/version?after=" + std::to_string(v0) + "&wait=10000").c_str());
    if (res && res->status == 200) seen = json::parse(res->body)["version"].get<std::uint64_t>();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  start = Clock::now();
  Click(kPlay);
  poller.join();
  EXPECT_GT(seen.load(), v0);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << "woken by the click, not by the timeout";

  // Shutdown with a poll waiting and an idle keep-alive connection open.
  const std::uint64_t v1 = State()["version"];
  std::thread waiting([&, port = server_->Port()] {
    httplib::Client c("127.0.0.1", port);
    c.set_read_timeout(20, 0);
    c.Get(("/games/grunzel/version?after=" + std::to_string(v1) + "&wait=10000").c_str());
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  start = Clock::now();
  server_->Stop();
  waiting.join();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(client_->Get("/games/grunzel/state")) << "no longer listening";
}

TEST_F(FastServerTest, RecordCountsSpinsAsTheProgramDoes) {
  // The game's own account, read after every change, by the program's rules.
  trufflo::truth::StatisticsRecord expect{trufflo::Settings{}};
  Game game(kSeed);
  expect.Observe(game.State());
  const auto both = [&](Spot at) {
    Click(at);
    game.Click(at.x, at.y);
    expect.Observe(game.State());
  };
  both(kPlay);
  int spins = 0;
  for (int press = 0; press < 4; ++press) {
    const json answer = Click(kSpin);
    game.Click(kSpin.x, kSpin.y);
    if (!answer["acted"]) continue;  // a note to answer first: this seed has none so far
    ++spins;
    expect.Observe(game.State());
    GetJson("/games/grunzel/version?after=" + answer["version"].dump() + "&wait=10000");
    game.Advance(kSpinMs);
    expect.Observe(game.State());
    ASSERT_TRUE(SameState(State(), game.State()));
  }
  const json record = GetJson("/games/grunzel/record");
  EXPECT_EQ(record["spinsPressed"], spins);
  EXPECT_EQ(record["spins"], expect.Spins());
  EXPECT_EQ(record["best"], expect.Best());
  EXPECT_EQ(record["tokens"], expect.Tokens());
  EXPECT_EQ(record["status"], (json{expect.StatusText(2), expect.StatusText(3), expect.StatusText(4)}));
  // The first end of a spin (the machine after PLAY) is only the baseline.
  EXPECT_GE(expect.Spins(), 1);
  EXPECT_EQ(expect.StatusText(2), "Spins: " + std::to_string(expect.Spins()));
}

TEST_F(FastServerTest, RecordCountsClicksThatHitNothing) {
  // Clicks off every control, halo, cell and item count; a cell clicked
  // again after a halo was dropped on it hits the cell, though nothing
  // happens, and does not.
  Game game(kSeed);
  const auto both = [&](Spot at) {
    const json answer = Click(at);
    game.Click(at.x, at.y);
    if (game.State().spinning) {
      GetJson("/games/grunzel/version?after=" + answer["version"].dump() + "&wait=10000");
      game.Advance(kSpinMs);
    }
    return answer;
  };
  const Spot header{20, 20};
  const Spot ok = CentreOf(layout::kOkButton, layout::kSlotOrigin);
  const Spot take = CentreOf(layout::kTakeButton, layout::kSlotOrigin);
  const Spot halo{layout::kSlotOrigin.x + layout::HaloCentre(1).x, layout::kSlotOrigin.y + layout::HaloCentre(1).y};
  const Spot cell{layout::kSlotOrigin.x + layout::CellCentre(2, 1).x,
                  layout::kSlotOrigin.y + layout::CellCentre(2, 1).y};

  EXPECT_EQ(both(header)["target"], "nothing");
  EXPECT_EQ(both(kSpin)["target"], "nothing") << "the welcome screen has no SPIN";
  both(kPlay);
  // Spin until the game offers a halo (this seed does within a few spins).
  for (int spin = 0; spin < 30 && game.State().controls[7] != 'X'; ++spin) {
    ASSERT_EQ(game.State().screen, Screen::Slot) << "spin " << spin;
    both(game.State().controls[2] == 'X' ? ok : kSpin);
  }
  ASSERT_EQ(game.State().controls[7], 'X') << "no halo offered";
  both(take);
  EXPECT_EQ(both(halo)["target"], "halo");
  const json dropped = both(cell);
  EXPECT_EQ(dropped["target"], "cell");
  EXPECT_TRUE(dropped["acted"]);
  for (int again = 0; again < 2; ++again) {
    const json repeated = both(cell);
    EXPECT_EQ(repeated["target"], "cell");
    EXPECT_FALSE(repeated["acted"]);
  }
  EXPECT_EQ(both(header)["target"], "nothing");

  const auto nothing = std::count_if(game.Clicks().begin(), game.Clicks().end(),
                                     [](const ClickRecord& c) { return c.target == Target::Nothing; });
  const json record = GetJson("/games/grunzel/record");
  EXPECT_EQ(record["clicks"], game.Clicks().size());
  EXPECT_EQ(record["clicksOnNothing"], nothing);
  EXPECT_EQ(record["clicksOnNothing"], 3);
}

struct Refusal {
  const char* what;
  const char* method;
  std::string path;
  std::string contentType;
  std::string body;
  int status;
};

TEST_F(ServerTest, RefusedRequestsChangeNothing) {
  Click(kPlay);  // the slot machine, where a stray click could do something
  const std::string click = "/games/grunzel/click";
  const std::string json_ = "application/json";
  const std::vector<Refusal> cases = {
      {"malformed JSON", "POST", click, json_, R"({"x": 400, )", 400},
      {"not an object", "POST", click, json_, "[400, 300]", 400},
      {"empty body", "POST", click, json_, "", 400},
      {"missing y", "POST", click, json_, R"({"x": 400})", 400},
      {"extra field", "POST", click, json_, R"({"x": 400, "y": 300, "button": 1})", 400},
      {"float", "POST", click, json_, R"({"x": 524.0, "y": 537})", 400},
      {"fraction", "POST", click, json_, R"({"x": 524.5, "y": 537})", 400},
      {"exponent", "POST", click, json_, R"({"x": 5e2, "y": 537})", 400},
      {"string", "POST", click, json_, R"({"x": "524", "y": "537"})", 400},
      {"boolean and null", "POST", click, json_, R"({"x": true, "y": null})", 400},
      {"negative", "POST", click, json_, R"({"x": -1, "y": 537})", 400},
      {"x off the page", "POST", click, json_, R"({"x": 848, "y": 537})", 400},
      {"y off the page", "POST", click, json_, R"({"x": 524, "y": 600})", 400},
      {"huge", "POST", click, json_, R"({"x": 18446744073709551615, "y": 537})", 400},
      {"beyond 64 bits", "POST", click, json_, R"({"x": 99999999999999999999999, "y": 537})", 400},
      {"not JSON", "POST", click, "text/plain", R"({"x": 524, "y": 537})", 415},
      {"form", "POST", click, "application/x-www-form-urlencoded", "x=524&y=537", 415},
      {"10 MB body", "POST", click, json_, std::string(10 * 1024 * 1024, ' '), 413},
      {"unknown path", "GET", "/games/grunzel/nope", "", "", 404},
      {"trailing slash", "GET", "/games/grunzel/", "", "", 404},
      {"site root", "GET", "/", "", "", 404},
      {"post to unknown path", "POST", "/games/grunzel/spin", json_, R"({"x": 524, "y": 537})", 404},
      {"GET a click", "GET", click, "", "", 405},
      {"PUT a click", "PUT", click, json_, R"({"x": 524, "y": 537})", 405},
      {"POST the state", "POST", "/games/grunzel/state", json_, "{}", 405},
      {"DELETE the page", "DELETE", "/games/grunzel", "", "", 405},
      {"version not a number", "GET", "/games/grunzel/version?after=abc", "", "", 400},
      {"version negative", "GET", "/games/grunzel/version?after=-1", "", "", 400},
      {"wait too long", "GET", "/games/grunzel/version?after=1&wait=10001", "", "", 400},
      {"wait without after", "GET", "/games/grunzel/version?wait=100", "", "", 400},
      {"since not whole", "GET", "/games/grunzel/log?since=1.5", "", "", 400},
      {"since negative", "GET", "/games/grunzel/log?since=-1", "", "", 400},
  };
  const json before = State();
  const auto unchanged = [&](const json& now) {
    for (const char* key : {"version", "clicks", "controls", "tokens", "lines", "bet", "screen", "cells"})
      if (now[key] != before[key]) return ::testing::AssertionFailure() << key << " changed";
    return ::testing::AssertionSuccess();
  };
  // All on one kept connection: a refused request must not spoil the next.
  auto client = NewClient(true);
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    httplib::Result res = c.method == std::string("GET") ? client->Get(c.path.c_str())
                          : c.method == std::string("POST")
                              ? client->Post(c.path.c_str(), c.body, c.contentType.c_str())
                          : c.method == std::string("PUT") ? client->Put(c.path.c_str(), c.body, c.contentType.c_str())
                                                           : client->Delete(c.path.c_str());
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, c.status) << res->body;
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    const json answer = json::parse(res->body, nullptr, false);
    EXPECT_TRUE(answer.is_object() && answer.contains("error")) << res->body;
    if (c.status == 405) {
      EXPECT_TRUE(res->has_header("Allow"));
    }
    EXPECT_TRUE(unchanged(State()));
  }

  // A body sent in chunks, with no length given up front, is held to the same limit.
  const std::string megabyte(1024 * 1024, ' ');
  auto res = client->Post(
      click.c_str(),
      [&](std::size_t offset, httplib::DataSink& sink) {
        if (offset < 10 * megabyte.size()) return sink.write(megabyte.data(), megabyte.size());
        sink.done();
        return true;
      },
      "application/json");
  // The server may close the connection before the client has sent it all.
  if (res) {
    EXPECT_EQ(res->status, 413);
  }
  EXPECT_TRUE(unchanged(State()));

  // Only this machine's own names for the server are answered.
  httplib::Headers foreign{{"Host", "games.example:80"}};
  res = client->Post(click.c_str(), foreign, R"({"x": 524, "y": 537})", "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 403);
  httplib::Headers named{{"Host", "localhost:" + std::to_string(server_->Port())}};
  res = client->Get("/games/grunzel/state", named);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200) << res->body;
  EXPECT_TRUE(unchanged(State()));
}

TEST_F(FastServerTest, AFloodOfClicksFromManyClientsLeavesTheGameConsistent) {
#ifdef TRUFFLO_SANITIZED
  constexpr int kPerThread = 250;
#else
  constexpr int kPerThread = 800;
#endif
  constexpr int kThreads = 4;
  std::atomic<int> failures{0};
  std::atomic<bool> flooding{true};
  std::vector<std::vector<json>> answers(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Half the clients keep their connection, half open one per click.
      auto client = NewClient(t % 2 == 0);
      std::mt19937 rng(static_cast<unsigned>(t + 1));
      // Mostly the buttons that play on (PLAY, SPIN, notes, picks), some anywhere.
      const Spot targets[] = {kPlay, kSpin, kSpin, kLines, kBet};
      for (int i = 0; i < kPerThread; ++i) {
        const Spot at = i % 3 == 0 ? Spot{static_cast<int>(rng() % kPageWidth), static_cast<int>(rng() % kPageHeight)}
                                   : targets[rng() % std::size(targets)];
        auto res = client->Post("/games/grunzel/click", json{{"x", at.x}, {"y", at.y}}.dump(), "application/json");
        if (!res || res->status != 200) {
          ++failures;
          continue;
        }
        answers[static_cast<std::size_t>(t)].push_back(json::parse(res->body));
      }
    });
  }
  // Meanwhile a viewer keeps polling, as the page does.
  std::thread viewer([&] {
    auto client = NewClient(true);
    while (flooding) {
      if (!client->Get("/games/grunzel/frame.png") || !client->Get("/games/grunzel/version?after=0&wait=50"))
        ++failures;
    }
  });
  for (auto& t : threads) t.join();
  flooding = false;
  viewer.join();
  EXPECT_EQ(failures.load(), 0);

  // Every click was logged once, in the order the game took them.
  const json log = GetJson("/games/grunzel/log");
  ASSERT_EQ(log.size(), static_cast<std::size_t>(kThreads * kPerThread));
  std::set<std::uint64_t> seqs;
  for (const auto& list : answers)
    for (const json& a : list) {
      const std::uint64_t seq = a["seq"];
      EXPECT_TRUE(seqs.insert(seq).second) << "seq " << seq << " twice";
      ASSERT_LT(seq, log.size());
      json logged = log[seq];
      json answered = a;
      answered.erase("version");
      EXPECT_EQ(answered, logged);
    }
  EXPECT_EQ(seqs.size(), log.size());

  // Replaying the log in process, at the logged game times, gives the same game.
  Game game(kSeed);
  int spins = 0;
  for (const json& c : log) {
    const std::uint64_t t = c["timeMs"];
    ASSERT_GE(t, game.Now()) << "game time runs forward";
    game.Advance(t - game.Now());
    const ClickRecord r = game.Click(c["x"].get<int>(), c["y"].get<int>());
    ASSERT_EQ(c["effect"], r.effect) << "click " << c["seq"];
    if (trufflo::truth::IsSpinPress(r)) ++spins;
  }
  const json state = State();
  game.Advance(state["timeMs"].get<std::uint64_t>() - game.Now());
  EXPECT_TRUE(SameState(state, game.State()));
  EXPECT_EQ(GetJson("/games/grunzel/record")["spinsPressed"], spins);
  EXPECT_GT(spins, 0);
}

}  // namespace
}  // namespace grunzel::server::testing
