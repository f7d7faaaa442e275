#include "ui/settings/ini_file.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <exception>
#include <fstream>
#include <new>
#include <random>
#include <system_error>
#include <utility>

namespace trufflo {
namespace {

namespace fs = std::filesystem;

// Line end for files that have none yet: the platform's own.
#ifdef _WIN32
constexpr std::string_view kDefaultEol = "\r\n";
#else
constexpr std::string_view kDefaultEol = "\n";
#endif

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// Blanks as the profile functions see them; Ctrl-Z is an old end-of-file mark.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\x1a';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// One line of the text: its content [begin, end) and its line end [end, next).
// "\r\n", a lone "\r" and a lone "\n" each end a line.
struct Line {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t next = 0;
};

class LineScanner {
 public:
  explicit LineScanner(std::string_view text) : text_(text) {}

  bool Next(Line& line) {
    if (pos_ >= text_.size()) return false;
    line.begin = pos_;
    std::size_t i = pos_;
    while (i < text_.size() && text_[i] != '\r' && text_[i] != '\n') ++i;
    line.end = i;
    if (i < text_.size()) {
      i += (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ? 2 : 1;
    }
    line.next = i;
    pos_ = i;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Entry: "key=value". Name: any other line that is no section header, which
// the profile functions take for a key without a value (comments too).
enum class LineKind { Blank, Section, Entry, Name };

struct ParsedLine {
  LineKind kind = LineKind::Blank;
  std::size_t indent = 0;   // leading blanks
  std::string_view name;    // section or key name, trimmed
  std::string_view value;   // entry value, trimmed, raw
};

ParsedLine ParseLine(std::string_view content) {
  ParsedLine p;
  std::size_t start = 0;
  while (start < content.size() && IsBlank(content[start])) ++start;
  p.indent = start;
  std::string_view body = Trim(content.substr(start));
  if (body.empty()) return p;

  if (body.front() == '[') {
    std::size_t close = body.rfind(']');
    if (close != std::string_view::npos && close > 0) {
      p.kind = LineKind::Section;
      p.name = Trim(body.substr(1, close - 1));
      return p;
    }
  }
  std::size_t eq = body.find('=');
  if (eq == std::string_view::npos) {
    p.kind = LineKind::Name;
    p.name = body;
    return p;
  }
  p.kind = LineKind::Entry;
  p.name = Trim(body.substr(0, eq));
  p.value = Trim(body.substr(eq + 1));
  return p;
}

// Where a key of a section stands in a text, or where it would go.
struct KeyPlace {
  bool sectionFound = false;
  bool keyFound = false;
  // The key's line; without it, the line a new key goes after: the section's
  // last entry, or its header.
  Line line;
  ParsedLine parsed;  // the key's line
  // Without the section: whether the text has lines, and whether its last is blank.
  bool anyLine = false;
  bool lastLineBlank = true;
};

// Only the first section of a name counts, and in it the first line of the
// key's name, with or without a value.
KeyPlace Locate(std::string_view text, std::string_view section, std::string_view key) {
  KeyPlace place;
  LineScanner scanner(text);
  Line line;
  while (scanner.Next(line)) {
    ParsedLine p = ParseLine(text.substr(line.begin, line.end - line.begin));
    place.anyLine = true;
    place.lastLineBlank = p.kind == LineKind::Blank;
    if (p.kind == LineKind::Section) {
      if (place.sectionFound) break;
      if (SameName(p.name, section)) {
        place.sectionFound = true;
        place.line = line;
      }
      continue;
    }
    if (!place.sectionFound) continue;
    if ((p.kind == LineKind::Entry || p.kind == LineKind::Name) && SameName(p.name, key)) {
      place.keyFound = true;
      place.line = line;
      place.parsed = p;
      break;
    }
    // New keys go after the last entry, so that blank lines and comments in
    // front of the next section stay there.
    if (p.kind == LineKind::Entry) place.line = line;
  }
  return place;
}

// How a settings file holds its text, told by its first bytes as the profile
// functions tell it.
enum class FileEncoding { CodePage, Utf8, Utf16Le, Utf16Be };

// A settings file's text as the lines are read, and the way between its
// names and values and the program's strings. A file without a byte-order
// mark is in the program's code page already: its bytes pass as they are.
// A UTF-8 file is read as it is too (every byte that marks lines is ASCII and
// stands for itself in UTF-8); only names and values are converted. UTF-16
// text is read as UTF-8 converted so that it converts back unit for unit,
// so whatever a write leaves alone stays as it was; an odd last byte, no
// part of any character, stays at the end.
class FileText {
 public:
  FileText(std::string_view file, CodePage page) : page_(page) {
    if (file.starts_with(kUtf8Bom)) {
      encoding_ = FileEncoding::Utf8;
      mark_ = file.substr(0, kUtf8Bom.size());
      text_ = file.substr(kUtf8Bom.size());
    } else if (file.starts_with(kUtf16LeBom) || file.starts_with(kUtf16BeBom)) {
      encoding_ = file.starts_with(kUtf16LeBom) ? FileEncoding::Utf16Le : FileEncoding::Utf16Be;
      mark_ = file.substr(0, 2);
      const std::string_view units = file.substr(2);
      oddByte_ = units.substr(units.size() & ~std::size_t{1});
      converted_ = Utf16ToUtf8(units, encoding_ == FileEncoding::Utf16Be);
      text_ = converted_;
    } else {
      text_ = file;
    }
  }
  FileText(const FileText&) = delete;  // text_ may point into converted_
  FileText& operator=(const FileText&) = delete;

  // The text whose lines are scanned, without the byte-order mark.
  std::string_view Text() const { return text_; }

  // The whole file with `text` in place of the old.
  std::string WithText(std::string_view text) const {
    std::string out(mark_);
    if (encoding_ == FileEncoding::Utf16Le || encoding_ == FileEncoding::Utf16Be) {
      out.append(Utf8ToUtf16(text, encoding_ == FileEncoding::Utf16Be));
    } else {
      out.append(text);
    }
    out.append(oddByte_);
    return out;
  }

  // A name or value of the program as it stands in the text.
  std::string FromProgram(std::string_view s) const {
    return encoding_ == FileEncoding::CodePage ? std::string(s) : ToUtf8(s, page_);
  }

  // A value in the text as the program takes it.
  std::string ToProgram(std::string_view s) const {
    return encoding_ == FileEncoding::CodePage ? std::string(s) : FromUtf8(s, page_);
  }

 private:
  CodePage page_;
  FileEncoding encoding_ = FileEncoding::CodePage;
  std::string_view mark_;
  std::string_view text_;
  std::string_view oddByte_;
  std::string converted_;
};

// A stored value as callers see it: up to a NUL, trimmed, without one pair of
// surrounding quotes, double or single.
std::string CleanValue(std::string_view raw) {
  std::size_t nul = raw.find('\0');
  if (nul != std::string_view::npos) raw = raw.substr(0, nul);
  raw = Trim(raw);
  if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front()) {
    raw = raw.substr(1, raw.size() - 2);
  }
  return std::string(raw);
}

// The line end already used by the text, else the platform's.
std::string_view DetectEol(std::string_view text) {
  std::size_t i = text.find_first_of("\r\n");
  if (i == std::string_view::npos) return kDefaultEol;
  if (text[i] == '\n') return "\n";
  return (i + 1 < text.size() && text[i + 1] == '\n') ? std::string_view("\r\n") : std::string_view("\r");
}

// The error the last C library call left in errno; `fallback` when it left
// none (the streams do not promise to set it).
std::error_code ErrnoOr(std::errc fallback) {
  const int e = errno;
  return e != 0 ? std::error_code(e, std::generic_category()) : std::make_error_code(fallback);
}

enum class ReadStatus { Missing, Complete, Failed };

struct FileBytes {
  ReadStatus status = ReadStatus::Missing;
  std::error_code error;  // why it failed
  std::string bytes;  // what could be read, even after a failure
};

FileBytes ReadFileBytes(const fs::path& path) {
  FileBytes result;
  try {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found) return result;
    // Directories, pipes and devices are no settings file; opening a pipe
    // could block for ever.
    if (st.type() != fs::file_type::regular) {
      result.status = ReadStatus::Failed;
      result.error = std::make_error_code(st.type() == fs::file_type::directory ? std::errc::is_a_directory
                                                                               : std::errc::invalid_argument);
      return result;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      result.status = ReadStatus::Failed;
      result.error = ErrnoOr(std::errc::permission_denied);
      return result;
    }
    char buffer[1 << 16];
    while (in) {
      in.read(buffer, sizeof buffer);
      result.bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
      result.status = ReadStatus::Failed;
      result.error = std::make_error_code(std::errc::io_error);
    } else {
      result.status = ReadStatus::Complete;
    }
  } catch (const std::bad_alloc&) {
    result.status = ReadStatus::Failed;
    result.error = std::make_error_code(std::errc::not_enough_memory);
  } catch (const std::exception&) {
    result.status = ReadStatus::Failed;
    result.error = std::make_error_code(std::errc::io_error);
  }
  return result;
}

std::string RandomSuffix() {
  thread_local std::mt19937_64 generator = [] {
    std::uint64_t seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
      std::random_device device;
      seed ^= (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
      // The clock alone will do; the file name is checked before use.
    }
    return std::mt19937_64(seed);
  }();
  static constexpr char kHex[] = "0123456789abcdef";
  std::uint64_t v = generator();
  std::string s(16, '0');
  for (char& c : s) {
    c = kHex[v & 15];
    v >>= 4;
  }
  return s;
}

}  // namespace

bool ReplaceFileText(const fs::path& target, std::string_view text, const fs::perms* keepPerms,
                     std::error_code* why) {
  std::error_code ec;
  std::error_code failure;
  fs::path temp;
  for (int attempt = 0; attempt < 8 && temp.empty(); ++attempt) {
    fs::path candidate = target;
    candidate += "." + RandomSuffix() + ".tmp";
    fs::file_status st = fs::symlink_status(candidate, ec);
    if (st.type() == fs::file_type::not_found) temp = std::move(candidate);
  }
  if (temp.empty()) {
    if (why != nullptr) *why = std::make_error_code(std::errc::file_exists);
    return false;
  }

  bool written = false;
  {
    errno = 0;
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) failure = ErrnoOr(std::errc::permission_denied);
    if (out) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      out.flush();
      written = static_cast<bool>(out);
      out.close();
      written = written && !out.fail();
      if (!written) failure = ErrnoOr(std::errc::io_error);
    }
  }
  if (written) {
    if (keepPerms != nullptr) fs::permissions(temp, *keepPerms, ec);  // best effort
    fs::rename(temp, target, ec);
    written = !ec;
    if (!written) failure = ec;
  }
  if (!written) fs::remove(temp, ec);
  if (!written && why != nullptr) *why = failure;
  return written;
}

