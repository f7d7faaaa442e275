#pragma once
// Points and rectangles shared by the core and the platform layer.

namespace trufflo {

/// A point in pixels; which origin it has (screen, window, picture) is the caller's.
struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

/// Four edges. Capture and search rectangles are inclusive (a capture of
/// left..right is right - left + 1 wide); window rectangles, as the window
/// system reports them, have right = left + width and bottom = top + height.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
  /// Width of a window rectangle (right - left).
  constexpr int Width() const { return right - left; }
  /// Height of a window rectangle (bottom - top).
  constexpr int Height() const { return bottom - top; }
};

}  // namespace trufflo
