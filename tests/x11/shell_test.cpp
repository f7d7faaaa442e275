// The X11 platform's shell starts xdg-open and the sound players with the
// address or file as one argument, whatever characters it holds; and the
// loader offers "x11" where a display answers.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/loader/loader.h"
#include "platform/x11/x11_platform.h"
#include "tests/common/virtual_display.h"

namespace trufflo {
namespace {

namespace fs = std::filesystem;

/// A folder of stand-in programs first in PATH; each writes its arguments,
/// one a line, to `<folder>/<program>.args`.
class FakePrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("trufflo-shell-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const char* path = std::getenv("PATH");
    oldPath = path != nullptr ? path : "";
    setenv("PATH", dir.c_str(), 1);  // nothing else to be found
  }
  void TearDown() override {
    setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
  }

  void Fake(const std::string& program) {
    const fs::path p = dir / program;
    std::ofstream(p) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (dir / program).string()
                     << ".part\"\n/bin/mv \"" << (dir / program).string() << ".part\" \"" << (dir / program).string()
                     << ".args\"\n";
    fs::permissions(p, fs::perms::owner_all);
  }

  /// The arguments `program` was started with; empty when it never ran.
  std::vector<std::string> ArgsOf(const std::string& program) {
    const fs::path p = dir / (program + ".args");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fs::exists(p) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<std::string> args;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);) args.push_back(line);
    return args;
  }

  fs::path dir;
  std::string oldPath;
};

TEST_F(FakePrograms, AddressesReachXdgOpenAsOneArgument) {
  Fake("xdg-open");
  x11::X11Shell shell;
  // Everything a command shell would act on.
  const std::string url = "https://vossa.example/games/grunzel?tab=1&x=$(touch pwned);echo 'a b' \"c\" `id` | >out";
  EXPECT_TRUE(shell.OpenUrl(url));
  EXPECT_EQ(ArgsOf("xdg-open"), std::vector<std::string>{url});
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(shell.OpenUrl("--help")) << "xdg-open would take it for an option";
  EXPECT_FALSE(shell.OpenUrl(""));
}

TEST_F(FakePrograms, OpenUrlFailsWithoutXdgOpen) {
  x11::X11Shell shell;
  EXPECT_FALSE(shell.OpenUrl("https://vossa.example/"));
}

TEST_F(FakePrograms, SoundsGoToPaplayElseAplay) {
  const fs::path sound = dir / "-start up; sound.wav";
  std::ofstream(sound) << "RIFF";
  {
    x11::X11Shell shell;
    EXPECT_FALSE(shell.PlaySoundFile(sound.string())) << "no player";
    Fake("aplay");
    EXPECT_TRUE(shell.PlaySoundFile(sound.string()));
    EXPECT_EQ(ArgsOf("aplay"), (std::vector<std::string>{"-q", "--", sound.string()}));
    Fake("paplay");
    EXPECT_TRUE(shell.PlaySoundFile(sound.string()));
    EXPECT_EQ(ArgsOf("paplay"), (std::vector<std::string>{"--", sound.string()}));
    EXPECT_FALSE(shell.PlaySoundFile((dir / "missing.wav").string()));
    EXPECT_FALSE(shell.PlaySoundFile(dir.string())) << "a folder is no sound";
    EXPECT_FALSE(shell.PlaySoundFile(""));
  }
}

TEST(X11Loader, OffersX11WhereADisplayAnswers) {
  const auto names = PlatformNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "x11"), names.end());
  EXPECT_EQ(x11::X11Platform::Open(":999999"), nullptr);

  VirtualDisplay display;
  ASSERT_TRUE(display.Ok()) << display.Error();
  setenv("DISPLAY", display.Name().c_str(), 1);
  std::string error;
  const auto opened = LoadPlatform("x11", error);
  ASSERT_TRUE(opened) << error;
  EXPECT_EQ(opened->Name(), "x11");
  setenv("DISPLAY", ":999999", 1);
  EXPECT_FALSE(LoadPlatform("x11", error));
  EXPECT_NE(error.find("no X server answers on display \":999999\""), std::string::npos) << error;
  unsetenv("DISPLAY");
  EXPECT_FALSE(LoadPlatform("x11", error));
  EXPECT_NE(error.find("DISPLAY is not set"), std::string::npos) << error;
}

}  // namespace
}  // namespace trufflo