namespace {

// The text with `key` of `section` set to `value` (all in the text's own
// encoding; names trimmed, the value one line); nothing when the key
// already holds the value.
std::optional<std::string> SetValueInText(std::string_view text, std::string_view section, std::string_view key,
                                          std::string_view value) {
  const std::string_view eol = DetectEol(text);
  const KeyPlace place = Locate(text, section, key);
  if (place.keyFound) {
    // The value as stored (quotes and all) is what the profile functions
    // compare; when it is the same, the line keeps its own spacing.
    std::string_view stored = place.parsed.value;
    stored = stored.substr(0, stored.find('\0'));
    if (place.parsed.kind == LineKind::Entry && stored == value) return std::nullopt;
    const Line& line = place.line;
    std::string out;
    out.reserve(text.size() + value.size() + 1);
    out.append(text.substr(0, line.begin + place.parsed.indent));
    out.append(place.parsed.name);
    out.push_back('=');
    out.append(value);
    out.append(text.substr(line.end));
    return out;
  }

  std::string entry;
  entry.append(key);
  entry.push_back('=');
  entry.append(value);
  entry.append(eol);

  std::string out;
  if (place.sectionFound) {
    const Line& lastKey = place.line;
    out.reserve(text.size() + entry.size() + eol.size());
    if (lastKey.next == lastKey.end) {
      // That line ends the file without a line end.
      out.append(text);
      out.append(eol);
      out.append(entry);
    } else {
      out.append(text.substr(0, lastKey.next));
      out.append(entry);
      out.append(text.substr(lastKey.next));
    }
    return out;
  }

  out.reserve(text.size() + section.size() + entry.size() + 3 * eol.size() + 2);
  out.append(text);
  if (place.anyLine) {
    const char lastChar = text.back();
    if (lastChar != '\n' && lastChar != '\r') out.append(eol);
    if (!place.lastLineBlank) out.append(eol);  // a blank line between sections
  }
  out.push_back('[');
  out.append(section);
  out.push_back(']');
  out.append(eol);
  out.append(entry);
  return out;
}

}  // namespace

