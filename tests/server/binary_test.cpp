// The grunzel-server command: it tells its port on its first line, serves,
// logs clicks to its log file and ends cleanly on SIGTERM.
#include <gtest/gtest.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

/// A child process with its standard output on a pipe; killed if still running at the end.
class Child {
 public:
  explicit Child(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fdopen(fds[0], "r");
  }
  ~Child() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_) std::fclose(out_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return pid_ > 0 && out_ != nullptr; }
  /// The next line of its output, without the newline; empty at the end.
  std::string Line() {
    char buffer[256];
    if (!std::fgets(buffer, sizeof buffer, out_)) return "";
    std::string s = buffer;
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  void Signal(int sig) const { kill(pid_, sig); }
  /// Its exit status once it has ended within `limit`; -1 otherwise.
  int WaitExit(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
  bool exited_ = false;
};

TEST(ServerBinary, TellsItsPortServesLogsAndStopsOnSigterm) {
  const std::filesystem::path log =
      std::filesystem::temp_directory_path() / ("grunzel-server-test-" + std::to_string(getpid()) + ".log");
  std::filesystem::remove(log);
  Child server({GRUNZEL_SERVER_BINARY, "--port", "0", "--seed", "7", "--log", log.string()});
  ASSERT_TRUE(server.Started());
  const std::string first = server.Line();
  const std::string prefix = "listening on 127.0.0.1:";
  ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
  const int port = std::stoi(first.substr(prefix.size()));

  httplib::Client client("127.0.0.1", port);
  auto page = client.Get("/games/grunzel?tab=teens");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  auto click = client.Post("/games/grunzel/click", R"({"x": 400, "y": 390})", "application/json");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->status, 200);
  EXPECT_EQ(client.Get("/nowhere")->status, 404);

  server.Signal(SIGTERM);
  EXPECT_EQ(server.WaitExit(std::chrono::seconds(10)), 0);
  EXPECT_EQ(server.Line(), "stopped (SIGTERM)");

  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("click #0 at 400,390 on welcome: control 0"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("refused GET /nowhere: 404"), std::string::npos) << text.str();
  std::filesystem::remove(log);
}

TEST(ServerBinary, RefusesBadOptions) {
  for (const char* bad : {"--port=1", "--speed", "--seed"}) {
    Child server({GRUNZEL_SERVER_BINARY, bad});
    ASSERT_TRUE(server.Started());
    EXPECT_EQ(server.WaitExit(std::chrono::seconds(10)), 2) << bad;
  }
  Child server({GRUNZEL_SERVER_BINARY, "--port", "70000"});
  EXPECT_EQ(server.WaitExit(std::chrono::seconds(10)), 2);
  Child canvas({GRUNZEL_SERVER_BINARY, "--canvas", "screen"});
  EXPECT_EQ(canvas.WaitExit(std::chrono::seconds(10)), 2);
}

}  // namespace
