#pragma once
// Free operations of the game window finder: the candidate windows, searches
// among a window's descendants, and small point and rectangle helpers.
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/window_system.h"

namespace trufflo {

/// How much of a window's class name and title the finder reads, as the
/// buffers it reads them into hold (one byte goes to the terminator).
inline constexpr std::size_t kClassNameBuffer = 100;
inline constexpr std::size_t kTitleBuffer = 250;
inline constexpr std::size_t kChildNameBuffer = 16768;

/// The smallest game window is 451 x 401 pixels (outer size).
inline constexpr int kMinCandidateWidth = 451;
inline constexpr int kMinCandidateHeight = 401;

/// Whether `w` may be the game's browser: shown and not minimised, titled,
/// of no excluded class, with no excluded title, and large enough.
bool IsCandidateWindow(WindowSystem& windows, WindowId w);

/// Appends every top-level window that passes IsCandidateWindow to `list`,
/// topmost first; returns how many were appended.
int CollectCandidateWindows(WindowSystem& windows, std::vector<WindowId>& list);

/// Which name of a window a descendant search compares.
enum class WindowName { ClassName, Title };

/// The first descendant of `window`, in enumeration order, whose name holds
/// every string of `required` and none of `excluded`; descendants with an
/// empty name are skipped. kNoWindow when there is none.
WindowId FindDescendant(WindowSystem& windows, WindowId window, WindowName name,
                        const std::vector<std::string>& required, const std::vector<std::string>& excluded,
                        bool caseSensitive);

/// The first descendant whose class name contains `text`.
WindowId FindChildByClass(WindowSystem& windows, WindowId window, const std::string& text, bool caseSensitive);
/// The first descendant whose title contains `text`.
WindowId FindChildByTitle(WindowSystem& windows, WindowId window, const std::string& text, bool caseSensitive);

/// Follows the parent chain up to the window below the desktop; kNoWindow for kNoWindow.
WindowId TopLevelAncestor(WindowSystem& windows, WindowId window);

/// A point of the game window's coordinates (relative to its outer top-left,
/// in page pixels at the frame snapshot's scale) on the screen.
Point WindowToScreen(WindowSystem& windows, WindowId window, Point p);

/// Whether the game window's point (x, y) lies within 0..width and
/// 0..height of its outer rectangle on the screen (both edges included);
/// false for no window.
bool IsPointInWindow(WindowSystem& windows, WindowId window, int x, int y);

/// The centre of an inclusive rectangle, rounding towards the right and bottom.
constexpr Point RectCentre(int left, int top, int right, int bottom) {
  return Point{left + (right - left + 1) / 2, top + (bottom - top + 1) / 2};
}

/// Whether the user holds the primary mouse button down now: the physical
/// left button, or the right one when the user swapped them.
bool IsPrimaryButtonDown(InputSynth& input);

/// The window's class name as the finder reads it (cut to its buffer).
std::string ReadClassName(WindowSystem& windows, WindowId w);

/// Whether `text` contains any of `parts` (case-sensitive).
bool ContainsAny(const std::string& text, const std::vector<std::string>& parts);

}  // namespace trufflo