int ParseProfileInt(std::string_view value) {
  std::size_t i = 0;
  while (i < value.size() && static_cast<unsigned char>(value[i]) <= ' ') ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
    negative = value[i] == '-';
    ++i;
  }
  std::uint32_t base = 10;
  if (i + 1 < value.size() && value[i] == '0') {
    switch (value[i + 1]) {
      case 'x': base = 16; i += 2; break;
      case 'o': base = 8; i += 2; break;
      case 'b': base = 2; i += 2; break;
      default: break;
    }
  }
  std::uint32_t total = 0;
  for (; i < value.size(); ++i) {
    const char c = value[i];
    std::uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'z') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'Z') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      break;
    }
    if (digit >= base) break;
    total = total * base + digit;
  }
  if (negative) total = 0u - total;
  return static_cast<int>(total);
}

std::optional<std::string> FindIniValue(std::string_view file, std::string_view section, std::string_view key,
                                        CodePage page) {
  section = Trim(section);
  key = Trim(key);
  if (section.empty() || key.empty()) return std::nullopt;
  const FileText text(file, page);
  const KeyPlace place = Locate(text.Text(), text.FromProgram(section), text.FromProgram(key));
  // A key without a value reads as missing; a line of the same key further
  // down is not looked at.
  if (!place.keyFound || place.parsed.kind != LineKind::Entry) return std::nullopt;
  return text.ToProgram(CleanValue(place.parsed.value));
}

