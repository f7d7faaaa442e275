#include "ui/settings/ini_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/settings/temp_dir.h"

namespace trufflo {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::Utf16File;
using testing::WithEol;
using testing::WriteBytes;
namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
 protected:
  TempDir dir_;
  fs::path path_ = dir_ / "Zembrik.ini";
};

// The integer read of the profile functions, value as it stands in the file.
TEST_F(IniFileTest, IntegerValuesReadLikeTheProfileFunctions) {
  struct Case {
    const char* stored;
    int expected;
  };
  const Case cases[] = {
      {"abc", 0},          {"-3", -3},          {" 7x", 7},       {"+5", 5},
      {"0x10", 16},        {"-0x10", -16},      {"12 34", 12},    {"1e3", 1},
      {"\"12\"", 12},      {"'9'", 9},          {"'12\"", 0},     {"0", 0},
      {"-", 0},            {"0x", 0},
      {"2147483647", 2147483647},               {"2147483648", -2147483647 - 1},
      {"00000000000000000000000000005", 5},     // 29 characters are read,
      {"000000000000000000000000000005", 0},    // the 30th is not
      {"", 42},            {"\"\"", 42},        {"''", 42},  // empty values give the default
  };
  for (const Case& c : cases) {
    WriteBytes(path_, std::string("[S]\nk=") + c.stored + "\n");
    EXPECT_EQ(IniFile(path_).GetInt("S", "k", 42), c.expected) << "value '" << c.stored << "'";
  }
}

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefault) {
  IniFile file(path_);
  EXPECT_EQ(file.GetInt("S", "k", 9), 9);
  EXPECT_EQ(file.GetString("S", "k", "dflt"), "dflt");
  WriteBytes(path_, "[S]\nk=1\n");
  EXPECT_EQ(file.GetInt("T", "k", 9), 9);
  EXPECT_EQ(file.GetInt("S", "j", 9), 9);
  EXPECT_FALSE(fs::exists(dir_ / "T"));
}

TEST_F(IniFileTest, LookupRules) {
  WriteBytes(path_,
             "\xEF\xBB\xBF[speed]\n"
             "  playspeed:  =  7  \n"
             "[SOUND]\n"
             "SoundFile:=\n"
             "[Other]\n"
             "NoEquals\n"
             "Quoted=\"a b.wav\"\n"
             "Half=\"a.wav\n"
             "Single='a b.wav'\n"
             "SingleEmpty=''\n"
             "Mixed='a.wav\"\n"
             "Lone='\n"
             "Doubled=''x''\n"
             "Spaces =   x y   \n"
             "Inner=a=b ; not a comment\n"
             "[Bare]\n"
             "Flag\n"
             "  PlaySpeed:  \n"
             "PlaySpeed:=7\n"
             "After=1\n"
             "[ Padded ]\n"
             "p=1\n"
             "[Broken\n"
             "b=2\n"
             "[GAME]\n"
             "lines=3\n"
             "[GAME]\n"
             "betper=5\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"SPEED", "PlaySpeed:", "7"},  // case ignored, name and value trimmed, byte-order mark skipped
      {"SPEED", "PlaySpeed", "dflt"},  // the colon is part of the name
      {"SOUND", "SoundFile:", ""},     // present but empty is not missing
      {"Other", "NoEquals", "dflt"},   // a key without a value reads as missing
      {"Bare", "Flag", "dflt"},
      {"Bare", "PlaySpeed:", "dflt"},  // and hides a later line of the key
      {"Bare", "After", "1"},
      {"Other", "Quoted", "a b.wav"},  // one pair of quotes removed
      {"Other", "Half", "\"a.wav"},
      {"Other", "Single", "a b.wav"},  // single quotes as well
      {"Other", "SingleEmpty", ""},
      {"Other", "Mixed", "'a.wav\""},
      {"Other", "Lone", "'"},
      {"Other", "Doubled", "'x'"},
      {"other", "SPACES", "x y"},
      {"Other", "Inner", "a=b ; not a comment"},
      {"Padded", "p", "1"},
      {"Broken", "b", "dflt"},  // no ']': no section,
      {"Padded", "b", "2"},     // so its keys belong to the section before
      {"GAME", "lines", "3"},
      {"GAME", "betper", "dflt"},  // only the first section of a name counts
      {"", "k", "dflt"},
      {"SPEED", "", "dflt"},
  };
  IniFile file(path_);
  for (const Case& c : cases) {
    EXPECT_EQ(file.GetString(c.section, c.key, "dflt"), c.expected) << c.section << " / " << c.key;
  }
}

