#include "ui/settings/settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/settings/print_settings.h"
#include "tests/settings/temp_dir.h"
#include "ui/settings/code_page.h"
#include "ui/settings/config.h"

namespace trufflo {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::Utf16File;
using testing::WithEol;
using testing::WriteBytes;
namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  TempDir dir_;
  std::string path_ = (dir_ / "Zembrik.ini").string();
};

TEST_F(SettingsTest, LoadFillsAndRepairsTheRecord) {
  struct Case {
    const char* name;
    std::optional<std::string> file;        // nothing: no file at all
    std::function<void(Settings&)> expect;  // changes from the defaults
  };
  const std::vector<Case> cases = {
      {"no file", std::nullopt, [](Settings&) {}},
      {"empty file", "", [](Settings&) {}},
      {"every key", "[SPEED]\nPlaySpeed:=9\n[GENERAL]\nAlwaysHint:=0\nMinimizeToTray:=1\nAlwaysOnTop:=0\n"
                    "[AUTO-PLAY]\nAlwaysPlayAgain:=0\nPlayTime:=6\n[SOUND]\nPlaySoundOnStart2:=1\n"
                    "SoundFile:=C:\\Sounds\\a.wav\n[GAME]\nuseall=0\nlines=9\nbetper=10\n",
       [](Settings& s) {
         s.PlaySpeed = 9;
         s.AlwaysHint = false;
         s.MinimizeToTray = true;
         s.AlwaysOnTop = false;
         s.AlwaysPlayAgain = false;
         s.PlaySoundOnStart2 = true;
         s.SoundFile = "C:\\Sounds\\a.wav";
         s.useall = false;
         s.lines = 9;
         s.betper = 10;
       }},
      {"time limit forces play again", "[AUTO-PLAY]\nAlwaysPlayAgain:=0\nPlayTime:=3\n",
       [](Settings& s) { s.PlayTime = 3; }},
      {"no limit keeps it off", "[AUTO-PLAY]\nAlwaysPlayAgain:=0\nPlayTime:=6\n",
       [](Settings& s) { s.AlwaysPlayAgain = false; }},
      {"no choice stays and forces play again", "[AUTO-PLAY]\nAlwaysPlayAgain:=0\nPlayTime:=-1\n",
       [](Settings& s) { s.PlayTime = -1; }},
      {"play time beyond the list stays", "[AUTO-PLAY]\nAlwaysPlayAgain:=0\nPlayTime:=9\n",
       [](Settings& s) {
         s.PlayTime = 9;
         s.AlwaysPlayAgain = false;
       }},
      {"speed 0", "[SPEED]\nPlaySpeed:=0\n", [](Settings&) {}},
      {"speed 11", "[SPEED]\nPlaySpeed:=11\n", [](Settings&) {}},
      {"speed 1", "[SPEED]\nPlaySpeed:=1\n", [](Settings& s) { s.PlaySpeed = 1; }},
      {"speed 10", "[SPEED]\nPlaySpeed:=10\n", [](Settings& s) { s.PlaySpeed = 10; }},
      {"lines 10, bet 11", "[GAME]\nlines=10\nbetper=11\n", [](Settings&) {}},
      {"lines and bet -1", "[GAME]\nlines=-1\nbetper=-1\n", [](Settings&) {}},
      {"sound file present but empty", "[SOUND]\nSoundFile:=\n", [](Settings& s) { s.SoundFile = ""; }},
      {"text that is no number",
       "[SPEED]\nPlaySpeed:=fast\n[GENERAL]\nAlwaysHint:=yes\n[AUTO-PLAY]\nAlwaysPlayAgain:=0\n"
       "PlayTime:=never\n[GAME]\nlines=all\nuseall=no\n",
       [](Settings& s) {
         s.AlwaysHint = false;
         s.PlayTime = 0;  // one hour, which forces play again
         s.useall = false;
       }},
      {"names in other case, blanks, quotes", "[speed]\n playspeed: = \"2\" \n[game]\nLINES=5\n",
       [](Settings& s) {
         s.PlaySpeed = 2;
         s.lines = 5;
       }},
      {"key without its colon", "[SPEED]\nPlaySpeed=7\n", [](Settings&) {}},
      {"single quotes", "[SPEED]\nPlaySpeed:='9'\n[SOUND]\nSoundFile:='a b.wav'\n",
       [](Settings& s) {
         s.PlaySpeed = 9;
         s.SoundFile = "a b.wav";
       }},
      {"key line without a value, then with one", "[SPEED]\nPlaySpeed:\nPlaySpeed:=7\n[SOUND]\nSoundFile:\n",
       [](Settings&) {}},
      {"UTF-16 file",
       Utf16File(u"[SPEED]\r\nPlaySpeed:=9\r\n[SOUND]\r\nSoundFile:=\"a b.wav\"\r\n[GAME]\r\nlines=3\r\n"),
       [](Settings& s) {
         s.PlaySpeed = 9;
         s.SoundFile = "a b.wav";
         s.lines = 3;
       }},
      {"single quotes around nothing", "[SOUND]\nSoundFile:=''\n", [](Settings& s) { s.SoundFile = ""; }},
  };
  for (const Case& c : cases) {
    fs::remove(path_);
    if (c.file) WriteBytes(path_, *c.file);
    Settings expected;
    c.expect(expected);
    Settings loaded;
    loaded.PlaySpeed = 77;  // every field is read, none kept from before
    loaded.SoundFile = "stale";
    LoadSettings(loaded, path_);
    EXPECT_EQ(loaded, expected) << c.name;
    if (!c.file) {
      EXPECT_FALSE(fs::exists(path_));  // loading never creates the file
    }
  }
}

