// Our settings store against the system's own profile functions, on the
// keys and the kinds of file the program meets: every lookup must answer
// what GetPrivateProfileStringA / GetPrivateProfileIntA answer, and a file
// written by either writer must read the same to both readers.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/settings/ini_file.h"
#include "ui/settings/settings.h"

namespace trufflo {
namespace {

struct Lookup {
  const char* section;
  const char* key;
};

// The program's keys, names that differ only by case or colon, and absent ones.
const Lookup kLookups[] = {
    {"SPEED", "PlaySpeed:"},  {"SPEED", "PlaySpeed"},          {"speed", "playspeed:"},
    {"GENERAL", "AlwaysHint:"}, {"AUTO-PLAY", "PlayTime:"},     {"SOUND", "SoundFile:"},
    {"GAME", "useall"},       {"GAME", "lines"},               {"GAME", "betper"},
    {"GAME", "LINES"},        {"NOSECTION", "lines"},          {"GAME", "nokey"},
};

class ProfileCompare : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    dir_ = std::string(temp) + "trufflo-profile-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(dir_.c_str(), nullptr);
  }
  void TearDown() override {
    for (const std::string& f : files_) DeleteFileA(f.c_str());
    RemoveDirectoryA(dir_.c_str());
  }

  /// A new file of these bytes (a fresh name each time, so that no cached
  /// copy of an earlier file can answer).
  std::string NewFile(const std::string& bytes) {
    const std::string path = dir_ + "case" + std::to_string(files_.size()) + ".ini";
    files_.push_back(path);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  /// Every lookup by both readers, string and integer, must agree.
  void ExpectSameReads(const std::string& path, const std::string& what) {
    const IniFile ours(path);
    for (const Lookup& l : kLookups) {
      std::vector<char> buffer(32767);
      const DWORD n = GetPrivateProfileStringA(l.section, l.key, "dflt", buffer.data(),
                                               static_cast<DWORD>(buffer.size()), path.c_str());
      EXPECT_EQ(ours.GetString(l.section, l.key, "dflt"), std::string(buffer.data(), n))
          << what << ": [" << l.section << "] " << l.key;
      EXPECT_EQ(ours.GetInt(l.section, l.key, 42),
                static_cast<int>(GetPrivateProfileIntA(l.section, l.key, 42, path.c_str())))
          << what << ": [" << l.section << "] " << l.key << " as an integer";
    }
  }

  std::string dir_;
  std::vector<std::string> files_;
};

TEST_F(ProfileCompare, ReadsAnswerAsTheSystemDoes) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const std::string full =
      "[SPEED]\r\nPlaySpeed:=7\r\n\r\n[GENERAL]\r\nAlwaysHint:=0\r\n\r\n[AUTO-PLAY]\r\nPlayTime:=3\r\n\r\n"
      "[SOUND]\r\nSoundFile:=Zembrik.wav\r\n\r\n[GAME]\r\nuseall=0\r\nlines=5\r\nbetper=10\r\n";
  const Case cases[] = {
      {"as saved", full},
      {"no file's worth: empty", ""},
      {"LF line ends", "[SPEED]\nPlaySpeed:=2\n[GAME]\nlines=3\n"},
      {"blanks around names and values", "  [ SPEED ]  \r\n  PlaySpeed:  =  4  \r\n[GAME]\r\n\tlines\t=\t6\t\r\n"},
      {"double quotes", "[SOUND]\r\nSoundFile:=\"a b.wav\"\r\n[SPEED]\r\nPlaySpeed:=\"9\"\r\n"},
      {"single quotes", "[SOUND]\r\nSoundFile:='a b.wav'\r\n[SPEED]\r\nPlaySpeed:='9'\r\n"},
      {"empty quotes", "[SOUND]\r\nSoundFile:=\"\"\r\n[GAME]\r\nlines=''\r\n"},
      {"unmatched quote", "[SOUND]\r\nSoundFile:=\"a.wav\r\n[GAME]\r\nlines=5'\r\n"},
      {"quotes inside", "[SOUND]\r\nSoundFile:=a\"b\".wav\r\n"},
      {"bare key first", "[SPEED]\r\nPlaySpeed:\r\nPlaySpeed:=7\r\n[SOUND]\r\nSoundFile:\r\n"},
      {"empty values", "[SPEED]\r\nPlaySpeed:=\r\n[SOUND]\r\nSoundFile:=\r\n[GAME]\r\nlines=   \r\n"},
      {"names in other case", "[speed]\r\nplayspeed:=5\r\n[game]\r\nLINES=4\r\n"},
      {"key without its colon", "[SPEED]\r\nPlaySpeed=6\r\n"},
      {"first of two keys, first of two sections",
       "[GAME]\r\nlines=1\r\nlines=2\r\n[GAME]\r\nbetper=3\r\n[SPEED]\r\nPlaySpeed:=8\r\n[SPEED]\r\nPlaySpeed:=9\r\n"},
      {"comments", "[SPEED]\r\n;PlaySpeed:=3\r\nPlaySpeed:=5 ; slow\r\n"},
      {"keys before any section", "PlaySpeed:=3\r\n[SPEED]\r\n"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF[SOUND]\r\nSoundFile:=Kl\xC3\xA4nge.wav\r\n[GAME]\r\nlines=4\r\n"},
      {"8-bit text without a mark", "[SOUND]\r\nSoundFile:=Kl\xE4nge.wav\r\n"},
  };
  for (const Case& c : cases) ExpectSameReads(NewFile(c.bytes), c.name);
  ExpectSameReads(dir_ + "missing.ini", "missing file");
}

TEST_F(ProfileCompare, IntegersAsTheSystemReadsThem) {
  const char* values[] = {"abc", "-3", " 7x", "+5", "0x10", "0X1f", "010", "-0x10", "  12  ", "2147483647",
                          "2147483648", "4294967295", "99999999999", "- 4", "+-4", "0x", "7.9", "1e3",
                          "000000000000000000000000000000000000001"};
  for (const char* v : values) {
    const std::string path = NewFile(std::string("[GAME]\r\nlines=") + v + "\r\n");
    EXPECT_EQ(IniFile(path).GetInt("GAME", "lines", 42),
              static_cast<int>(GetPrivateProfileIntA("GAME", "lines", 42, path.c_str())))
        << "value \"" << v << "\"";
  }
}

// The options dialog's save through our writer and through the system's:
// each reader reads both files alike. (The bytes may differ: we keep every
// byte we do not own, the system rewrites lines.)
TEST_F(ProfileCompare, WritesReadTheSameToBothReaders) {
  struct Write {
    const char* section;
    const char* key;
    const char* value;
  };
  const Write saves[] = {
      {"SPEED", "PlaySpeed:", "3"},         {"GENERAL", "AlwaysHint:", "0"},     {"GENERAL", "MinimizeToTray:", "1"},
      {"GENERAL", "AlwaysOnTop:", "0"},     {"AUTO-PLAY", "AlwaysPlayAgain:", "1"}, {"AUTO-PLAY", "PlayTime:", "-1"},
      {"SOUND", "PlaySoundOnStart2:", "1"}, {"SOUND", "SoundFile:", "Kl\xE4nge\\d\xE9marrage.wav"},
      {"GAME", "useall", "0"},              {"GAME", "lines", "9"},               {"GAME", "betper", "10"},
      {"SOUND", "SoundFile:", "  spaced.wav"},
  };
  const char* starts[] = {
      "",
      "[SPEED]\r\nPlaySpeed:\r\n[GAME]\r\nLINES=2\r\nother=x\r\n",
      "\xEF\xBB\xBF[SOUND]\r\nSoundFile:=Zembrik.wav\r\n",
      "; my settings\r\n[speed]\r\n  playspeed: = 4 \r\n",
  };
  for (const char* start : starts) {
    const std::string ours = NewFile(start);
    const std::string system = NewFile(start);
    for (const Write& w : saves) {
      EXPECT_TRUE(IniFile(ours).WriteString(w.section, w.key, w.value));
      EXPECT_TRUE(WritePrivateProfileStringA(w.section, w.key, w.value, system.c_str()));
    }
    ExpectSameReads(ours, std::string("our save over \"") + start + "\"");
    ExpectSameReads(system, std::string("the system's save over \"") + start + "\"");
    for (const Lookup& l : kLookups)
      EXPECT_EQ(IniFile(ours).GetString(l.section, l.key, "dflt"), IniFile(system).GetString(l.section, l.key, "dflt"))
          << "[" << l.section << "] " << l.key << " after saving over \"" << start << "\"";
  }
}

// The settings record loaded from a file the system wrote.
TEST_F(ProfileCompare, SettingsLoadFromTheSystemsFile) {
  const std::string path = NewFile("");
  WritePrivateProfileStringA("SPEED", "PlaySpeed:", "11", path.c_str());
  WritePrivateProfileStringA("AUTO-PLAY", "AlwaysPlayAgain:", "0", path.c_str());
  WritePrivateProfileStringA("AUTO-PLAY", "PlayTime:", "2", path.c_str());
  WritePrivateProfileStringA("GAME", "lines", "7", path.c_str());
  WritePrivateProfileStringA("SOUND", "SoundFile:", "\"x y.wav\"", path.c_str());
  Settings s;
  LoadSettings(s, path);
  EXPECT_EQ(s.PlaySpeed, 4);
  EXPECT_TRUE(s.AlwaysPlayAgain);
  EXPECT_EQ(s.PlayTime, 2);
  EXPECT_EQ(s.lines, 7);
  EXPECT_EQ(s.SoundFile, "x y.wav");
}

}  // namespace
}  // namespace trufflo