bool IsStorableIniName(std::string_view section, std::string_view key) {
  auto hasBreak = [](std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos; };
  if (hasBreak(section) || hasBreak(key)) return false;
  section = Trim(section);
  key = Trim(key);
  if (section.empty() || key.empty()) return false;
  return key.find('=') == std::string_view::npos && key.front() != '[';
}

std::string SetIniValue(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view value, CodePage page) {
  if (!IsStorableIniName(section, key)) return std::string(file);
  // Leading blanks are not stored, as the profile functions drop them. A
  // value is one line: a line break would start keys or sections of its own.
  while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
  value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
  const FileText text(file, page);
  std::optional<std::string> updated = SetValueInText(text.Text(), text.FromProgram(Trim(section)),
                                                      text.FromProgram(Trim(key)), text.FromProgram(value));
  return updated ? text.WithText(*updated) : std::string(file);
}

IniFile::IniFile(std::filesystem::path path, CodePage page) : path_(std::move(path)), page_(page) {}

int IniFile::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
  std::optional<std::string> value = FindIniValue(ReadFileBytes(path_).bytes, section, key, page_);
  if (!value || value->empty()) return defaultValue;
  // The profile functions read the number through a buffer of 30 characters.
  return ParseProfileInt(std::string_view(*value).substr(0, kMaxProfileIntText));
}

std::string IniFile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
  std::optional<std::string> value = FindIniValue(ReadFileBytes(path_).bytes, section, key, page_);
  std::string result = value ? std::move(*value) : std::string(defaultValue);
  if (result.size() > kMaxProfileString) result.resize(kMaxProfileString);
  return result;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  lastWriteError_.clear();
  if (!IsStorableIniName(section, key)) {
    lastWriteError_ = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  try {
    std::error_code ec;
    fs::path target = path_;
    // Through a symbolic link, the file it names is replaced, not the link.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
      fs::path resolved = fs::canonical(target, ec);
      if (!ec) target = std::move(resolved);
    }
    FileBytes old = ReadFileBytes(target);
    // A file that is there but cannot be read whole is never replaced: its
    // other contents would be lost.
    if (old.status == ReadStatus::Failed) {
      lastWriteError_ = old.error;
      return false;
    }
    std::string updated = SetIniValue(old.bytes, section, key, value, page_);
    if (old.status == ReadStatus::Complete && updated == old.bytes) return true;
    if (old.status == ReadStatus::Complete) {
      const fs::perms perms = fs::status(target, ec).permissions();
      if (ec) return ReplaceFileText(target, updated, nullptr, &lastWriteError_);
      // A file made read-only stays as it is, as the system would keep it
      // were it written in place.
      constexpr fs::perms kAnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
      if ((perms & kAnyWrite) == fs::perms::none) {
        lastWriteError_ = std::make_error_code(std::errc::permission_denied);
        return false;
      }
      return ReplaceFileText(target, updated, &perms, &lastWriteError_);
    }
    return ReplaceFileText(target, updated, nullptr, &lastWriteError_);
  } catch (const std::bad_alloc&) {
    lastWriteError_ = std::make_error_code(std::errc::not_enough_memory);
    return false;
  } catch (const std::exception&) {
    lastWriteError_ = std::make_error_code(std::errc::io_error);
    return false;
  }
}

bool IniFile::WriteInt(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

}  // namespace trufflo
