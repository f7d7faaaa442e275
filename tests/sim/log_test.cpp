#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"

namespace trufflo {
namespace {

// The process's one log, put back as it was after each test.
class DiagnosticLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().SetSink([this](std::string_view module, std::string_view text) {
      lines_.push_back(std::string(module) + "|" + std::string(text));
    });
  }
  void TearDown() override {
    Log().SetEnabled(false);
    Log().SetSink({});
  }
  std::vector<std::string> lines_;
};

TEST_F(DiagnosticLogTest, SilentUntilTurnedOnAndBuildsNoTextWhileOff) {
  bool built = false;
  Log().Write("x11", "unseen");
  LogLine("x11", [&] {
    built = true;
    return std::string("unseen");
  });
  EXPECT_TRUE(lines_.empty());
  EXPECT_FALSE(built) << "a text that nobody reads is never made";

  Log().SetEnabled(true);
  Log().Write("x11.capture", "no MIT-SHM");
  LogLine("play", [] { return "AutoPlay starts"; });
  EXPECT_EQ(lines_, (std::vector<std::string>{"x11.capture|no MIT-SHM", "play|AutoPlay starts"}));
}

TEST_F(DiagnosticLogTest, LinesFromManyThreadsArriveWhole) {
  Log().SetEnabled(true);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) Log().Write("t" + std::to_string(t), "line " + std::to_string(i));
    });
  for (std::thread& t : threads) t.join();
  ASSERT_EQ(lines_.size(), 400u);
  for (const std::string& line : lines_) EXPECT_EQ(line.rfind('t', 0), 0u) << line;
}

}  // namespace
}  // namespace trufflo