TEST_F(SettingsTest, SavedRecordLoadsBackTheSame) {
  Settings changed;
  changed.PlaySpeed = 1;
  changed.AlwaysHint = false;
  changed.MinimizeToTray = true;
  changed.AlwaysOnTop = false;
  changed.AlwaysPlayAgain = false;
  changed.PlayTime = 6;
  changed.PlaySoundOnStart2 = true;
  changed.SoundFile = "My Sounds\\start up.wav";
  changed.useall = false;
  changed.lines = 9;
  changed.betper = 10;
  Settings limited;
  limited.PlayTime = 0;
  limited.SoundFile = "";
  limited.lines = 1;
  limited.betper = 1;
  for (const Settings& record : {Settings{}, changed, limited}) {
    CConfig config(path_);
    EXPECT_TRUE(SaveSettings(record, config));
    Settings loaded;
    LoadSettings(loaded, path_);
    EXPECT_EQ(loaded, record);
  }
  EXPECT_EQ(dir_.Listing(), std::set<std::string>{"Zembrik.ini"});  // no temporary left
}

TEST_F(SettingsTest, SaveFromScratchWritesTheSectionsInOrder) {
  Settings s;
  s.PlayTime = -1;  // as saved without a choice
  s.lines = -1;
  CConfig config(path_);
  EXPECT_TRUE(SaveSettings(s, config));
  EXPECT_EQ(ReadBytes(path_), WithEol("[SPEED]\nPlaySpeed:=4\n\n"
                                      "[GENERAL]\nAlwaysHint:=1\nMinimizeToTray:=0\nAlwaysOnTop:=1\n\n"
                                      "[AUTO-PLAY]\nAlwaysPlayAgain:=1\nPlayTime:=-1\n\n"
                                      "[SOUND]\nPlaySoundOnStart2:=0\nSoundFile:=Zembrik.wav\n\n"
                                      "[GAME]\nuseall=1\nlines=-1\nbetper=0\n",
                                      testing::kNewFileEol));
}

TEST_F(SettingsTest, SaveKeepsWhatItDoesNotOwn) {
  const std::string before =
      "; Trufflo settings, edited by hand\r\n"
      "[GAME]\r\n"
      "lines=3\r\n"
      "  Useall = 1\r\n"
      "colour=red\r\n"
      "\r\n"
      "[Window]\r\n"
      "x=10\r\n"
      "y=20\r\n"
      "\r\n"
      "; speed: 1 fast, 10 slow\r\n"
      "[SPEED]\r\n"
      "PlaySpeed:=4\r\n"
      "PlaySpeed=99\r\n";
  WriteBytes(path_, before);
  Settings s;
  s.PlaySpeed = 2;
  s.useall = false;
  s.lines = 7;
  CConfig config(path_);
  EXPECT_TRUE(SaveSettings(s, config));
  EXPECT_EQ(ReadBytes(path_),
            "; Trufflo settings, edited by hand\r\n"
            "[GAME]\r\n"
            "lines=7\r\n"
            "  Useall=0\r\n"
            "colour=red\r\n"
            "betper=0\r\n"
            "\r\n"
            "[Window]\r\n"
            "x=10\r\n"
            "y=20\r\n"
            "\r\n"
            "; speed: 1 fast, 10 slow\r\n"
            "[SPEED]\r\n"
            "PlaySpeed:=2\r\n"
            "PlaySpeed=99\r\n"
            "\r\n"
            "[GENERAL]\r\nAlwaysHint:=1\r\nMinimizeToTray:=0\r\nAlwaysOnTop:=1\r\n"
            "\r\n"
            "[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=6\r\n"
            "\r\n"
            "[SOUND]\r\nPlaySoundOnStart2:=0\r\nSoundFile:=Zembrik.wav\r\n");
}

