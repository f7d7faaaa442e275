#pragma once
// The program's own pictures and sound, drawn from code: the main window's
// skin, its button pictures, the hint marker, the icons and the start-up
// chime. Each function returns the same result on every call.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/raster.h"

namespace trufflo::art {

inline constexpr int kSkinWidth = 227;
inline constexpr int kSkinHeight = 328;
inline constexpr int kButtonWidth = 111;
inline constexpr int kButtonHeight = 34;
/// First skin row shown while the window is collapsed.
inline constexpr int kCollapsedTop = 232;

enum class ButtonLook { Normal, Hover, Pressed, Disabled };

/// One set of button pictures: its caption, where the button sits on the
/// skin, and the picture numbers for normal, hover, pressed and disabled.
struct ButtonSet {
  std::string caption;
  int x = 0;
  int y = 0;
  std::array<int, 4> ids{};
};

/// The six picture sets of the four buttons.
const std::vector<ButtonSet>& buttonSets();

/// Skin 156: the main window's whole client area, without the buttons.
Canvas drawSkin();
/// One button picture, drawn over the part of `skin` it covers so that its
/// rounded edges blend with the panel behind.
Canvas drawButton(const Canvas& skin, const ButtonSet& set, ButtonLook look);
/// Marker 158: a red gem on pure white, 23 x 23; white is transparent, so no
/// pixel of the gem is pure white and its edge is not blended towards white.
Canvas drawMarker();

/// Program icon 128 at size x size pixels, transparent background.
Canvas drawProgramIcon(int size);
/// Icon 133: a red play triangle.
Canvas drawPlayIcon(int size);
/// Icon 134: an open folder.
Canvas drawFolderIcon(int size);

/// The start-up chime as 16-bit mono samples at the given rate.
std::vector<std::int16_t> makeChime(std::uint32_t sampleRate);

/// Red brilliant-cut gem centred at (cx, cy) with girdle radius r, drawn
/// onto c. Returns the gem's coverage mask.
Mask drawGem(Canvas& c, double cx, double cy, double r);

}  // namespace trufflo::art
