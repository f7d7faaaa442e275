// Feeds arbitrary bytes to the profile file reader and writer as the
// contents of a settings file.
//
// Input: a section, a key and a value (each a FuzzedDataProvider string),
// then the file's contents, in any encoding; the last byte picks the
// program's code page (even: UTF-8, odd: Windows-1252). Checks: reading never
// fails and keeps its limits, and values from a Unicode file are whole
// characters; a write changes the one key it names and nothing a reader
// could see elsewhere, keeps the file's encoding and every other line of the
// file unit for unit.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ui/settings/ini_file.h"

namespace {

namespace fs = std::filesystem;
using trufflo::IniFile;

struct Key {
  const char* section;
  const char* key;
};

constexpr Key kKeys[] = {
    {"SPEED", "PlaySpeed:"},          {"GENERAL", "AlwaysHint:"},
    {"GENERAL", "MinimizeToTray:"},   {"GENERAL", "AlwaysOnTop:"},
    {"AUTO-PLAY", "AlwaysPlayAgain:"}, {"AUTO-PLAY", "PlayTime:"},
    {"SOUND", "PlaySoundOnStart2:"},  {"SOUND", "SoundFile:"},
    {"GAME", "useall"},               {"GAME", "lines"},
    {"GAME", "betper"},
};
constexpr int kDefault = -424242;
constexpr std::string_view kMissing = "\x01missing\x01";

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

// One scratch directory per process, removed at exit (kept on the heap so
// that it outlives every static destructor).
fs::path WorkFile() {
  static const fs::path* const dir = [] {
    std::random_device device;
    auto* d = new fs::path(fs::temp_directory_path() /
                           ("fuzz_ini-" + std::to_string(device()) + std::to_string(device())));
    fs::create_directories(*d);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(WorkFile().parent_path(), ec);
    });
    return d;
  }();
  return *dir / "Zembrik.ini";
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r') || c == '\x1a'; }