TEST_F(SettingsTest, DiagnosticsOnlyWhenTheFileAsksAndNeverWritten) {
  EXPECT_FALSE(DiagnosticsWanted(path_)) << "no file";
  WriteBytes(path_, "[DIAGNOSTICS]\r\nVerbose:=0\r\n");
  EXPECT_FALSE(DiagnosticsWanted(path_));
  WriteBytes(path_, "[DIAGNOSTICS]\r\nVerbose:=1\r\n");
  EXPECT_TRUE(DiagnosticsWanted(path_));
  CConfig config(path_);
  ASSERT_TRUE(SaveSettings(Settings{}, config));
  EXPECT_TRUE(DiagnosticsWanted(path_)) << "the options' save keeps the user's own key";
}

TEST_F(SettingsTest, StopKeyReadAsWrittenPauseWithoutAndNeverWritten) {
  EXPECT_EQ(StopKeySetting(path_), "Pause") << "no file";
  WriteBytes(path_, "[HOTKEY]\r\nStopKey:=Ctrl+F9\r\n");
  EXPECT_EQ(StopKeySetting(path_), "Ctrl+F9");
  CConfig config(path_);
  ASSERT_TRUE(SaveSettings(Settings{}, config));
  EXPECT_EQ(StopKeySetting(path_), "Ctrl+F9") << "the options' save keeps the user's own key";
}

