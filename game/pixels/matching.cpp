#include "game/pixels/matching.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "game/pixels/cx_image.h"
#include "game/pixels/template_search.h"
#include "game/pixels/templates.h"
#include "platform/platform.h"

namespace trufflo {

namespace {

// ---- Process-wide state ------------------------------------------------------

struct PixelState {
  int matchTolerance = 0;
  /// The capture as the screen shows it, and in page pixels (null at 1:1,
  /// where the capture is the page).
  BitmapPtr screenSnapshot;
  BitmapPtr pageSnapshot;
  PageScale scale;
};

void ResamplePageSnapshot(PixelState& state) {
  BitmapPtr previous = std::move(state.pageSnapshot);
  if (state.screenSnapshot && !state.scale.IsOne())
    state.pageSnapshot = SampleToPage(*state.screenSnapshot, state.scale, std::move(previous));
}

PixelState& State() {
  static PixelState state;
  return state;
}

// ---- Read-only access to a bitmap's pixels -------------------------------------

// Bitmaps already hold their pixels the way the image buffer does (rows
// bottom-up, padded to 4 bytes, blue-green-red), so read-only searches read
// them in place instead of copying each picture first.
struct PixelView {
  const std::uint8_t* bits = nullptr;  // stored row 0 (the bottom row)
  std::size_t stride = 0;
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  const Bgra* palette = nullptr;