std::string_view Trim(std::string_view t) {
  while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
  while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
  return t;
}

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing beyond U+10FFFF.
bool IsUtf8(std::string_view t) {
  for (std::size_t i = 0; i < t.size();) {
    const auto lead = static_cast<unsigned char>(t[i]);
    std::size_t more = 0;
    std::uint32_t c = lead;
    if (lead >= 0xF0) {
      more = 3;
      c = lead & 0x07;
    } else if (lead >= 0xE0) {
      more = 2;
      c = lead & 0x0F;
    } else if (lead >= 0xC0) {
      more = 1;
      c = lead & 0x1F;
    } else if (lead >= 0x80) {
      return false;
    }
    if (t.size() - i - 1 < more) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto b = static_cast<unsigned char>(t[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      c = (c << 6) | (b & 0x3F);
    }
    constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

std::string Lower(std::string_view t) {
  std::string out;
  for (char c : t) out.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
  return out;
}

// A file as lines are split: its byte-order mark; its text, in 16-bit units
// after a UTF-16 mark, else a unit a byte; and an odd last byte of UTF-16.
struct Units {
  std::string_view mark;
  std::u16string text;
  std::string_view oddByte;
};

Units SplitUnits(std::string_view file) {
  Units u;
  const bool little = file.starts_with("\xFF\xFE");
  if (!little && !file.starts_with("\xFE\xFF")) {
    for (char c : file) u.text.push_back(static_cast<unsigned char>(c));
    return u;
  }
  u.mark = file.substr(0, 2);
  std::size_t i = 2;
  for (; i + 1 < file.size(); i += 2) {
    const auto first = static_cast<unsigned char>(file[i]);
    const auto second = static_cast<unsigned char>(file[i + 1]);
    u.text.push_back(static_cast<char16_t>(little ? (second << 8 | first) : (first << 8 | second)));
  }
  u.oddByte = file.substr(i);
  return u;
}

// Lines with their line ends; a last line without one is marked.
struct Line {
  std::u16string_view content;
  std::u16string_view end;
};

std::vector<Line> SplitLines(std::u16string_view text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t e = text.find_first_of(u"\r\n", pos);
    if (e == std::u16string_view::npos) {
      lines.push_back({text.substr(pos), {}});
      break;
    }
    std::size_t len = (text[e] == u'\r' && e + 1 < text.size() && text[e + 1] == u'\n') ? 2 : 1;
    lines.push_back({text.substr(pos, e - pos), text.substr(e, len)});
    pos = e + len;
  }
  return lines;
}

// The new file keeps its encoding, and its text holds every old line
// unchanged and in order, except at most one replaced line; a last line
// without a line end may have gained one.
void CheckOtherLinesKept(std::string_view before, std::string_view after) {
  const Units old = SplitUnits(before);
  const Units now = SplitUnits(after);
  Check(old.mark == now.mark && old.oddByte == now.oddByte, "UTF-16 stays UTF-16, an odd last byte last");
  const std::vector<Line> a = SplitLines(old.text);
  const std::vector<Line> b = SplitLines(now.text);
  auto same = [&](std::size_t i, std::size_t j) {
    if (a[i].content != b[j].content) return false;
    return a[i].end == b[j].end || (a[i].end.empty() && i + 1 == a.size());
  };
  std::size_t prefix = 0;
  while (prefix < a.size() && prefix < b.size() && same(prefix, prefix)) ++prefix;
  std::size_t suffix = 0;
  while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
         same(a.size() - 1 - suffix, b.size() - 1 - suffix)) {
    ++suffix;
  }
  const std::size_t oldMiddle = a.size() - prefix - suffix;
  const std::size_t newMiddle = b.size() - prefix - suffix;
  Check(oldMiddle <= 1, "at most one old line changed");
  Check(newMiddle <= 3, "at most a blank line, a header and a key added");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::string section = provider.ConsumeRandomLengthString(24);
  const std::string key = provider.ConsumeRandomLengthString(24);
  const std::string value = provider.ConsumeRandomLengthString(64);
  const trufflo::CodePage page = provider.ConsumeBool() ? trufflo::CodePage::Windows1252 : trufflo::CodePage::Utf8;
  const std::string contents = provider.ConsumeRemainingBytesAsString();
  // Values from a file with a byte-order mark are converted into the page.
  const bool unicode = contents.starts_with("\xEF\xBB\xBF") || contents.starts_with("\xFF\xFE") ||
                       contents.starts_with("\xFE\xFF");
  const bool wholeCharacters = unicode && page == trufflo::CodePage::Utf8;

  const fs::path path = WorkFile();
  WriteBytes(path, contents);
  IniFile file(path, page);

  // Reading: the eleven settings keys and the fuzzed one, from the file and
  // from the text (which the later checks use, to spare file reads).
  std::vector<std::string> before;
  for (const Key& k : kKeys) {
    const std::string s = file.GetString(k.section, k.key, kMissing);
    Check(s.size() <= trufflo::kMaxProfileString, "string limit");
    const auto raw = trufflo::FindIniValue(contents, k.section, k.key, page);
    Check(raw.has_value() == (s != kMissing), "string default only when missing");
    if (raw) Check(raw->substr(0, trufflo::kMaxProfileString) == s, "text and file agree");
    if (raw && wholeCharacters) Check(IsUtf8(*raw), "a value from a Unicode file is UTF-8");
    before.push_back(raw ? *raw : std::string(kMissing));
  }
  const int n = file.GetInt(section, key, kDefault);
  const auto raw = trufflo::FindIniValue(contents, section, key, page);
  Check((n == kDefault) ==
            (!raw || raw->empty() ||
             trufflo::ParseProfileInt(std::string_view(*raw).substr(0, trufflo::kMaxProfileIntText)) == kDefault),
        "integer default only when missing or empty");
  (void)file.GetString(section, key, kMissing);

  // Writing the fuzzed key.
  const bool storable = trufflo::IsStorableIniName(section, key);
  const bool written = file.WriteString(section, key, value);
  Check(written == storable, "a storable name is written");
  const std::string after = ReadBytes(path);
  if (!written) {
    Check(after == contents, "a refused write changes nothing");
    return 0;
  }
  CheckOtherLinesKept(contents, after);

  // The value reads back: exactly, when after its leading blanks it has no
  // line break, no blanks at its end and no quotes (double or single) around
  // it, and the file holds what the page has (every Windows-1252 byte is a
  // Unicode character, but not every byte string is UTF-8).
  const std::string stored = file.GetString(section, key, kMissing);
  Check(stored != kMissing, "written key found");
  std::string_view line = value;
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  line = line.substr(0, line.find_first_of(std::string_view("\r\n\0", 3)));
  if (wholeCharacters) Check(IsUtf8(stored), "a value written to a Unicode file reads back as UTF-8");
  if (!wholeCharacters || IsUtf8(line)) {
    Check(line.find(stored) != std::string_view::npos, "read back a part of the value");
    const bool quoted =
        line.size() >= 2 && (line.front() == '"' || line.front() == '\'') && line.back() == line.front();
    if (!line.empty() && Trim(line) == line && !quoted) Check(stored == line, "plain value read back exactly");
  }

  // Every other settings key reads as before.
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    const bool sameKey = Lower(Trim(section)) == Lower(kKeys[i].section) && Lower(Trim(key)) == Lower(kKeys[i].key);
    const auto now = trufflo::FindIniValue(after, kKeys[i].section, kKeys[i].key, page);
    if (!sameKey) Check((now ? *now : std::string(kMissing)) == before[i], "other keys unchanged");
  }

  // Writing the same again changes nothing.
  Check(file.WriteString(section, key, value), "repeat write");
  const std::string again = ReadBytes(path);
  Check(again == after, "repeat write is a no-op");
  return 0;
}
