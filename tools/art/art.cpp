#include "tools/art/art.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "tools/art/pictures.h"
#include "tools/png/png_writer.h"
#include "tools/art/stroke_font.h"

namespace trufflo::art {
namespace {

constexpr std::uint32_t kSampleRate = 22050;

const char* lookName(int i) {
  static const char* names[] = {"normal", "hover", "pressed", "disabled"};
  return names[i];
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  f.close();
  if (!f) throw std::runtime_error("cannot write " + path.string());
}

// The icon drawn on white, for toolkits that take plain pictures.
Image onWhite(const Canvas& icon) {
  Canvas c(icon.width(), icon.height(), hex(0xffffff));
  c.draw(icon, 0, 0);
  return c.toImage();
}

void writePreview(const std::filesystem::path& path, const Canvas& c, int zoom = 1) {
  const Image img = c.toImage();
  Image big;
  big.width = img.width * zoom;
  big.height = img.height * zoom;
  big.rgba.resize(static_cast<std::size_t>(big.width) * big.height * 4);
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x) std::copy_n(img.px(x / zoom, y / zoom), 4, big.px(x, y));
  std::string error;
  if (!WritePng(path.string(), big.width, big.height, big.rgba, &error)) throw std::runtime_error(error);
}

// The marker as the display panel draws it: white pixels left out.
void drawKeyed(Canvas& dst, const Canvas& src, int x, int y) {
  const Image img = src.toImage();
  for (int j = 0; j < src.height(); ++j)
    for (int i = 0; i < src.width(); ++i) {
      const std::uint8_t* p = img.px(i, j);
      if (p[0] == 255 && p[1] == 255 && p[2] == 255) continue;
      dst.set(x + i, y + j, src.colour(i, j));
    }
}

// Stand-in for the window's status texts (white, about 10 points), so that
// the preview shows how readable they are on the skin.
void statusText(Canvas& c, const char* text, int left, int top) {
  const TextStyle st{9.4, 1.25, 0.9};
  c.fill(textMask(c.width(), c.height(), text, left, top + 2, st), hex(0xffffff));
}

struct WindowLook {
  ButtonLook autoPlay, showHint, playHint, collapse;
  bool running;
  bool expanded;
};

Canvas windowView(const Canvas& skin, const WindowLook& look) {
  Canvas c = skin;
  const auto& sets = buttonSets();
  c.draw(drawButton(skin, sets[look.running ? 1 : 0], look.autoPlay), 114, 233);
  c.draw(drawButton(skin, sets[2], look.showHint), 2, 233);
  c.draw(drawButton(skin, sets[3], look.playHint), 2, 269);
  c.draw(drawButton(skin, sets[look.expanded ? 4 : 5], look.collapse), 114, 269);
  const int w = kSkinWidth;
  const int h = kSkinHeight;
  statusText(c, look.running ? "Playing..." : "Monitoring game...", 9, h - 19);
  statusText(c, "00:12:34", w - 59, h - 19);
  statusText(c, "Spins: 12", w - 218, h - 135);
  statusText(c, "Best: 350", w - 115, h - 135);
  statusText(c, "Tokens: 125", w - 218, h - 119);
  if (look.expanded) drawKeyed(c, drawMarker(), 8 + 60 - 12, 11 + 61 - 12);
  if (look.expanded) return c;
  return c.crop(0, kCollapsedTop, kSkinWidth, kSkinHeight - kCollapsedTop);
}

Canvas buttonSheet(const Canvas& skin) {
  const int cellW = kButtonWidth + 10;
  const int cellH = kButtonHeight + 18;
  const auto& sets = buttonSets();
  Canvas c(4 * cellW + 10, static_cast<int>(sets.size()) * cellH + 24, hex(0x1f252c));
  const TextStyle label{7, 1.1, 1.0};
  for (int col = 0; col < 4; ++col)
    c.fill(textMask(c.width(), c.height(), lookName(col), 10 + col * cellW, 6, label), hex(0xb8c4d0));
  for (std::size_t row = 0; row < sets.size(); ++row) {
    for (int col = 0; col < 4; ++col) {
      const int x = 10 + col * cellW;
      const int y = 20 + static_cast<int>(row) * cellH;
      c.draw(drawButton(skin, sets[row], static_cast<ButtonLook>(col)), x, y);
      const std::string id = std::to_string(sets[row].ids[static_cast<std::size_t>(col)]);
      c.fill(textMask(c.width(), c.height(), id, x + 2, y + kButtonHeight + 3, label), hex(0x8c98a4));
    }
  }
  return c;
}

// Enlarged copy (nearest neighbour) of a picture, alpha kept.
Canvas enlarged(const Canvas& p, int zoom) {
  Canvas big(p.width() * zoom, p.height() * zoom, Rgb{}, 0.0);
  for (int j = 0; j < big.height(); ++j)
    for (int k = 0; k < big.width(); ++k) big.set(k, j, p.colour(k / zoom, j / zoom), p.alpha(k / zoom, j / zoom));
  return big;
}

// Marker and icons, each enlarged to about 128 pixels and at actual size,
// on white (left half) and on the skin's dark grey (right half).
Canvas iconSheet() {
  const std::vector<Canvas> pics = {drawMarker(), drawProgramIcon(32), drawProgramIcon(16), drawPlayIcon(16),
                                    drawPlayIcon(32), drawFolderIcon(16), drawFolderIcon(32)};
  const int cellW = 128 + 8 + 32 + 16;
  int height = 8;
  for (const Canvas& p : pics) height += (128 / p.width()) * p.height() + 8;
  Canvas c(2 * cellW, height, hex(0xffffff));
  c.fill(Mask::of(c.width(), c.height(), roundRect(cellW, 0, c.width(), c.height(), 0)), hex(0x1c2229));
  int y = 8;
  for (std::size_t i = 0; i < pics.size(); ++i) {
    const Canvas& p = pics[i];
    const Canvas big = enlarged(p, 128 / p.width());
    for (int half = 0; half < 2; ++half) {
      const int x0 = 8 + half * cellW;
      if (i == 0) {
        drawKeyed(c, big, x0, y);
        drawKeyed(c, p, x0 + big.width() + 8, y);
      } else {
        c.draw(big, x0, y);
        c.draw(p, x0 + big.width() + 8, y);
      }
    }
    y += big.height() + 8;
  }
  return c;
}

}  // namespace

