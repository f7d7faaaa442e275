#include "ui/settings/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/process.h"
#include "ui/settings/code_page.h"
#include "ui/settings/config.h"

namespace trufflo {
namespace {

namespace fs = std::filesystem;

struct PathCase {
  const char* base;
  const char* name;
  const char* expected;
};

TEST(MakeFullPathTest, WindowsRules) {
  const PathCase cases[] = {
      {"C:\\Tools\\X", "Zembrik.wav", "C:\\Tools\\X\\Zembrik.wav"},
      {"C:\\Tools\\X", "D:\\Sounds\\a.wav", "D:\\Sounds\\a.wav"},  // a drive: unchanged
      {"C:\\Tools\\X", "d:a.wav", "d:a.wav"},
      {"C:/Tools/X", "Zembrik.wav", "C:\\Tools\\X\\Zembrik.wav"},
      {"C:\\\\Tools\\\\\\X\\", "a.wav", "C:\\Tools\\X\\a.wav"},
      {"C:/Tools//X//", "a.wav", "C:\\Tools\\X\\a.wav"},
      {"C:\\Tools\\X", "sounds\\a.wav", "C:\\Tools\\X\\sounds\\a.wav"},
      {"C:\\Tools\\X", "..\\a.wav", "C:\\Tools\\X\\..\\a.wav"},
      {"C:\\Tools\\X", "sub/a.wav", "C:\\Tools\\X\\sub/a.wav"},
      {"C:\\Tools\\X", "", "C:\\Tools\\X\\"},
      {"C:", "a.wav", "C:\\a.wav"},
      {"", "a.wav", "\\a.wav"},
      {"\\\\server\\share\\X", "a.wav", "\\\\server\\share\\X\\a.wav"},  // a network path keeps its "\\"
      {"//server/share//X", "a.wav", "\\\\server\\share\\X\\a.wav"},
      {"\\\\\\X", "a.wav", "\\X\\a.wav"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(MakeFullPathWindows(c.base, c.name), c.expected) << c.base << " + " << c.name;
  }
}

TEST(MakeFullPathTest, PosixRules) {
  const PathCase cases[] = {
      {"/opt/trufflo", "Zembrik.wav", "/opt/trufflo/Zembrik.wav"},
      {"/opt/trufflo", "/usr/share/sounds/a.wav", "/usr/share/sounds/a.wav"},  // absolute: unchanged
      {"/opt//trufflo///", "a.wav", "/opt/trufflo/a.wav"},
      {"//opt/trufflo", "a.wav", "/opt/trufflo/a.wav"},
      {"/opt/trufflo", "sounds/a.wav", "/opt/trufflo/sounds/a.wav"},
      {"/opt/trufflo", "../a.wav", "/opt/trufflo/../a.wav"},
      {"/opt/trufflo", "", "/opt/trufflo/"},
      {"", "a.wav", "/a.wav"},  // the executable in the root directory
      {"relative/dir", "a.wav", "relative/dir/a.wav"},
      {"/opt/trufflo", "D:\\Sounds\\a.wav", "/opt/trufflo/D:\\Sounds\\a.wav"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(MakeFullPathPosix(c.base, c.name), c.expected) << c.base << " + " << c.name;
  }
}

TEST(AppDirectoryTest, BothRuleSets) {
  struct Case {
    const char* exe;
    const char* windows;
    const char* posix;
  };
  const Case cases[] = {
      {"C:\\Tools\\X\\trufflo.exe", "C:\\Tools\\X", ""},
      {"C:\\trufflo.exe", "C:", ""},
      {"/opt/trufflo/trufflo", "", "/opt/trufflo"},
      {"/trufflo", "", ""},
      {"trufflo", "", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetAppDirectoryWindows(c.exe), c.windows) << c.exe;
    EXPECT_EQ(GetAppDirectoryPosix(c.exe), c.posix) << c.exe;
  }
}

TEST(AppDirectoryTest, SettingsFileBesideTheExecutable) {
  EXPECT_EQ(SettingsPathBeside("C:\\Tools\\X\\trufflo.exe", true), "C:\\Tools\\X\\Zembrik.ini");
  EXPECT_EQ(SettingsPathBeside("/opt/trufflo/trufflo", false), "/opt/trufflo/Zembrik.ini");
  EXPECT_EQ(SettingsPathBeside("/trufflo", false), "/Zembrik.ini");
  EXPECT_EQ(SettingsPathBeside("trufflo.exe", true), "Zembrik.ini");
  EXPECT_EQ(SettingsPathBeside("", false), "Zembrik.ini");
}

#ifdef __linux__
TEST(AppDirectoryTest, RunningExecutable) {
  const fs::path exe = ExecutablePath();
  ASSERT_TRUE(exe.is_absolute()) << exe;
  EXPECT_TRUE(fs::equivalent(exe, "/proc/self/exe"));
  EXPECT_EQ(exe.filename(), "test_settings");
  EXPECT_EQ(GetAppDirectory(), exe.parent_path().string());
  EXPECT_EQ(MakeFullPath(GetAppDirectory(), "Zembrik.wav"), (exe.parent_path() / "Zembrik.wav").string());
  EXPECT_EQ(CConfig().Path(), (exe.parent_path() / "Zembrik.ini").string());
}
#endif

#ifdef _WIN32
// The module's own name, with a drive, in the program's code page.
TEST(AppDirectoryTest, RunningExecutableOnWindows) {
  const std::string exe = ExecutablePath();
  ASSERT_GT(exe.size(), 3u);
  EXPECT_EQ(exe.substr(1, 2), ":\\") << exe;
  EXPECT_TRUE(fs::exists(ToPath(exe))) << exe;
  const std::size_t slash = exe.rfind('\\');
  EXPECT_EQ(exe.substr(slash + 1), "test_settings.exe");
  EXPECT_EQ(GetAppDirectory(), exe.substr(0, slash));
  EXPECT_EQ(MakeFullPath(GetAppDirectory(), "Zembrik.wav"), exe.substr(0, slash) + "\\Zembrik.wav");
  EXPECT_EQ(CConfig().Path(), exe.substr(0, slash) + "\\Zembrik.ini");
}
#endif

}  // namespace
}  // namespace trufflo
