#include "game/screen/window_finder.h"

#include <algorithm>
#include <cctype>

#include "game/pixels/matching.h"

namespace trufflo {

namespace {

/// `text` as a buffer of `buffer` bytes receives it: at most buffer - 1 bytes.
std::string CutToBuffer(std::string text, std::size_t buffer) {
  if (text.size() >= buffer) text.resize(buffer - 1);
  return text;
}

std::string Lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

std::string ReadClassName(WindowSystem& windows, WindowId w) {
  return CutToBuffer(windows.ClassName(w), kClassNameBuffer);
}

bool ContainsAny(const std::string& text, const std::vector<std::string>& parts) {
  return std::any_of(parts.begin(), parts.end(),
                     [&](const std::string& p) { return !p.empty() && text.find(p) != std::string::npos; });
}

bool IsCandidateWindow(WindowSystem& windows, WindowId w) {
  if (!windows.IsVisible(w) || windows.IsMinimised(w)) return false;
  const std::string title = CutToBuffer(windows.Title(w), kTitleBuffer);
  if (title.empty()) return false;
  const WindowClassLists& lists = windows.ClassLists();
  if (ContainsAny(ReadClassName(windows, w), lists.excludedClasses)) return false;
  if (ContainsAny(title, lists.excludedTitles)) return false;
  Rect r;
  if (!windows.OuterRect(w, r)) return false;
  return r.Width() >= kMinCandidateWidth && r.Height() >= kMinCandidateHeight;
}

int CollectCandidateWindows(WindowSystem& windows, std::vector<WindowId>& list) {
  int count = 0;
  for (const WindowId w : windows.TopLevelWindows()) {
    if (!IsCandidateWindow(windows, w)) continue;
    list.push_back(w);
    ++count;
  }
  return count;
}

WindowId FindDescendant(WindowSystem& windows, WindowId window, WindowName name,
                        const std::vector<std::string>& required, const std::vector<std::string>& excluded,
                        bool caseSensitive) {
  const auto fold = [&](const std::string& s) { return caseSensitive ? s : Lowered(s); };
  std::vector<std::string> must;
  std::vector<std::string> mustNot;
  for (const auto& s : required) must.push_back(fold(s));
  for (const auto& s : excluded) mustNot.push_back(fold(s));
  for (const WindowId child : windows.Descendants(window)) {
    const std::string text =
        CutToBuffer(name == WindowName::ClassName ? windows.ClassName(child) : windows.Title(child), kChildNameBuffer);
    if (text.empty()) continue;
    const std::string folded = fold(text);
    const bool all = std::all_of(must.begin(), must.end(),
                                 [&](const std::string& p) { return folded.find(p) != std::string::npos; });
    if (all && !ContainsAny(folded, mustNot)) return child;
  }
  return kNoWindow;
}

WindowId FindChildByClass(WindowSystem& windows, WindowId window, const std::string& text, bool caseSensitive) {
  return FindDescendant(windows, window, WindowName::ClassName, {text}, {}, caseSensitive);
}

WindowId FindChildByTitle(WindowSystem& windows, WindowId window, const std::string& text, bool caseSensitive) {
  return FindDescendant(windows, window, WindowName::Title, {text}, {}, caseSensitive);
}

WindowId TopLevelAncestor(WindowSystem& windows, WindowId window) {
  if (window == kNoWindow) return kNoWindow;
  const WindowId desktop = windows.DesktopWindow();
  // A window system reports no cycles, but a bound costs nothing.
  for (int depth = 0; depth < 4096; ++depth) {
    const WindowId parent = windows.Parent(window);
    if (parent == kNoWindow || parent == desktop) return window;
    window = parent;
  }
  return window;
}

Point WindowToScreen(WindowSystem& windows, WindowId window, Point p) {
  Rect r;
  const Point s = SnapshotScale().ToScreen(p);
  if (!windows.OuterRect(window, r)) return s;
  return Point{s.x + r.left, s.y + r.top};
}

bool IsPointInWindow(WindowSystem& windows, WindowId window, int x, int y) {
  Rect r;
  if (!windows.OuterRect(window, r)) return false;
  const Point s = SnapshotScale().ToScreen(Point{x, y});
  return x >= 0 && y >= 0 && s.x <= r.Width() && s.y <= r.Height();
}

bool IsPrimaryButtonDown(InputSynth& input) {
  return input.IsPhysicalButtonDown(input.ButtonsSwapped() ? MouseButton::Right : MouseButton::Left);
}

}  // namespace trufflo