std::vector<OutputFile> makeResources() {
  std::vector<OutputFile> out;
  const Canvas skin = drawSkin();
  out.push_back({"156.bmp", encodeBmp24(skin.toImage())});
  for (const ButtonSet& set : buttonSets())
    for (int look = 0; look < 4; ++look)
      out.push_back({std::to_string(set.ids[static_cast<std::size_t>(look)]) + ".bmp",
                     encodeBmp24(drawButton(skin, set, static_cast<ButtonLook>(look)).toImage())});
  out.push_back({"158.bmp", encodeBmp24(drawMarker().toImage())});

  struct IconDef {
    int id;
    Canvas (*draw)(int);
    int bmpSize;
  };
  const IconDef icons[] = {{128, drawProgramIcon, 32}, {133, drawPlayIcon, 16}, {134, drawFolderIcon, 16}};
  for (const IconDef& icon : icons) {
    out.push_back({std::to_string(icon.id) + ".ico", encodeIco({icon.draw(16).toImage(), icon.draw(32).toImage()})});
    out.push_back({std::to_string(icon.id) + ".bmp", encodeBmp24(onWhite(icon.draw(icon.bmpSize)))});
  }
  out.push_back({"Zembrik.wav", encodeWav16(makeChime(kSampleRate), kSampleRate)});
  std::sort(out.begin(), out.end(), [](const OutputFile& a, const OutputFile& b) { return a.name < b.name; });
  return out;
}

void writeResources(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  for (const OutputFile& f : makeResources()) writeFile(dir / f.name, f.bytes);
}

void writeThemeIcons(const std::filesystem::path& dir) {
  for (const int size : kThemeIconSizes) {
    const std::string side = std::to_string(size);
    const std::filesystem::path folder = dir / (side + "x" + side) / "apps";
    std::filesystem::create_directories(folder);
    writePreview(folder / "trufflo.png", drawProgramIcon(size));
  }
}

void writePreviews(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const Canvas skin = drawSkin();
  using L = ButtonLook;
  const Canvas expanded = windowView(skin, {L::Normal, L::Hover, L::Normal, L::Normal, false, true});
  const Canvas running = windowView(skin, {L::Hover, L::Disabled, L::Disabled, L::Normal, true, true});
  const Canvas collapsed = windowView(skin, {L::Normal, L::Disabled, L::Normal, L::Normal, false, false});
  writePreview(dir / "window_expanded.png", expanded);
  writePreview(dir / "window_expanded_x3.png", expanded, 3);
  writePreview(dir / "window_running.png", running);
  writePreview(dir / "window_collapsed.png", collapsed);
  writePreview(dir / "skin_bare.png", skin);
  writePreview(dir / "skin_bare_x3.png", skin, 3);
  writePreview(dir / "window_collapsed_x3.png", collapsed, 3);

  Canvas views(3 * kSkinWidth + 40, kSkinHeight + 20, hex(0x3a3f45));
  views.draw(expanded, 10, 10);
  views.draw(running, kSkinWidth + 20, 10);
  views.draw(collapsed, 2 * kSkinWidth + 30, 10);
  writePreview(dir / "window_views.png", views);
  writePreview(dir / "window_views_x2.png", views, 2);

  const Canvas sheet = buttonSheet(skin);
  writePreview(dir / "buttons.png", sheet);
  writePreview(dir / "buttons_x3.png", sheet, 3);
  writePreview(dir / "icons.png", iconSheet());

  // Close-up of one button in its four looks, for checking the lettering.
  Canvas close(kButtonWidth, 4 * kButtonHeight, hex(0x000000));
  for (int look = 0; look < 4; ++look)
    close.draw(drawButton(skin, buttonSets()[2], static_cast<ButtonLook>(look)), 0, look * kButtonHeight);
  writePreview(dir / "button_closeup_x6.png", close, 6);
}

}  // namespace trufflo::art
