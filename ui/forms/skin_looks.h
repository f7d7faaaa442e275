#pragma once
// The skinned main window's looks that every frontend draws alike: the
// picture sets of the four buttons, which picture a button shows, and where
// the five status texts lie on the skin.
#include <array>

#include "platform/geometry.h"

namespace trufflo {

/// Pictures of a button: normal, hover, pressed, disabled.
struct ButtonPictures {
  int normal, hover, pressed, disabled;
  friend bool operator==(const ButtonPictures&, const ButtonPictures&) = default;
};
inline constexpr ButtonPictures kAutoPlayLook{150, 151, 152, 164};
inline constexpr ButtonPictures kStopLook{153, 154, 155, 159};
inline constexpr ButtonPictures kShowHintLook{147, 148, 149, 163};
inline constexpr ButtonPictures kPlayHintLook{144, 145, 146, 162};
inline constexpr ButtonPictures kCollapseLook{138, 139, 140, 160};
inline constexpr ButtonPictures kExpandLook{141, 142, 143, 161};

/// The picture a button shows; first match wins: pressed, lit (the pointer
/// over it, or the default button before the pointer came), disabled, normal.
constexpr int ShownPicture(const ButtonPictures& p, bool pressed, bool lit, bool enabled) {
  if (pressed) return p.pressed;
  if (lit) return p.hover;
  if (!enabled) return p.disabled;
  return p.normal;
}

/// The status texts' rectangles (right and bottom exclusive) for a client
/// area of width x height: fields 0 and 1 in the dark bar at the bottom of
/// the skin, 2 to 4 in the STATS strip.
constexpr std::array<Rect, 5> StatusRects(int w, int h) {
  return {Rect{9, h - 19, w - 75, h - 2}, Rect{w - 59, h - 19, w, h - 4}, Rect{w - 218, h - 135, w - 116, h - 120},
          Rect{w - 115, h - 135, w - 5, h - 122}, Rect{w - 218, h - 119, w - 5, h - 104}};
}

/// Above 96 dots per inch the main window grows from the skin's size: 3 %
/// wider, and taller by a factor that rises with the resolution; the display
/// panel then takes a fixed place (client pixels, right and bottom exclusive).
constexpr bool NeedsRescale(int dpi) { return dpi > 96; }
constexpr double RescaleHeightFactor(int dpi) { return dpi <= 120 ? 1.18 : (dpi <= 144 ? 1.21 : 1.39); }
/// The window's outer width and height after the rescale, for a skin of
/// skinWidth x skinHeight pixels.
constexpr int RescaledWindowWidth(int skinWidth) { return static_cast<int>(skinWidth * 1.03); }
constexpr int RescaledWindowHeight(int skinHeight, int dpi) {
  return static_cast<int>(skinHeight * RescaleHeightFactor(dpi));
}
inline constexpr Rect kRescaledPanelRect{8, 11, 8 + 220, 11 + 180};

/// The hidden label's place on a client area of width x height (x, y, width, height).
constexpr Rect HiddenLabelRect(int w, int h) { return Rect{w - 75, h - 17, w - 75 + 71, h - 17 + 14}; }

/// The status text font: Arial 10 points at a fixed 96 pixels per inch,
/// whatever the screen says (a character height of 13 pixels).
inline constexpr const char* kStatusFontFace = "Arial";
inline constexpr int kStatusFontPoints = 10;
constexpr int StatusFontPixels(int points) { return (points * 96 + 36) / 72; }

}  // namespace trufflo
