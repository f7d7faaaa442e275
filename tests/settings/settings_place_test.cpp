#include "ui/settings/settings_place.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ui/settings/config.h"

namespace trufflo {
namespace {

namespace fs = std::filesystem;

// The running system's rules: the paths below are made with its separators.
#ifdef _WIN32
constexpr bool kWindowsRules = true;
constexpr const char* kUserFolder = "Trufflo";
#else
constexpr bool kWindowsRules = false;
constexpr const char* kUserFolder = "trufflo";
#endif

// Each case: an executable's folder, whether the user may write it, whether
// a settings file is beside it, the user's folder (made or not, with a file
// or not). What is read at start and where a saved setting lands.
struct PlaceCase {
  const char* name;
  bool writable;
  bool besideFile;     // Zembrik.ini beside the executable, PlaySpeed 3
  bool userFolder;     // the user's config base exists
  bool userFile;       // trufflo/Zembrik.ini there already, PlaySpeed 7
  bool userKnown;      // the system names a user's folder at all
  bool expectBeside;   // the settings are kept beside the executable
  int expectRead;      // PlaySpeed read at start (-1: none)
};

constexpr PlaceCase kPlaceCases[] = {
    {"writable beside the executable", true, true, true, false, true, true, 3},
    {"writable, no file yet", true, false, true, false, true, true, -1},
    {"not writable: the user's folder", false, false, true, false, true, false, -1},
    {"not writable, a file beside: read as the defaults", false, true, true, false, true, false, 3},
    {"not writable, the user's own file wins", false, true, true, true, true, false, 7},
    {"not writable, the user's folder missing: made", false, true, false, false, true, false, 3},
    {"not writable, no user's folder known: beside", false, true, false, false, false, true, 3},
};

TEST(SettingsPlaceTest, FolderRules) {
  for (const PlaceCase& c : kPlaceCases) {
    SCOPED_TRACE(c.name);
    const fs::path root = fs::path(::testing::TempDir()) / "settings_place";
    fs::remove_all(root);
    const fs::path exeDir = root / "bin";
    const fs::path base = root / "home" / ".config";
    fs::create_directories(exeDir);
    if (c.besideFile) CConfig((exeDir / "Zembrik.ini").string()).WriteInt("SPEED", "PlaySpeed:", 3);
    if (c.userFolder) fs::create_directories(base);
    if (c.userFile) {
      fs::create_directories(base / kUserFolder);
      CConfig((base / kUserFolder / "Zembrik.ini").string()).WriteInt("SPEED", "PlaySpeed:", 7);
    }

    PlaceFacts facts{exeDir.string(), c.writable, c.userKnown ? base.string() : std::string(), exeDir.string()};
    const SettingsPlace place = ChooseSettingsPlace(facts, kWindowsRules);
    std::string error;
    ASSERT_TRUE(PrepareSettingsPlace(place, error)) << error;

    const fs::path expected = c.expectBeside ? exeDir / "Zembrik.ini" : base / kUserFolder / "Zembrik.ini";
    EXPECT_EQ(place.iniPath, expected.string());
    EXPECT_EQ(place.directory, expected.parent_path().string());
    EXPECT_EQ(CConfig(place.iniPath).GetInt("SPEED", "PlaySpeed:", -1), c.expectRead);

    // A saved setting lands in the chosen file; a file beside the executable
    // that is not the chosen one is left as it was.
    ASSERT_TRUE(CConfig(place.iniPath).WriteInt("SPEED", "PlaySpeed:", 9));
    EXPECT_EQ(CConfig(expected.string()).GetInt("SPEED", "PlaySpeed:", -1), 9);
    if (!c.expectBeside) {
      EXPECT_EQ(CConfig((exeDir / "Zembrik.ini").string()).GetInt("SPEED", "PlaySpeed:", -1), c.besideFile ? 3 : -1);
    } else {
      EXPECT_FALSE(fs::exists(base / kUserFolder));
    }
  }
}

TEST(SettingsPlaceTest, WindowsRules) {
  const PlaceFacts installed{"C:\\Program Files\\Trufflo", false, "C:\\users\\ann\\AppData\\Roaming",
                             "C:\\Program Files\\Trufflo"};
  const SettingsPlace user = ChooseSettingsPlace(installed, true);
  EXPECT_EQ(user.directory, "C:\\users\\ann\\AppData\\Roaming\\Trufflo");
  EXPECT_EQ(user.iniPath, "C:\\users\\ann\\AppData\\Roaming\\Trufflo\\Zembrik.ini");
  EXPECT_EQ(user.defaultsPath, "C:\\Program Files\\Trufflo\\Zembrik.ini");

  const PlaceFacts portable{"D:\\Tools\\Trufflo", true, "C:\\users\\ann\\AppData\\Roaming", "D:\\Tools\\Trufflo"};
  const SettingsPlace beside = ChooseSettingsPlace(portable, true);
  EXPECT_EQ(beside.iniPath, "D:\\Tools\\Trufflo\\Zembrik.ini");
  EXPECT_EQ(beside.defaultsPath, "");
}

TEST(SettingsPlaceTest, PreparingFailsWhereNoFolderCanBeMade) {
  const fs::path root = fs::path(::testing::TempDir()) / "settings_place_blocked";
  fs::remove_all(root);
  fs::create_directories(root);
  std::ofstream(root / "file") << "not a folder";
  SettingsPlace place{(root / "file" / "trufflo").string(), (root / "file" / "trufflo" / "Zembrik.ini").string(), ""};
  std::string error;
  EXPECT_FALSE(PrepareSettingsPlace(place, error));
  EXPECT_NE(error.find("cannot make the settings folder"), std::string::npos) << error;
}

#ifndef _WIN32
// The running program's facts: a test binary in the build tree is a
// writable, uninstalled folder; the XDG rule picks the user's folder.
TEST(SettingsPlaceTest, PosixFactsOfTheRunningProgram) {
  const auto env = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v == nullptr ? std::nullopt : std::optional<std::string>(v);
  };
  const std::optional<std::string> xdg = env("XDG_CONFIG_HOME");
  const std::optional<std::string> home = env("HOME");
  const auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) setenv(name, v->c_str(), 1); else unsetenv(name);
  };
  setenv("HOME", "/home/ann", 1);

  setenv("XDG_CONFIG_HOME", "/srv/config", 1);
  PlaceFacts facts = GetPlaceFacts();
  EXPECT_EQ(facts.userConfigBase, "/srv/config");
  EXPECT_EQ(facts.exeDirectory, fs::read_symlink("/proc/self/exe").parent_path().string());
  EXPECT_EQ(facts.dataDirectory, facts.exeDirectory);
  EXPECT_TRUE(facts.exeDirectoryWritable);
  setenv("XDG_CONFIG_HOME", "relative/config", 1);  // to be ignored
  EXPECT_EQ(GetPlaceFacts().userConfigBase, "/home/ann/.config");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(GetPlaceFacts().userConfigBase, "/home/ann/.config");

  restore("XDG_CONFIG_HOME", xdg);
  restore("HOME", home);
}
#endif

}  // namespace
}  // namespace trufflo
