#pragma once
// Profile (INI) files: "[section]" lines, then "key=value" lines.
//
// Lookups follow the rules of the Windows profile functions for the keys we
// keep: section and key names match without regard to case, names and values
// are trimmed, one pair of double or single quotes around a value is removed,
// and a line holding only a key's name is that key without a value: it reads
// as missing, and a later line of the same key is not looked at. Reading
// takes any bytes. Writing changes only the one line concerned and replaces
// the file in one step, so a failed or interrupted save leaves the previous
// file whole.
//
// A file that starts with a byte-order mark holds Unicode text, UTF-8 or
// UTF-16 (little- or big-endian): names and values pass between it and the
// program's code page (code_page.h), as the profile functions hand them to
// 8-bit callers, and the file keeps its encoding and mark. A file without a
// mark is taken to be in the program's code page and is read and written as
// bytes.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "ui/settings/code_page.h"

namespace trufflo {

/// Writes `text` to a new file beside `target`, then renames it over the
/// target, so that the target is always either the old or the new file
/// whole; `keepPerms` (if given) are the new file's permissions. False when
/// it could not be written, with the system's reason in `why` (if given).
bool ReplaceFileText(const std::filesystem::path& target, std::string_view text,
                     const std::filesystem::perms* keepPerms = nullptr, std::error_code* why = nullptr);

/// Longest text a string read returns (the profile functions' buffer less
/// its terminator).
inline constexpr std::size_t kMaxProfileString = 32766;

/// Longest start of a value an integer read looks at.
inline constexpr std::size_t kMaxProfileIntText = 29;

/// The leading integer of a value as the profile functions read it: leading
/// blanks, an optional sign, an optional "0x" / "0o" / "0b" base prefix, then
/// digits up to the first other character; no digits read as 0. Values too
/// large for 32 bits wrap around.
int ParseProfileInt(std::string_view value);

/// The value of `key` in the first section named `section` of a profile file's
/// contents, in `page`; nothing when the section or key is missing or the key
/// has no value. Trimmed, cut at a NUL byte and without one pair of
/// surrounding double or single quotes; not length-limited. The names are in
/// `page` too.
std::optional<std::string> FindIniValue(std::string_view file, std::string_view section, std::string_view key,
                                        CodePage page = kProgramCodePage);

/// Whether `section` and `key` can be stored: not blank, no line break or NUL,
/// and a key neither holds '=' nor starts with '['.
bool IsStorableIniName(std::string_view section, std::string_view key);

/// The profile file's contents with `key` of `section` set to `value` (names
/// and value in `page`): an existing key line, with or without a value, is
/// replaced (its indentation kept), a new key goes after the last key line of
/// its section (or its header), a new section is added at the end after a
/// blank line. Every other byte stays; new lines take the text's line end.
/// `value` is stored without leading blanks, up to its first line break or
/// NUL. When the key already holds that value as stored (before quotes are
/// taken off), the contents come back as they are; so they do when the names
/// are not storable.
std::string SetIniValue(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view value, CodePage page = kProgramCodePage);

/// A profile file on disk, read and written for a program whose strings are
/// in `page`. Each call reads the file afresh.
class IniFile {
 public:
  explicit IniFile(std::filesystem::path path, CodePage page = kProgramCodePage);

  /// The file's path as given.
  const std::filesystem::path& Path() const { return path_; }

  /// The integer under section and key, read from the first
  /// kMaxProfileIntText characters of the value; `defaultValue` when the file,
  /// the section, the key or its value is missing or the value is empty.
  int GetInt(std::string_view section, std::string_view key, int defaultValue) const;

  /// The text under section and key, at most kMaxProfileString characters;
  /// `defaultValue` when the file, the section, the key or its value is
  /// missing. A key present with an empty value gives the empty text.
  std::string GetString(std::string_view section, std::string_view key, std::string_view defaultValue) const;

  /// Stores the text, creating the file, the section and the key as needed.
  /// False when the file could not be written (it is read-only, not a file,
  /// unreadable, or its directory takes no new file); the old file is then
  /// unchanged. Writing the value a key already holds leaves the file as it
  /// is, byte for byte.
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);

  /// Stores the integer in decimal ("%d"), as WriteString.
  bool WriteInt(std::string_view section, std::string_view key, int value);

  /// Why the last write failed, in the system's terms (its message() is the
  /// system's text, such as "Permission denied"); clear after a write that
  /// succeeded.
  const std::error_code& LastWriteError() const { return lastWriteError_; }

 private:
  std::filesystem::path path_;
  CodePage page_;
  std::error_code lastWriteError_;
};

}  // namespace trufflo
