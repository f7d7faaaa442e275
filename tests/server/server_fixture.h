#pragma once
// A stand-in game server started in this process on a free port, an HTTP
// client for it, and the game's page positions the tests click.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "standin/game/game.h"
#include "standin/game/layout.h"
#include "standin/server/game_server.h"

namespace grunzel::server::testing {

using nlohmann::json;

/// The centre of a button box placed at an origin, in page coordinates.
inline Spot CentreOf(const Box& box, Spot origin) {
  return Spot{origin.x + (box.left + box.right) / 2, origin.y + (box.top + box.bottom) / 2};
}
inline const Spot kPlay = CentreOf(layout::kPlayButton, layout::kWelcomeOrigin);
inline const Spot kSpin = CentreOf(layout::kSpinButton, layout::kSlotOrigin);
inline const Spot kLines = CentreOf(layout::kLinesButton, layout::kSlotOrigin);
inline const Spot kBet = CentreOf(layout::kBetButton, layout::kSlotOrigin);

class ServerTest : public ::testing::Test {
 protected:
  static constexpr std::uint64_t kSeed = 4242;

  /// Game milliseconds per wall-clock millisecond.
  virtual double Speed() const { return 1.0; }

  void SetUp() override {
    ServerOptions o;
    o.game.seed = kSeed;
    o.game.speed = Speed();
    server_ = std::make_unique<GameServer>(o);
    ASSERT_TRUE(server_->Start());
    ASSERT_GT(server_->Port(), 0);
    client_ = NewClient(true);
  }
  void TearDown() override {
    client_.reset();  // a kept connection would hold a request thread until it times out
    server_->Stop();
  }

  /// A fresh client of the server.
  std::unique_ptr<httplib::Client> NewClient(bool keepAlive) const {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
    c->set_keep_alive(keepAlive);
    c->set_tcp_nodelay(true);
    c->set_read_timeout(20, 0);
    c->set_write_timeout(20, 0);
    return c;
  }

  /// GET `path` as JSON; fails the test on anything but 200.
  json GetJson(const std::string& path) {
    auto res = client_->Get(path.c_str());
    EXPECT_TRUE(res) << path << ": " << httplib::to_string(res.error());
    if (!res) return json();
    EXPECT_EQ(res->status, 200) << path << ": " << res->body;
    return json::parse(res->body, nullptr, false);
  }
  json State() { return GetJson("/games/grunzel/state"); }

  /// A click at page point `at` through the server; its answer.
  json Click(Spot at) {
    const std::string body = json{{"x", at.x}, {"y", at.y}}.dump();
    auto res = client_->Post("/games/grunzel/click", body, "application/json");
    EXPECT_TRUE(res) << httplib::to_string(res.error());
    if (!res) return json();
    EXPECT_EQ(res->status, 200) << res->body;
    return json::parse(res->body, nullptr, false);
  }

  std::unique_ptr<GameServer> server_;
  std::unique_ptr<httplib::Client> client_;
};

/// A server whose game runs eight times as fast: a spin takes 400 ms.
class FastServerTest : public ServerTest {
 protected:
  double Speed() const override { return 8.0; }
};

/// A server whose game runs twice as fast: a spin takes 1.6 s.
class SpinServerTest : public ServerTest {
 protected:
  double Speed() const override { return 2.0; }
};

/// Whether the state the server reports is the in-process game's state
/// (everything but the version and times, which follow the wall clock).
inline ::testing::AssertionResult SameState(const json& served, const GameState& s) {
  json cells = json::array();
  for (const CellTruth& c : s.cells) cells.push_back(json{{"value", c.value}, {"x", c.centre.x}, {"y", c.centre.y}});
  const std::pair<const char*, json> fields[] = {
      {"screenKind", s.screenKind}, {"controls", s.controls}, {"cells", cells},       {"spinning", s.spinning},
      {"halos", s.halos},           {"haloHeld", s.haloHeld}, {"tokens", s.tokens},   {"lines", s.lines},
      {"bet", s.bet},               {"lastResult", s.lastResult}, {"award", s.award}, {"gameNumber", s.gameNumber},
      {"freeSpinsLeft", s.freeSpinsLeft}, {"anchorId", s.anchorId}};
  for (const auto& [name, value] : fields)
    if (!served.contains(name) || served[name] != value)
      return ::testing::AssertionFailure() << name << ": served " << served.value(name, json()) << ", game " << value;
  return ::testing::AssertionSuccess();
}

}  // namespace grunzel::server::testing
