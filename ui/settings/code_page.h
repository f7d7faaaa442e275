#pragma once
// The program's 8-bit strings and Unicode text.
//
// The program keeps text, file names included, as 8-bit strings in one code
// page: on Windows the ANSI code page of the machines it runs on there
// (Windows-1252), elsewhere UTF-8, which is what file names are on those
// systems. Unicode text from outside (a settings file with a byte-order mark)
// is converted into that code page when read, and out of it when written.
#include <filesystem>
#include <string>
#include <string_view>

namespace trufflo {

enum class CodePage { Utf8, Windows1252 };

#ifdef _WIN32
inline constexpr CodePage kProgramCodePage = CodePage::Windows1252;
#else
inline constexpr CodePage kProgramCodePage = CodePage::Utf8;
#endif

/// UTF-8 text in the code page. Characters the page lacks become '?' (two
/// for one beyond U+FFFF, one for each of its UTF-16 units); bytes that are
/// no UTF-8, and lone surrogates, count as U+FFFD.
std::string FromUtf8(std::string_view utf8, CodePage page);

/// Text in the code page as UTF-8. In the UTF-8 page, bytes that are no
/// UTF-8 become U+FFFD.
std::string ToUtf8(std::string_view text, CodePage page);

/// UTF-16 code units, given as little- or big-endian byte pairs (an odd last
/// byte is left out), as UTF-8. A lone surrogate is kept as its three-byte
/// form, so Utf8ToUtf16 gives back exactly the same units.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

/// UTF-8 text (lone surrogates in their three-byte form allowed) as UTF-16
/// byte pairs; bytes that are no UTF-8 become U+FFFD.
std::string Utf8ToUtf16(std::string_view utf8, bool bigEndian);

/// A file name in the code page as a standard-library path. The library
/// reads narrow names as UTF-8 on Windows (and throws at bytes that are no
/// UTF-8), so a name in another page goes through UTF-8 first.
std::filesystem::path ToPath(std::string_view name, CodePage page = kProgramCodePage);

}  // namespace trufflo