// The program's strings are in its code page; a settings file with a UTF-8
// byte-order mark holds the sound file's name in UTF-8, so that the system
// reads it right, and keeps its mark.
TEST_F(SettingsTest, SoundFileNameInAFileWithAByteOrderMark) {
#ifdef _WIN32
  const std::string name = "Kl\xE4nge\\d\xE9marrage.wav";  // Windows-1252
  const std::string inFile = "Kl\xC3\xA4nge\\d\xC3\xA9marrage.wav";
#else
  const std::string name = "Kl\xC3\xA4nge/d\xC3\xA9marrage.wav";
  const std::string inFile = name;
#endif
  WriteBytes(path_, "\xEF\xBB\xBF[SOUND]\r\nSoundFile:=Zembrik.wav\r\n");
  Settings s;
  s.SoundFile = name;
  CConfig config(path_);
  EXPECT_TRUE(SaveSettings(s, config));
  const std::string after = ReadBytes(path_);
  EXPECT_EQ(after.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(after.find("\r\nSoundFile:=" + inFile + "\r\n"), std::string::npos) << after;
  Settings loaded;
  LoadSettings(loaded, path_);
  EXPECT_EQ(loaded, s);
}

// A UTF-16 settings file stays UTF-16, in its byte order, with its mark.
// The path itself is text in the program's code page (the executable's
// directory as the system names it): a directory with a non-ASCII name
// holds the file under that name, not under its bytes read as UTF-8.
TEST_F(SettingsTest, FileInADirectoryWithANonAsciiName) {
  const fs::path dir = dir_.path() / fs::path(u8"Kl\u00E4nge");
  fs::create_directories(dir);
  const std::string dirText = FromUtf8(dir.string(), kProgramCodePage);
  const std::string sep(1, static_cast<char>(fs::path::preferred_separator));
  Settings s;
  s.PlaySpeed = 7;
  CConfig config(dirText + sep + "Zembrik.ini");
  ASSERT_TRUE(SaveSettings(s, config));
  EXPECT_TRUE(fs::exists(dir / "Zembrik.ini"));
  Settings loaded;
  LoadSettings(loaded, config.Path());
  EXPECT_EQ(loaded.PlaySpeed, 7);
}

TEST_F(SettingsTest, SaveIntoAUtf16FileKeepsItUtf16) {
  for (const bool bigEndian : {false, true}) {
    WriteBytes(path_, Utf16File(u"; mine\r\n[SPEED]\r\nPlaySpeed:=4\r\n", bigEndian));
    Settings s;
    s.PlaySpeed = 2;
    CConfig config(path_);
    EXPECT_TRUE(SaveSettings(s, config));
    EXPECT_EQ(ReadBytes(path_), Utf16File(u"; mine\r\n[SPEED]\r\nPlaySpeed:=2\r\n\r\n"
                                          u"[GENERAL]\r\nAlwaysHint:=1\r\nMinimizeToTray:=0\r\nAlwaysOnTop:=1\r\n\r\n"
                                          u"[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=6\r\n\r\n"
                                          u"[SOUND]\r\nPlaySoundOnStart2:=0\r\nSoundFile:=Zembrik.wav\r\n\r\n"
                                          u"[GAME]\r\nuseall=1\r\nlines=0\r\nbetper=0\r\n",
                                          bigEndian))
        << (bigEndian ? "big-endian" : "little-endian");
  }
}

// A save of what the file already holds, however it is spaced, leaves the
// file alone: not rewritten, not even replaced by the same bytes.
TEST_F(SettingsTest, SaveOfTheValuesAlreadyThereLeavesTheFileAlone) {
  const std::string before =
      "[SPEED]\r\n  PlaySpeed: = 4 \r\n"
      "[GENERAL]\r\nAlwaysHint:=1\r\nminimizetotray: =0\r\nAlwaysOnTop:=\t1\r\n"
      "[AUTO-PLAY]\r\nAlwaysPlayAgain:=1\r\nPlayTime:=6\r\n"
      "[SOUND]\r\nPlaySoundOnStart2:=0\r\n SoundFile: = Zembrik.wav\r\n"
      "[GAME]\r\nuseall=1\r\nlines=0\r\nbetper=0";
  WriteBytes(path_, before);
  const fs::file_time_type stamp = fs::last_write_time(path_) - std::chrono::hours(1);
  fs::last_write_time(path_, stamp);
  CConfig config(path_);
  EXPECT_TRUE(SaveSettings(Settings{}, config));
  EXPECT_EQ(ReadBytes(path_), before);
  EXPECT_EQ(fs::last_write_time(path_), stamp);
}

TEST_F(SettingsTest, FailedSaveIsReportedAndChangesNothing) {
  fs::create_directory(path_);
  CConfig config(path_);
  Settings s;
  s.PlaySpeed = 2;
  EXPECT_FALSE(SaveSettings(s, config));
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_TRUE(fs::is_empty(path_));
  Settings loaded;
  LoadSettings(loaded, path_);
  EXPECT_EQ(loaded, Settings{});
  EXPECT_EQ(dir_.Listing(), std::set<std::string>{"Zembrik.ini"});
}

// The reason a save failed is the system's, for the file's path as given.
TEST_F(SettingsTest, FailedSaveSaysWhy) {
  struct Case {
    const char* name;
    fs::path file;
    std::function<void(const fs::path&)> prepare;
    std::errc reason;
  };
  const Case cases[] = {
      {"its folder is missing", dir_ / "missing" / "Zembrik.ini", [](const fs::path&) {},
       std::errc::no_such_file_or_directory},
      {"the file is read-only", dir_ / "Zembrik.ini",
       [](const fs::path& f) {
         WriteBytes(f, "[GAME]\nuseall=1\n");
         fs::permissions(f, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                         fs::perm_options::remove);
       },
       std::errc::permission_denied},
      {"a folder stands in its place", dir_ / "folder.ini", [](const fs::path& f) { fs::create_directory(f); },
       std::errc::is_a_directory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare(c.file);
    const std::optional<SaveFailure> failure = SaveSettingsFile(Settings{}, c.file.string());
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->path, c.file.string());
    EXPECT_EQ(failure->reason, std::make_error_code(c.reason).message());
    const std::string message = SaveFailureMessage(*failure);
    EXPECT_NE(message.find(failure->path), std::string::npos) << message;
    EXPECT_NE(message.find(failure->reason), std::string::npos) << message;
  }
  fs::permissions(dir_ / "Zembrik.ini", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_FALSE(SaveSettingsFile(Settings{}, path_).has_value()) << "writable again";
}

TEST(AppSettingsTest, OneRecordWithDefaultsBeforeAnyLoad) {
  EXPECT_EQ(&AppSettings(), &AppSettings());
  EXPECT_EQ(AppSettings(), Settings{});
  // Beside the test program there is no settings file: loading keeps the defaults.
  ASSERT_FALSE(fs::exists(CConfig().Path()));
  AppSettings().PlaySpeed = 9;
  LoadSettings();
  EXPECT_EQ(AppSettings(), Settings{});
}

}  // namespace
}  // namespace trufflo
