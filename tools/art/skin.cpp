// Skin 156 and the button pictures that sit on it.
#include <algorithm>
#include <cmath>

#include "tools/art/pictures.h"
#include "tools/art/stroke_font.h"

namespace trufflo::art {
namespace {

// Layout of the main window's client area, in skin pixels.
constexpr double kScreenX0 = 7, kScreenY0 = 14, kScreenX1 = 221, kScreenY1 = 187;  // display surface
constexpr int kStatsTop = 191;        // STATS strip frame
constexpr int kStatsBottom = 230;
constexpr int kStatusTop = 306;       // status bar frame
constexpr int kStatusDivider = 160;   // between the status line and the elapsed time

// Palette.
const Rgb kHighlight = hex(0x3d4652);
const Rgb kEdgeDark = hex(0x07090b);
const Rgb kTitle = hex(0xb7e6b2);
const Rgb kTitleDim = hex(0x5aa85c);
const Rgb kLed = hex(0x66e85d);

Mask box(double x0, double y0, double x1, double y1, double r = 0.0) {
  return Mask::of(kSkinWidth, kSkinHeight, roundRect(x0, y0, x1, y1, r));
}

// Brushed dark metal: a vertical gradient with fine horizontal grain.
void housing(Canvas& c) {
  const Paint base = vstops({{0, hex(0x2b323b)}, {kCollapsedTop, hex(0x22282f)}, {kSkinHeight, hex(0x1a1f25)}});
  for (int y = 0; y < c.height(); ++y) {
    const double rowGrain = 0.010 * noise2(0, y, 11);
    for (int x = 0; x < c.width(); ++x) {
      const double grain = rowGrain + 0.005 * noise2(x / 3, y, 12);
      Rgb v = base(x + 0.5, y + 0.5);
      v = {v.r + grain, v.g + grain, v.b + grain};
      c.set(x, y, v);
    }
  }
}

// A recessed frame: dark edge at the top and left, light edge at the bottom
// and right, then the face inset by one pixel.
void inset(Canvas& c, double x0, double y0, double x1, double y1, double r, const Paint& face) {
  c.fill(box(x0, y0, x1, y1 + 1, r), kHighlight, 0.9);
  c.fill(box(x0, y0, x1 - 1, y1, r), kEdgeDark);
  c.fill(box(x0 + 1, y0 + 1, x1 - 1, y1, r - 1), face);
}

// Small engraved title: light lettering with a dark shadow below.
double title(Canvas& c, const char* text, double left, double top, double cap, Rgb colour) {
  const TextStyle st{cap, cap * 0.2, 1.3};
  const Mask m = textMask(c.width(), c.height(), text, left, top, st);
  c.fill(m.shifted(0, 1), hex(0x000000), 0.75);
  c.fill(m, colour);
  return textWidth(text, st);
}

void displayFrame(Canvas& c) {
  // Status light and title in the top bar.
  const Mask led = Mask::of(kSkinWidth, kSkinHeight, ellipse(8.5, 6.0, 2.4, 2.4));
  c.fill(led.blurred(1.6), kLed, 0.55);
  c.fill(Mask::of(kSkinWidth, kSkinHeight, ellipse(8.5, 6.0, 2.9, 2.9)), kEdgeDark, 0.8);
  c.fill(led, vgrad(3.6, hex(0xc8ffc0), 8.4, hex(0x2fa82a)));
  const double w = title(c, "DISPLAY", 15, 2, 8, kTitle);
  // Engraved groove running on to the right edge.
  const double g0 = 15 + w + 6;
  c.fill(box(g0, 5, 219, 6), kEdgeDark, 0.9);
  c.fill(box(g0, 6, 219, 7), kHighlight, 0.7);

  // Bezel and screen.
  inset(c, 4, 11, 224, 189, 5, vgrad(12, hex(0x1c2128), 189, hex(0x13171c)));
  const Mask screen = box(kScreenX0, kScreenY0, kScreenX1, kScreenY1, 2);
  c.fill(box(kScreenX0 - 1, kScreenY0 - 1, kScreenX1 + 1, kScreenY1 + 1, 3), hex(0x020304));
  const double cx = (kScreenX0 + kScreenX1) / 2;
  const double cy = (kScreenY0 + kScreenY1) / 2;
  const Paint face = [cx, cy](double x, double y) {
    const double dx = (x - cx) / 120.0;
    const double dy = (y - cy) / 100.0;
    const double lift = std::max(0.0, 1.0 - (dx * dx + dy * dy));
    Rgb v = mix(hex(0x0c1218), hex(0x06090c), (y - kScreenY0) / (kScreenY1 - kScreenY0));
    return mix(v, hex(0x14202a), 0.45 * lift * lift);
  };
  c.fill(screen, face);
  // Inner shadow along the top and left edges, a faint glass sheen.
  c.fill(screen.minus(screen.shifted(1, 2)).blurred(1.3).times(screen), hex(0x000000), 0.8);
  const Mask sheen = Mask::of(kSkinWidth, kSkinHeight,
                              polygon({{kScreenX0, kScreenY0}, {150, kScreenY0}, {70, kScreenY1}, {kScreenX0, kScreenY1}}));
  c.fill(sheen.times(screen), vgrad(kScreenY0, hex(0xffffff), kScreenY1, hex(0x9fb4c8)), 0.022);
  c.fill(box(kScreenX0 + 2, kScreenY1 - 1, kScreenX1 - 2, kScreenY1), hex(0x2a3642), 0.5);
}

void statsStrip(Canvas& c) {
  inset(c, 4, kStatsTop, 224, kStatsBottom, 4, vgrad(kStatsTop, hex(0x0b0f13), kStatsBottom, hex(0x0e1318)));
  const Mask face = box(5, kStatsTop + 1, 223, kStatsBottom, 3);
  c.fill(face.minus(face.shifted(1, 2)).blurred(1.0).times(face), hex(0x000000), 0.7);
  const TextStyle st{7, 1.4, 1.3};
  const double w = textWidth("STATS", st);
  title(c, "STATS", std::floor(219 - w), 219, 7, kTitleDim);
}

void buttonPanel(Canvas& c) {
  // The collapsed window starts at kCollapsedTop: a lit edge there reads as
  // the top of the window when collapsed and as a separator when expanded.
  c.fill(box(1, kCollapsedTop - 1, kSkinWidth - 1, kCollapsedTop), kEdgeDark, 0.9);
  c.fill(box(1, kCollapsedTop, kSkinWidth - 1, kCollapsedTop + 1), kHighlight);
  for (const ButtonSet& b : buttonSets()) {
    const double x = b.x;
    const double y = b.y;
    c.fill(box(x + 0.5, y + 1.5, x + 110.5, y + 34.5, 7), kHighlight, 0.35);
    c.fill(box(x + 0.5, y + 0.5, x + 110.5, y + 33.5, 7), hex(0x0a0d10), 0.9);
  }
}

void statusBar(Canvas& c) {
  inset(c, 2, kStatusTop, 225, kSkinHeight - 2, 3, vgrad(kStatusTop, hex(0x07090b), kSkinHeight, hex(0x0b0e12)));
  const Mask face = box(3, kStatusTop + 1, 224, kSkinHeight - 2, 2);
  c.fill(face.minus(face.shifted(1, 2)).blurred(1.0).times(face), hex(0x000000), 0.7);
  c.fill(box(kStatusDivider, kStatusTop + 3, kStatusDivider + 1, kSkinHeight - 5), hex(0x000000), 0.9);
  c.fill(box(kStatusDivider + 1, kStatusTop + 3, kStatusDivider + 2, kSkinHeight - 5), hex(0x232a32));
}

void outerEdge(Canvas& c) {
  c.fill(box(0, 0, kSkinWidth, 1), kHighlight);
  c.fill(box(0, 0, 1, kSkinHeight), kHighlight);
  c.fill(box(0, kSkinHeight - 1, kSkinWidth, kSkinHeight), kEdgeDark);
  c.fill(box(kSkinWidth - 1, 0, kSkinWidth, kSkinHeight), kEdgeDark);
}

struct ButtonColours {
  Rgb border;
  std::vector<std::pair<double, Rgb>> body;  // gradient stops, y in button pixels
  double gloss;                              // opacity of the upper sheen
  Rgb caption;
  double emboss;                             // opacity of the light line under the caption
};

ButtonColours coloursFor(ButtonLook look) {
  switch (look) {
    case ButtonLook::Normal:
      return {hex(0x163f12),
              {{2.5, hex(0x9fee7f)}, {16.5, hex(0x5cc945)}, {17.5, hex(0x4ab737)}, {31.5, hex(0x3a9a2c)}},
              0.38, hex(0x061106), 0.30};
    case ButtonLook::Hover:
      return {hex(0x1d4c16),
              {{2.5, hex(0xbcff9c)}, {16.5, hex(0x76df5a)}, {17.5, hex(0x62cf48)}, {31.5, hex(0x4bb239)}},
              0.40, hex(0xfffff0), 0.0};
    case ButtonLook::Pressed:
      return {hex(0x0f330c),
              {{2.5, hex(0x2a7a21)}, {17.0, hex(0x3a952c)}, {31.5, hex(0x4fae3c)}},
              0.0, hex(0x061106), 0.18};
    case ButtonLook::Disabled:
      break;
  }
  return {hex(0x50565d),
          {{2.5, hex(0xd3d7db)}, {16.5, hex(0xb3b8bd)}, {17.5, hex(0xa5aaaf)}, {31.5, hex(0x90959b)}},
          0.30, hex(0x6f757c), 0.45};
}

}  // namespace

const std::vector<ButtonSet>& buttonSets() {
  static const std::vector<ButtonSet> sets = {
      {"AUTOPLAY", 114, 233, {150, 151, 152, 164}},  {"STOP", 114, 233, {153, 154, 155, 159}},
      {"SHOW HINT", 2, 233, {147, 148, 149, 163}},   {"PLAY HINT", 2, 269, {144, 145, 146, 162}},
      {"COLLAPSE", 114, 269, {138, 139, 140, 160}},  {"EXPAND", 114, 269, {141, 142, 143, 161}},
  };
  return sets;
}

Canvas drawSkin() {
  Canvas c(kSkinWidth, kSkinHeight, hex(0x000000));
  housing(c);
  displayFrame(c);
  statsStrip(c);
  buttonPanel(c);
  statusBar(c);
  outerEdge(c);
  return c;
}

Canvas drawButton(const Canvas& skin, const ButtonSet& set, ButtonLook look) {
  constexpr int w = kButtonWidth;
  constexpr int h = kButtonHeight;
  Canvas c = skin.crop(set.x, set.y, w, h);
  const ButtonColours col = coloursFor(look);
  const bool pressed = look == ButtonLook::Pressed;

  const Mask outer = Mask::of(w, h, roundRect(1.5, 1.5, 109.5, 32.5, 6));
  const Mask body = Mask::of(w, h, roundRect(2.5, 2.5, 108.5, 31.5, 5));
  if (!pressed) c.fill(outer.shifted(0, 1).blurred(0.8), hex(0x000000), 0.45);
  c.fill(outer, col.border);
  c.fill(body, vstops(col.body));
  if (col.gloss > 0.0) {
    // Sheen on the upper half, strongest at the top edge.
    const Mask gloss = Mask::of(w, h, roundRect(4, 3.5, 107, 16.5, 4));
    const Paint bodyPaint = vstops(col.body);
    const double strength = col.gloss;
    c.fill(gloss, [&bodyPaint, strength](double x, double y) {
      const double t = std::clamp((y - 3.5) / 13.0, 0.0, 1.0);
      return mix(bodyPaint(x, y), hex(0xffffff), strength * (1.0 - 0.75 * t));
    });
    c.fill(body.minus(body.shifted(0, 1)), hex(0xffffff), 0.45);
  } else {
    c.fill(body.minus(body.shifted(1, 2)).blurred(1.2).times(body), hex(0x000000), 0.55);
  }

  const TextStyle st{11, 2.2, 1.1};
  const double tw = textWidth(set.caption, st);
  const double left = std::floor((w - tw) / 2 + 0.5) + (pressed ? 1 : 0);
  const double top = 11 + (pressed ? 1 : 0);
  const Mask text = textMask(w, h, set.caption, left, top, st);
  if (col.emboss > 0.0) c.fill(text.shifted(0, 1).minus(text), hex(0xffffff), col.emboss);
  if (look == ButtonLook::Hover) {
    c.fill(text.blurred(2.4).scaledBy(1.8).times(body), hex(0xf6ffc8), 0.9);
    c.fill(text.blurred(0.6).scaledBy(2.2), hex(0x1f5f17), 0.8);
  }
  c.fill(text, col.caption);
  return c;
}

}  // namespace trufflo::art