  bool TrueColour() const { return bitsPerPixel == 24; }
  // Row y counted from the top.
  const std::uint8_t* Top(int y) const { return bits + static_cast<std::size_t>(height - 1 - y) * stride; }
  // Colour of pixel (x, y), y from the top: the stored bytes or the palette entry.
  Bgra At(int x, int y) const {
    const std::uint8_t* row = Top(y);
    switch (bitsPerPixel) {
      case 24: {
        const std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
        return Bgra{p[0], p[1], p[2], 0};
      }
      case 8: return palette[row[x]];
      case 4: return palette[(x & 1) == 0 ? (row[x >> 1] >> 4) : (row[x >> 1] & 0x0F)];
      default: return palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
    }
  }
};

bool MakeView(const Bitmap* b, PixelView& v) {
  if (b == nullptr || !IsWellFormedBitmap(*b)) return false;
  v.bits = b->Bits().data();
  v.stride = b->Stride();
  v.width = b->Width();
  v.height = b->Height();
  v.bitsPerPixel = b->BitsPerPixel();
  v.palette = b->Palette().data();
  return true;
}

bool SameRgb(Bgra a, Bgra b) { return a.blue == b.blue && a.green == b.green && a.red == b.red; }

// ---- Template search -------------------------------------------------------------

// Search where either picture has a palette: colours looked up and compared
// exactly, whatever the tolerance.
bool SearchPalette(const PixelView& img, const PixelView& tpl, Point& at) {
  const int lastX = img.width - tpl.width;
  const int lastY = img.height - tpl.height;
  for (int y = 0; y <= lastY; ++y) {
    for (int x = 0; x <= lastX; ++x) {
      bool all = true;
      for (int ty = 0; ty < tpl.height && all; ++ty) {
        for (int tx = 0; tx < tpl.width; ++tx) {
          if (!SameRgb(img.At(x + tx, y + ty), tpl.At(tx, ty))) {
            all = false;
            break;
          }
        }
      }
      if (all) {
        at = Point{x, y};
        return true;
      }
    }
  }
  return false;
}

// The search shared by FindTemplate (maxBad 0) and FindTemplateLoose.
bool Search(const Bitmap* image, const Bitmap* templ, int tolerance, int maxBad, Point& out) {
  PixelView img;
  PixelView tpl;
  if (!MakeView(image, img) || !MakeView(templ, tpl)) return false;
  if (tpl.width > img.width || tpl.height > img.height) return false;
  Point at;
  bool found = false;
  if (img.TrueColour() && tpl.TrueColour()) {
    if (tolerance >= 0) {
      found = FindTrueColour(TrueColourRows{img.bits, img.stride, img.width, img.height},
                             TrueColourRows{tpl.bits, tpl.stride, tpl.width, tpl.height}, tolerance, maxBad, at);
    } else {
      // No pixel is within a negative tolerance: only a template that may
      // miss every pixel matches, at the first position.
      found = maxBad >= static_cast<std::int64_t>(tpl.width) * tpl.height;
      at = Point{0, 0};
    }
  } else {
    found = SearchPalette(img, tpl, at);
  }
  if (!found) return false;
  out = Point{at.x + tpl.width / 2, at.y + tpl.height / 2};
  return true;
}

// ---- Drawing ---------------------------------------------------------------------

// Index of the first palette entry nearest to `c` (sum of squared differences).
int NearestIndex(const std::vector<Bgra>& palette, int entries, Bgra c) {
  int best = std::numeric_limits<int>::max();
  int bestIndex = 0;
  for (int i = 0; i < entries; ++i) {
    const Bgra& e = palette[static_cast<std::size_t>(i)];
    const int d = (e.blue - c.blue) * (e.blue - c.blue) + (e.green - c.green) * (e.green - c.green) +
                  (e.red - c.red) * (e.red - c.red);
    if (d < best) {
      best = d;
      bestIndex = i;
    }
  }
  return bestIndex;
}

// Sets pixel (x, y), y from the top, inside the picture, to a colour (24
// bits) or a palette index.
void PutPixel(Bitmap& b, int x, int y, Bgra colour, int index) {
  std::uint8_t* row = b.TopRow(y);
  switch (b.BitsPerPixel()) {
    case 24: {
      std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
      p[0] = colour.blue;
      p[1] = colour.green;
      p[2] = colour.red;
      break;
    }
    case 8: row[x] = static_cast<std::uint8_t>(index); break;
    case 4: {
      std::uint8_t& v = row[x >> 1];
      v = (x & 1) == 0 ? static_cast<std::uint8_t>((v & 0x0F) | ((index & 0x0F) << 4))
                       : static_cast<std::uint8_t>((v & 0xF0) | (index & 0x0F));
      break;
    }
    default: {
      std::uint8_t& v = row[x >> 3];
      const int mask = 0x80 >> (x & 7);
      v = static_cast<std::uint8_t>((index & 1) != 0 ? (v | mask) : (v & ~mask));
      break;
    }
  }
}

// Palette index of pixel (x, y), y from the top, of a palette picture.
int IndexAt(const Bitmap& b, int x, int y) {
  const std::uint8_t* row = b.TopRow(y);
  switch (b.BitsPerPixel()) {
    case 8: return row[x];
    case 4: return (x & 1) == 0 ? (row[x >> 1] >> 4) : (row[x >> 1] & 0x0F);
    default: return (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
}

// Whether an inclusive range of 64-bit coordinates fits the int range.
bool FitsInt(std::int64_t v) {
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

}  // namespace

// ---- Process-wide state ---------------------------------------------------------------

int MatchTolerance() { return State().matchTolerance; }
void SetMatchTolerance(int tolerance) { State().matchTolerance = tolerance; }

const Bitmap* FrameSnapshot() {
  const PixelState& state = State();
  return state.scale.IsOne() ? state.screenSnapshot.get() : state.pageSnapshot.get();
}
const Bitmap* ScreenSnapshot() { return State().screenSnapshot.get(); }
void SetFrameSnapshot(BitmapPtr snapshot) {
  PixelState& state = State();
  state.screenSnapshot = std::move(snapshot);
  ResamplePageSnapshot(state);
}
void ReleaseFrameSnapshot() {
  State().screenSnapshot.reset();
  State().pageSnapshot.reset();
}
const PageScale& SnapshotScale() { return State().scale; }
void SetSnapshotScale(const PageScale& scale) {
  PixelState& state = State();
  if (state.scale == scale) return;
  state.scale = scale;
  ResamplePageSnapshot(state);
}

// ---- Capture and drawing ------------------------------------------------------------

PictureSize BitmapSize(const Bitmap* bitmap) {
  if (bitmap == nullptr) return PictureSize{};
  return PictureSize{bitmap->Width(), bitmap->Height()};
}

void DrawFrameOnBitmap(Bitmap* bitmap, int left, int top, int right, int bottom) {
  if (bitmap == nullptr || !IsWellFormedBitmap(*bitmap)) return;
  const Bgra pen = ToBgra(kRegionPenColour);
  const int index = bitmap->BitsPerPixel() == 24 ? 0 : NearestIndex(bitmap->Palette(), bitmap->PaletteSize(), pen);
  const int l = std::min(left, right);
  const int r = std::max(left, right);
  const int t = std::min(top, bottom);
  const int b = std::max(top, bottom);
  const int w = bitmap->Width();
  const int h = bitmap->Height();
  // The outline's columns and rows, clipped to the picture.
  const int x0 = std::max(l, 0);
  const int x1 = std::min(r, w - 1);
  const int y0 = std::max(t, 0);
  const int y1 = std::min(b, h - 1);
  if (x0 > x1 || y0 > y1) return;
  for (const int y : {t, b}) {
    if (y < 0 || y >= h) continue;
    for (int x = x0; x <= x1; ++x) PutPixel(*bitmap, x, y, pen, index);
  }
  for (const int x : {l, r}) {
    if (x < 0 || x >= w) continue;
    for (int y = y0; y <= y1; ++y) PutPixel(*bitmap, x, y, pen, index);
  }
}

BitmapPtr CropBitmap(const Bitmap* source, int left, int top, int right, int bottom) {
  if (source == nullptr || !IsWellFormedBitmap(*source)) return nullptr;
  const std::int64_t w = static_cast<std::int64_t>(right) - left + 1;
  const std::int64_t h = static_cast<std::int64_t>(bottom) - top + 1;
  if (w < 1 || h < 1 || !FitsInt(w) || !FitsInt(h)) return nullptr;
  BitmapPtr out = Bitmap::Create(static_cast<int>(w), static_cast<int>(h), source->BitsPerPixel());
  if (!out) return nullptr;
  out->Palette() = source->Palette();
  out->Palette().resize(static_cast<std::size_t>(out->PaletteSize()));

  // The part of the rectangle that lies inside the source.
  const int x0 = std::max(left, 0);
  const int x1 = std::min(right, source->Width() - 1);
  const int y0 = std::max(top, 0);
  const int y1 = std::min(bottom, source->Height() - 1);
  if (x0 > x1 || y0 > y1) return out;
  const int bpp = source->BitsPerPixel();
  for (int y = y0; y <= y1; ++y) {
    const std::uint8_t* src = source->TopRow(y);
    std::uint8_t* dst = out->TopRow(y - top);
    if (bpp == 24 || bpp == 8) {
      const std::size_t bytes = static_cast<std::size_t>(bpp / 8);
      std::memcpy(dst + static_cast<std::size_t>(x0 - left) * bytes, src + static_cast<std::size_t>(x0) * bytes,
                  static_cast<std::size_t>(x1 - x0 + 1) * bytes);
    } else {
      for (int x = x0; x <= x1; ++x) PutPixel(*out, x - left, y - top, Bgra{}, IndexAt(*source, x, y));
    }
  }
  return out;
}

BitmapPtr CaptureWindowRegion(Platform& platform, WindowId window, int left, int top, int right, int bottom) {
  if (right < left || bottom < top) return nullptr;
  WindowSystem& windows = platform.GetWindows();
  std::int64_t dx = 0;
  std::int64_t dy = 0;
  if (window != windows.DesktopWindow()) {
    // The screen shows the window at its outer rectangle; window
    // coordinates are relative to that rectangle's top-left corner.
    Rect outer;
    if (!windows.OuterRect(window, outer)) return nullptr;
    dx = outer.left;
    dy = outer.top;
  }
  const std::int64_t l = left + dx;
  const std::int64_t t = top + dy;
  const std::int64_t r = right + dx;
  const std::int64_t b = bottom + dy;
  if (!FitsInt(l) || !FitsInt(t) || !FitsInt(r) || !FitsInt(b)) return nullptr;
  BitmapPtr shot = platform.GetScreen().CaptureScreen(
      Rect{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)});
  if (shot && !IsWellFormedBitmap(*shot)) return nullptr;
  return shot;
}

BitmapPtr Capture(Platform& platform, WindowId window, int left, int top, int right, int bottom) {
  if (window == platform.GetWindows().DesktopWindow()) {
    return CaptureWindowRegion(platform, window, left, top, right, bottom);
  }
  return CropBitmap(FrameSnapshot(), left, top, right, bottom);
}

bool CaptureFrameSnapshot(Platform& platform, WindowId window) {
  WindowSystem& windows = platform.GetWindows();
  Rect outer;
  const bool known = windows.OuterRect(window, outer);
  // The page picture stays until the new capture is sampled into its
  // pixels: a located game is resampled at every look, at the same size.
  PixelState& state = State();
  state.screenSnapshot.reset();
  if (!known) {
    state.pageSnapshot.reset();
    return false;
  }
  // The outer rectangle's right and bottom edges are taken as inclusive.
  SetFrameSnapshot(
      CaptureWindowRegion(platform, windows.DesktopWindow(), outer.left, outer.top, outer.right, outer.bottom));
  return FrameSnapshot() != nullptr;
}

// ---- Matching on pictures -------------------------------------------------------------

bool FindTemplate(const Bitmap* image, const Bitmap* templ, Point& out) {
  return Search(image, templ, MatchTolerance(), 0, out);
}

bool FindTemplateLoose(const Bitmap* image, const Bitmap* templ, Point& out, int percent) {
  if (templ == nullptr) return false;
  const double pixels = static_cast<double>(templ->Width()) * static_cast<double>(templ->Height());
  const float allowed = static_cast<float>(std::max(percent, 0) / 100.0 * templ->Width() * templ->Height());
  // Beyond the pixel count the limit makes no difference, and only palette
  // templates (which allow no mismatch) can have more pixels than an int
  // holds; capping first keeps the conversion to int defined for any input.
  const double cap = std::min<double>(pixels, std::numeric_limits<int>::max());
  const int maxBad = allowed >= cap ? static_cast<int>(cap) : static_cast<int>(allowed);
  return Search(image, templ, MatchTolerance(), maxBad, out);
}

int CountColourPixels(const Bitmap* bitmap, Colour colour, int tolerance) {
  PixelView v;
  if (!MakeView(bitmap, v) || tolerance < 0) return 0;
  const ByteWindow wb = WindowFor(BlueOf(colour), tolerance);
  const ByteWindow wg = WindowFor(GreenOf(colour), tolerance);
  const ByteWindow wr = WindowFor(RedOf(colour), tolerance);
  // A 1- or 4-bit picture may hold more pixels than an int counts.
  std::int64_t count = 0;
  for (int y = 0; y < v.height; ++y) {
    if (v.TrueColour()) {
      const std::uint8_t* p = v.Top(y);
      for (int x = 0; x < v.width; ++x, p += 3) {
        count += InWindow(p[0], wb.low, wb.range) && InWindow(p[1], wg.low, wg.range) && InWindow(p[2], wr.low, wr.range);
      }
    } else {
      for (int x = 0; x < v.width; ++x) {
        const Bgra c = v.At(x, y);
        count += InWindow(c.blue, wb.low, wb.range) && InWindow(c.green, wg.low, wg.range) &&
                 InWindow(c.red, wr.low, wr.range);
      }
    }
  }
  return static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
}

bool FindColourPixel(const Bitmap* bitmap, Colour colour, Point& out, int x0, int y0, int x1, int y1, int mode,
                     int direction, bool inclusive) {
  PixelView v;
  if (!MakeView(bitmap, v)) return false;
  std::int64_t ex = x1;
  std::int64_t ey = y1;
  if (inclusive) {
    ++ex;
    ++ey;
  }
  // Clip to the picture. Negative starts are clipped to 0 as well, so that
  // nothing before the first column or row is read.
  const int sx = std::clamp(x0, 0, v.width);
  const int sy = std::clamp(y0, 0, v.height);
  const int endX = static_cast<int>(std::min<std::int64_t>(ex, v.width));
  const int endY = static_cast<int>(std::min<std::int64_t>(ey, v.height));
  if (sx == v.width || sy == v.height) return false;
  out = Point{-1, -1};

  const int tolerance = MatchTolerance();
  const Bgra want = ToBgra(colour);
  const bool trueColour = v.TrueColour();
  const ByteWindow wb = WindowFor(want.blue, std::max(tolerance, 0));
  const ByteWindow wg = WindowFor(want.green, std::max(tolerance, 0));
  const ByteWindow wr = WindowFor(want.red, std::max(tolerance, 0));
  auto matches = [&](int x, int y) {
    if (!trueColour) return SameRgb(v.At(x, y), want);
    if (tolerance < 0) return false;
    const std::uint8_t* p = v.Top(y) + static_cast<std::size_t>(x) * 3;
    return InWindow(p[0], wb.low, wb.range) && InWindow(p[1], wg.low, wg.range) && InWindow(p[2], wr.low, wr.range);
  };
  // The leftmost match of row y, or -1.
  auto leftmostIn = [&](int y) {
    for (int x = sx; x < endX; ++x) {
      if (matches(x, y)) return x;
    }
    return -1;
  };

  if (mode == 0 && (direction == 0 || direction == 1)) {
    for (int y = sy; y < endY; ++y) {
      for (int x = sx; x < endX; ++x) {
        if (!matches(x, y)) continue;
        const bool better = out.x == -1 || (direction == 0 ? x < out.x : x > out.x);
        if (better) out = Point{x, y};
      }
    }
  } else if (mode == 1 && direction == 0) {
    for (int y = sy; y < endY; ++y) {
      const int x = leftmostIn(y);
      if (x != -1) {
        out = Point{x, y};
        break;
      }
    }
  } else if (mode == 1 && direction == 1) {
    for (int y = endY - 1; y >= sy; --y) {
      const int x = leftmostIn(y);
      if (x != -1) {
        out = Point{x, y};
        break;
      }
    }
  }
  return out.x != -1;
}

bool ReduceToTwoColours(const Bitmap* bitmap, Colour foreground, Colour background, BitmapPtr& out, int tolerance) {
  CxImage image;
  std::int64_t counted = 0;
  if (image.LoadFromBitmap(bitmap) && tolerance >= 0) {
    const Bgra fg = ToBgra(foreground);
    const Bgra bg = ToBgra(background);
    const ByteWindow wb = WindowFor(fg.blue, tolerance);
    const ByteWindow wg = WindowFor(fg.green, tolerance);
    const ByteWindow wr = WindowFor(fg.red, tolerance);
    for (int y = 0; y < image.Height(); ++y) {
      if (!image.HasPalette()) {
        std::uint8_t* p = image.RowPointer(y);
        for (int x = 0; x < image.Width(); ++x, p += 3) {
          const bool near = InWindow(p[0], wb.low, wb.range) && InWindow(p[1], wg.low, wg.range) &&
                            InWindow(p[2], wr.low, wr.range);
          const Bgra& c = near ? fg : bg;
          p[0] = c.blue;
          p[1] = c.green;
          p[2] = c.red;
          counted += near;
        }
      } else {
        for (int x = 0; x < image.Width(); ++x) {
          const Bgra c = image.PixelAt(x, y);
          const bool near = InWindow(c.blue, wb.low, wb.range) && InWindow(c.green, wg.low, wg.range) &&
                            InWindow(c.red, wr.low, wr.range);
          image.SetPixelAt(x, y, near ? fg : bg);
          counted += near;
        }
      }
    }
  } else if (!image.IsEmpty()) {
    // A negative tolerance accepts no pixel: everything becomes background.
    const Bgra bg = ToBgra(background);
    for (int y = 0; y < image.Height(); ++y) {
      for (int x = 0; x < image.Width(); ++x) image.SetPixelAt(x, y, bg);
    }
  }
  // Assigning releases what `out` held, the input itself included, only
  // after the input has been read completely.
  out = image.ToBitmap();
  return counted > 0;
}

// ---- Matching on regions ---------------------------------------------------------------

bool FindTemplateInRegion(Platform& platform, WindowId window, int templateId, Point& out, int left, int top,
                          int right, int bottom) {
  const BitmapPtr templ = LoadTemplate(templateId);
  if (!templ) return false;
  const BitmapPtr region = Capture(platform, window, left, top, right, bottom);
  Point centre;
  if (!FindTemplate(region.get(), templ.get(), centre)) return false;
  out = Point{centre.x + left, centre.y + top};
  return true;
}

bool FindTemplateLooseInRegion(Platform& platform, WindowId window, int templateId, Point& out, int left, int top,
                               int right, int bottom, int percent) {
  const BitmapPtr templ = LoadTemplate(templateId);
  if (!templ) return false;
  const BitmapPtr region = Capture(platform, window, left, top, right, bottom);
  Point centre;
  if (!FindTemplateLoose(region.get(), templ.get(), centre, percent)) return false;
  out = Point{centre.x + left, centre.y + top};
  return true;
}

bool FindTemplateInBitmap(const Bitmap* bitmap, int templateId, Point& out) {
  const BitmapPtr templ = LoadTemplate(templateId);
  return FindTemplate(bitmap, templ.get(), out);
}

int CountColourInRegion(Platform& platform, WindowId window, Colour colour, int left, int top, int right, int bottom,
                        int tolerance) {
  const BitmapPtr region = Capture(platform, window, left, top, right, bottom);
  return CountColourPixels(region.get(), colour, tolerance);
}

}  // namespace trufflo