TEST_F(IniFileTest, LongValuesAreCutToTheStringLimit) {
  std::string value(40000, 'v');
  value[kMaxProfileString - 1] = 'e';
  WriteBytes(path_, "[S]\nk=" + value + "\n");
  const std::string read = IniFile(path_).GetString("S", "k", "");
  ASSERT_EQ(read.size(), kMaxProfileString);
  EXPECT_EQ(read.back(), 'e');
}

// Damaged or odd files: nothing breaks, and what can be read is read.
TEST_F(IniFileTest, ReadsWhatItCanFromBadInput) {
  std::mt19937 random(7);
  std::string garbage(64 * 1024, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  const std::string megaLine(3 << 20, 'x');
  struct Case {
    const char* name;
    std::string content;
    std::string expected;  // value of [S] k
  };
  const std::vector<Case> cases = {
      {"garbage only", garbage, "dflt"},
      {"garbage around", garbage + "\n[S]\nk=5\n" + garbage, "5"},
      {"NUL ends a value", std::string("[S]\nk=ab\0cd\n", 12), "ab"},
      {"NUL in a name", std::string("[S]\nk\0=1\n", 9), "dflt"},
      {"megabyte line first", "[S]\n" + megaLine + "\nk=5\n", "5"},
      {"megabyte section name", "[" + megaLine + "]\nk=1\n[S]\nk=5\n", "5"},
      {"megabyte value", "[S]\nk=" + megaLine, std::string(kMaxProfileString, 'x')},
      {"no final line end", "[S]\nk=5", "5"},
      {"CR only", "[A]\rk=1\r[S]\rk=5\r", "5"},
      {"CRLF", "[A]\r\nk=1\r\n[S]\r\nk=5\r\n", "5"},
      {"mixed and doubled ends", "[S]\r\r\n\n\rj=1\n\rk=5", "5"},
      {"Ctrl-Z at end", "[S]\nk=5\x1a", "5"},
      {"empty file", "", "dflt"},
  };
  for (const Case& c : cases) {
    WriteBytes(path_, c.content);
    EXPECT_EQ(IniFile(path_).GetString("S", "k", "dflt"), c.expected) << c.name;
  }
}

TEST_F(IniFileTest, SomethingOtherThanAFileAtThePathReadsAsMissing) {
  fs::create_directory(path_);
  WriteBytes(path_ / "inner", "[S]\nk=5\n");
  EXPECT_EQ(IniFile(path_).GetInt("S", "k", 9), 9);
  EXPECT_EQ(IniFile(path_).GetString("S", "k", "dflt"), "dflt");
  EXPECT_EQ(IniFile(dir_ / "Zembrik.ini" / "below").GetInt("S", "k", 9), 9);
}

TEST_F(IniFileTest, WriteCreatesTheFile) {
  IniFile file(path_);
  ASSERT_TRUE(file.WriteString("S", "k", "v"));
  ASSERT_TRUE(file.WriteInt("S", "n", -12));
  EXPECT_EQ(ReadBytes(path_), WithEol("[S]\nk=v\nn=-12\n", testing::kNewFileEol));
  EXPECT_EQ(dir_.Listing(), std::set<std::string>{"Zembrik.ini"});  // no temporary left
}

// Each write changes the one line concerned; every other byte stays, in
// whatever line-end style the file has.
TEST_F(IniFileTest, WriteKeepsEverythingElse) {
  struct Case {
    const char* name;
    const char* before;  // "\n" stands for the file's line end
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  };
  const Case cases[] = {
      {"replace a key",
       "; top comment\n[SPEED]\nPlaySpeed:=4\nUnknown=1\n\n[GAME]\nlines=2\n",
       "speed", "playspeed:", "7",
       "; top comment\n[SPEED]\nPlaySpeed:=7\nUnknown=1\n\n[GAME]\nlines=2\n"},
      {"replace keeps indentation, drops the old value whole",
       "[A]\n  k = old  ; note\nz=0\n", "A", "k", "new",
       "[A]\n  k=new\nz=0\n"},
      {"new key after the section's last key",
       "[SPEED]\nPlaySpeed:=4\n\n; general options\n[GENERAL]\nAlwaysHint:=1\n",
       "SPEED", "Extra", "1",
       "[SPEED]\nPlaySpeed:=4\nExtra=1\n\n; general options\n[GENERAL]\nAlwaysHint:=1\n"},
      {"new key in an empty section", "[A]\n\n[B]\n", "A", "k", "1", "[A]\nk=1\n\n[B]\n"},
      {"new key at the end without a final line end", "[A]\nk=1", "A", "n", "2", "[A]\nk=1\nn=2\n"},
      {"new section", "[A]\nk=1\n", "B", "n", "2", "[A]\nk=1\n\n[B]\nn=2\n"},
      {"new section after a blank line", "[A]\nk=1\n\n", "B", "n", "2", "[A]\nk=1\n\n[B]\nn=2\n"},
      {"new section without a final line end", "[A]\nk=1", "B", "n", "2", "[A]\nk=1\n\n[B]\nn=2\n"},
      {"a key before any section is in none", "k=0\n[A]\n", "A", "k", "1", "k=0\n[A]\nk=1\n"},
      {"first of two sections of a name", "[A]\nx=1\n[B]\n[A]\nk=1\n", "A", "k", "2",
       "[A]\nx=1\nk=2\n[B]\n[A]\nk=1\n"},
      {"a value is one line", "[A]\nk=1\n", "A", "k", "a\n[B]\nz=1", "[A]\nk=a\n"},
      {"a key without a value is replaced", "[SPEED]\n  PlaySpeed: \nPlaySpeed:=7\n", "SPEED", "PlaySpeed:", "4",
       "[SPEED]\n  PlaySpeed:=4\nPlaySpeed:=7\n"},
      {"a key without a value takes an empty one", "[A]\nk\n", "A", "k", "", "[A]\nk=\n"},
      {"a comment is no key to add after", "[A]\nk=1\n; note\n[B]\n", "A", "n", "2",
       "[A]\nk=1\nn=2\n; note\n[B]\n"},
      {"the value already there: the line keeps its spacing", "[SPEED]\n  PlaySpeed: = 4 \n", "SPEED",
       "PlaySpeed:", "4", "[SPEED]\n  PlaySpeed: = 4 \n"},
      {"leading blanks of a value are not stored", "[A]\nk=1\n", "A", "k", " \t 2", "[A]\nk=2\n"},
      {"so the same value after blanks changes nothing", "[A]\nk =  x y\n", "A", "k", "  x y", "[A]\nk =  x y\n"},
      {"the value already empty", "[A]\nk =  \n", "A", "k", "", "[A]\nk =  \n"},
      {"quotes belong to the stored value", "[A]\nk=\"4\"\n", "A", "k", "4", "[A]\nk=4\n"},
      {"trailing blanks too", "[A]\nk=4\n", "A", "k", "4 ", "[A]\nk=4 \n"},
      {"garbage stays", "\x01\xff\x7f\n[A]\n\x80=\x90\n", "A", "k", "1", "\x01\xff\x7f\n[A]\n\x80=\x90\nk=1\n"},
  };
  for (const char* eol : {"\n", "\r\n", "\r"}) {
    for (const Case& c : cases) {
      WriteBytes(path_, WithEol(c.before, eol));
      EXPECT_TRUE(IniFile(path_).WriteString(c.section, c.key, c.value)) << c.name;
      const std::string expected = WithEol(c.after, eol);
      EXPECT_EQ(ReadBytes(path_), expected) << c.name << " with line end " << (eol[0] == '\n' ? "LF" : eol[1] ? "CRLF" : "CR");
    }
  }
  EXPECT_EQ(dir_.Listing(), std::set<std::string>{"Zembrik.ini"});
}

// A file that starts with a UTF-8 byte-order mark holds Unicode: names and
// values pass in the program's code page, as the profile functions hand them
// to 8-bit callers. A file without the mark passes bytes.
TEST_F(IniFileTest, UnicodeFilesReadInTheProgramsCodePage) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string signs = bom + "[S]\nk=\xE2\x82\xAC \xC4\x81 \xF0\x9F\x98\x80\n";
  const std::string broken = bom + "[S]\nk=a\xFF" "b\xC3\n";
  const std::string plain = "[S]\nk=\xE9\xC3\xA9\n";
  struct Case {
    const char* name;
    std::string file;
    CodePage page;
    const char* section;
    std::string expected;  // of key k
  };
  const std::vector<Case> cases = {
      {"accents in 1252", bom + "[S]\nk=\xC3\xA9t\xC3\xA9.wav\n", CodePage::Windows1252, "S", "\xE9t\xE9.wav"},
      {"accents in UTF-8", bom + "[S]\nk=\xC3\xA9t\xC3\xA9.wav\n", CodePage::Utf8, "S", "\xC3\xA9t\xC3\xA9.wav"},
      {"what 1252 lacks", signs, CodePage::Windows1252, "S", "\x80 ? ??"},
      {"the same in UTF-8", signs, CodePage::Utf8, "S", "\xE2\x82\xAC \xC4\x81 \xF0\x9F\x98\x80"},
      {"no UTF-8, in 1252", broken, CodePage::Windows1252, "S", "a?b?"},
      {"no UTF-8, in UTF-8", broken, CodePage::Utf8, "S", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
      {"quotes around", bom + "[S]\nk='\xC3\xA9'\n", CodePage::Windows1252, "S", "\xE9"},
      {"section name in 1252", bom + "[\xC3\x9C" "ber]\nk=1\n", CodePage::Windows1252, "\xDC" "ber", "1"},
      {"section name in UTF-8", bom + "[\xC3\x9C" "ber]\nk=1\n", CodePage::Utf8, "\xC3\x9C" "ber", "1"},
      {"no mark: bytes, in 1252", plain, CodePage::Windows1252, "S", "\xE9\xC3\xA9"},
      {"no mark: bytes, in UTF-8", plain, CodePage::Utf8, "S", "\xE9\xC3\xA9"},
      {"a second mark is text", bom + bom + "[S]\nk=1\n", CodePage::Utf8, "S", "dflt"},
      {"UTF-16 in 1252", Utf16File(u"[S]\r\nk=\u00e9t\u00e9.wav\r\n"), CodePage::Windows1252, "S", "\xE9t\xE9.wav"},
      {"UTF-16 in UTF-8", Utf16File(u"[S]\r\nk=\u00e9t\u00e9.wav\r\n"), CodePage::Utf8, "S", "\xC3\xA9t\xC3\xA9.wav"},
      {"big-endian UTF-16", Utf16File(u"[S]\nk = '\u20ac' \n", true), CodePage::Windows1252, "S", "\x80"},
      {"surrogate pair, in 1252", Utf16File(u"[S]\nk=\U0001F600\n"), CodePage::Windows1252, "S", "??"},
      {"surrogate pair, in UTF-8", Utf16File(u"[S]\nk=\U0001F600\n"), CodePage::Utf8, "S", "\xF0\x9F\x98\x80"},
      {"lone surrogates, in UTF-8", Utf16File(u"[S]\nk=a\xD800" u"b\xDC00\n"), CodePage::Utf8, "S",
       "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
      {"UTF-16 section name", Utf16File(u"[\u00dcber]\nk=1\n", true), CodePage::Windows1252, "\xDC" "ber", "1"},
      {"UTF-16 with an odd last byte", Utf16File(u"[S]\nk=5\n") + "\x0A", CodePage::Utf8, "S", "5"},
      {"UTF-16 NUL ends a value", Utf16File(std::u16string(u"[S]\nk=ab\0cd\n", 12)), CodePage::Utf8, "S", "ab"},
      {"the UTF-16 mark alone", "\xFF\xFE", CodePage::Utf8, "S", "dflt"},
  };
  for (const Case& c : cases) {
    WriteBytes(path_, c.file);
    EXPECT_EQ(IniFile(path_, c.page).GetString(c.section, "k", "dflt"), c.expected) << c.name;
  }
}

TEST_F(IniFileTest, UnicodeFilesWrittenFromTheProgramsCodePage) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string eol(testing::kNewFileEol);
  const std::u16string eol16(eol.begin(), eol.end());
  struct Case {
    const char* name;
    std::string before;
    CodePage page;
    const char* section;
    std::string value;  // of key k
    std::string after;
  };
  const std::vector<Case> cases = {
      {"accents from 1252", bom + "[S]\r\nk=1\r\n", CodePage::Windows1252, "S", "\xE9t\xE9.wav",
       bom + "[S]\r\nk=\xC3\xA9t\xC3\xA9.wav\r\n"},
      {"accents from UTF-8", bom + "[S]\r\nk=1\r\n", CodePage::Utf8, "S", "\xC3\xA9t\xC3\xA9.wav",
       bom + "[S]\r\nk=\xC3\xA9t\xC3\xA9.wav\r\n"},
      {"the value already there, from 1252", bom + "[S]\r\nk = \xC3\xA9 \r\n", CodePage::Windows1252, "S", "\xE9",
       bom + "[S]\r\nk = \xC3\xA9 \r\n"},
      {"no UTF-8 from the UTF-8 page", bom + "[S]\r\nk=1\r\n", CodePage::Utf8, "S", "a\xFF",
       bom + "[S]\r\nk=a\xEF\xBF\xBD\r\n"},
      {"a new section after the mark alone", bom, CodePage::Windows1252, "\xDC" "ber", "\x80",
       bom + "[\xC3\x9C" "ber]" + eol + "k=\xE2\x82\xAC" + eol},
      {"no mark: bytes from 1252", "[S]\r\nk=1\r\n", CodePage::Windows1252, "S", "\xE9", "[S]\r\nk=\xE9\r\n"},
      {"no mark: bytes from UTF-8", "[S]\r\nk=1\r\n", CodePage::Utf8, "S", "\xC3\xA9", "[S]\r\nk=\xC3\xA9\r\n"},
      {"UTF-16 from 1252, a lone surrogate elsewhere kept",
       Utf16File(u"[S]\r\nk=1\r\n[T]\r\nx=\xD800\r\n"), CodePage::Windows1252, "S", "\xE9t\xE9.wav",
       Utf16File(u"[S]\r\nk=\u00e9t\u00e9.wav\r\n[T]\r\nx=\xD800\r\n")},
      {"UTF-16 from UTF-8, beyond U+FFFF", Utf16File(u"[S]\nk=1\n"), CodePage::Utf8, "S", "\xF0\x9F\x98\x80",
       Utf16File(u"[S]\nk=\U0001F600\n")},
      {"big-endian UTF-16, new section", Utf16File(u"[A]\r\nx=1\r\n", true), CodePage::Windows1252, "S", "\x80",
       Utf16File(u"[A]\r\nx=1\r\n\r\n[S]\r\nk=\u20ac\r\n", true)},
      {"UTF-16 keeps an odd last byte at the end", Utf16File(u"[S]\nk=1\n") + "\x0A", CodePage::Utf8, "S", "22",
       Utf16File(u"[S]\nk=22\n") + "\x0A"},
      {"UTF-16, the value already there", Utf16File(u"[S]\r\nk = \u00e9 \r\n"), CodePage::Windows1252, "S", "\xE9",
       Utf16File(u"[S]\r\nk = \u00e9 \r\n")},
      {"the UTF-16 mark alone", "\xFE\xFF", CodePage::Utf8, "S", "1", Utf16File(u"[S]" + eol16 + u"k=1" + eol16, true)},
  };
  for (const Case& c : cases) {
    WriteBytes(path_, c.before);
    EXPECT_TRUE(IniFile(path_, c.page).WriteString(c.section, "k", c.value)) << c.name;
    EXPECT_EQ(ReadBytes(path_), c.after) << c.name;
  }
}

TEST_F(IniFileTest, NamesThatCannotBeStoredAreRefused) {
  const std::string before = "[A]\nk=1\n";
  WriteBytes(path_, before);
  struct Case {
    std::string section, key;
  };
  const Case cases[] = {
      {"", "k"}, {"  ", "k"}, {"A", ""}, {"A", "k=1"}, {"A", "[B]"}, {"A\nB", "k"}, {"A", "k\r"},
      {"A", std::string("k\0j", 3)},
  };
  IniFile file(path_);
  for (const Case& c : cases) {
    EXPECT_FALSE(file.WriteString(c.section, c.key, "x")) << c.section << " / " << c.key;
  }
  EXPECT_EQ(ReadBytes(path_), before);
}

// A write that cannot be done leaves the old file (or whatever is at the
// path) exactly as it was, reports false and leaves nothing behind.
TEST_F(IniFileTest, FailedWriteLeavesTheOldFileWhole) {
  const std::string old = "[A]\r\nk=1\r\n; keep me\r\n";

  // A directory where the file should be.
  fs::create_directory(path_);
  WriteBytes(path_ / "inner.txt", old);
  EXPECT_FALSE(IniFile(path_).WriteString("A", "k", "2"));
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_EQ(ReadBytes(path_ / "inner.txt"), old);
  EXPECT_EQ(dir_.Listing(), std::set<std::string>{"Zembrik.ini"});

  // A regular file where the directory should be.
  const fs::path notDir = dir_ / "plain";
  WriteBytes(notDir, old);
  EXPECT_FALSE(IniFile(notDir / "Zembrik.ini").WriteString("A", "k", "2"));
  EXPECT_EQ(ReadBytes(notDir), old);

  // A file made read-only.
  const fs::path readOnly = dir_ / "readonly.ini";
  WriteBytes(readOnly, old);
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(IniFile(readOnly).WriteString("A", "k", "2"));
  EXPECT_TRUE(IniFile(readOnly).WriteString("A", "k", "1"));  // nothing to change
  EXPECT_EQ(ReadBytes(readOnly), old);

  // An old file whose directory takes no new file beside it (here: its name
  // leaves no room for one more character).
  const fs::path longName = dir_ / std::string(250, 'z');
  WriteBytes(longName, old);
  EXPECT_FALSE(IniFile(longName).WriteString("A", "k", "2"));
  EXPECT_EQ(ReadBytes(longName), old);
  EXPECT_EQ(dir_.Listing(), (std::set<std::string>{"Zembrik.ini", "plain", "readonly.ini", std::string(250, 'z')}));
}

#ifdef __linux__
// /proc refuses new files even to the superuser: a read-only directory (and
// read-only files).
TEST_F(IniFileTest, FailedWriteInAReadOnlyDirectory) {
  const fs::path readOnly = "/proc/version";
  if (!fs::is_regular_file(readOnly)) GTEST_SKIP() << "no " << readOnly;
  const std::string before = ReadBytes(readOnly);
  EXPECT_FALSE(IniFile(readOnly).WriteString("A", "k", "2"));
  EXPECT_EQ(ReadBytes(readOnly), before);
}
#endif

#ifndef _WIN32
TEST_F(IniFileTest, WriteKeepsPermissionsAndLinks) {
  const fs::path real = dir_ / "real.ini";
  WriteBytes(real, "[A]\nk=1\n");
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real.ini", path_);
  ASSERT_TRUE(IniFile(path_).WriteString("A", "k", "2"));
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(ReadBytes(real), "[A]\nk=2\n");
  EXPECT_EQ(fs::status(real).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(dir_.Listing(), (std::set<std::string>{"Zembrik.ini", "real.ini"}));
}
#endif

}  // namespace
}  // namespace trufflo
