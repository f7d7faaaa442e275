#include "tests/grunzel/reader.h"

#include "game/pixels/templates.h"
#include "standin/bridge/bitmap_adapter.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_platform.h"
#include "recog/text_recog.h"
#include "res/glyph_table.h"

namespace grunzel::testing {

using trufflo::Colour;
using trufflo::MakeColour;
using trufflo::ScopedMatchTolerance;

namespace {

BitmapPtr CropRect(const Bitmap& b, const Rect& r) { return trufflo::CropBitmap(&b, r.left, r.top, r.right, r.bottom); }

bool FindIn(const Window& w, int id, int tolerance, const Rect& region, Point& out) {
  ScopedMatchTolerance t(tolerance);
  const BitmapPtr crop = CropRect(*w.snapshot, region);
  const BitmapPtr templ = trufflo::LoadTemplate(id);
  Point p;
  if (!crop || !templ || !trufflo::FindTemplate(crop.get(), templ.get(), p)) return false;
  out = Point{p.x + region.left, p.y + region.top};
  return true;
}

int Count(const Window& w, Colour c, int l, int t, int r, int b, int tolerance) {
  const BitmapPtr crop = trufflo::CropBitmap(w.snapshot.get(), l, t, r, b);
  return crop ? trufflo::CountColourPixels(crop.get(), c, tolerance) : 0;
}

// The colour tests that confirm a play-again panel at (x, y).
bool PanelConfirmed(const Window& w, Point m) {
  const bool dark = Count(w, MakeColour(33, 33, 33), m.x + 35, m.y - 8, m.x + 140, m.y + 10, 5) >= 50 ||
                    Count(w, MakeColour(0, 0, 0), m.x + 35, m.y - 8, m.x + 140, m.y + 10, 5) >= 50;
  const Colour orange = MakeColour(255, 150, 0);
  const bool frame = Count(w, orange, m.x + 20, m.y + 12, m.x + 30, m.y + 28, 35) >= 10 ||
                     Count(w, orange, m.x + 20, m.y - 23, m.x + 30, m.y - 7, 35) >= 10;
  return dark && frame;
}

}  // namespace

Window PlainWindow(const Canvas& page) {
  Window w;
  w.width = page.Width();
  w.height = page.Height();
  w.snapshot = Bitmap::Create(w.width + 1, w.height + 1, 24);
  DrawInto(page, *w.snapshot, 0, 0);
  return w;
}

Window BrowserWindow(const Canvas& page) {
  using trufflo::sim::SimDesktop;
  SimDesktop desktop(1400, 900);
  const trufflo::sim::Insets in = SimDesktop::BrowserPageInsets();
  const Rect outer{60, 40, 60 + page.Width() + in.left + in.right, 40 + page.Height() + in.top + in.bottom};
  const auto browser = desktop.CreateBrowserWindow("Grunzel - Vossa", outer);
  desktop.SetContent(browser.page, *ToBitmap(page));
  Window w;
  w.width = outer.Width();
  w.height = outer.Height();
  w.page = Point{in.left, in.top};
  w.snapshot = desktop.CaptureScreen(Rect{outer.left, outer.top, outer.right, outer.bottom});
  return w;
}

Rect PhaseRegion(int phase, int width, int height, Point last) {
  const int w2 = width / 2, h2 = height / 2;
  switch (phase) {
    case 1: return Rect{0, 0, w2, h2};
    case 2: return Rect{w2, 0, width, h2};
    case 3: return Rect{0, h2, w2, height};
    case 4: return Rect{w2, h2, width, height};
    case 5: return Rect{w2 - 30, 0, w2 + 30, height};
    case 6: return Rect{0, h2 - 30, width, h2 + 30};
    default: return Rect{last.x - 25, last.y - 25, last.x + 25, last.y + 25};
  }
}

Located LocateInRegion(const Window& w, const Rect& region) {
  Point m;
  for (int id : {998, 997, 996}) {
    if (FindIn(w, id, 35, region, m)) {
      if (PanelConfirmed(w, m)) return Located{5, m};
      break;
    }
  }
  struct Anchor {
    int id;
    int tolerance;
    int kind;
  };
  static constexpr Anchor kOthers[] = {{994, 80, 1}, {184, 80, 2}, {182, 45, 3}, {157, 25, 4}, {194, 25, 4},
                                       {171, 25, 6}, {205, 25, 6}, {173, 25, 7}, {174, 25, 7}};
  for (const Anchor& a : kOthers)
    if (FindIn(w, a.id, a.tolerance, region, m)) return Located{a.kind, m};
  return Located{};
}

std::vector<Point> AllMatches(const Bitmap& image, const Bitmap& templ, int tolerance) {
  ScopedMatchTolerance t(tolerance);
  std::vector<Point> found;
  const int tw = templ.Width(), th = templ.Height();
  int y = 0;
  for (;;) {
    // The next row holding a match, then every match along that row.
    const BitmapPtr rest = trufflo::CropBitmap(&image, 0, y, image.Width() - 1, image.Height() - 1);
    Point p;
    if (!rest || rest->Height() < th || !trufflo::FindTemplate(rest.get(), &templ, p)) break;
    const int top = y + p.y - th / 2;
    int x = 0;
    for (;;) {
      const BitmapPtr band = trufflo::CropBitmap(&image, x, top, image.Width() - 1, top + th - 1);
      Point q;
      if (!band || band->Width() < tw || !trufflo::FindTemplate(band.get(), &templ, q)) break;
      const int left = x + q.x - tw / 2;
      found.push_back(Point{left + tw / 2, top + th / 2});
      x = left + 1;
    }
    y = top + 1;
  }
  return found;
}

bool FindHomeIcon(const Window& w, Point& centre) {
  ScopedMatchTolerance t(25);
  const BitmapPtr crop = trufflo::CropBitmap(w.snapshot.get(), w.width - 55, 70, w.width, 375);
  const BitmapPtr templ = trufflo::LoadTemplate(988);
  Point p;
  if (!crop || !templ || !trufflo::FindTemplateLoose(crop.get(), templ.get(), p, 15)) return false;
  centre = Point{p.x + w.width - 55, p.y + 70};
  return true;
}

bool CheckControl(const Window& w, Point o, const Rect& rect, const std::vector<int>& ids, Point& centre) {
  const Rect r{o.x + rect.left, o.y + rect.top, o.x + rect.right, o.y + rect.bottom};
  for (int id : ids)
    if (FindIn(w, id, 25, r, centre)) return true;
  return false;
}

bool CheckPlayAgain(const Window& w, Point o, Rect& rect) {
  const Rect r{o.x - 82, o.y - 66, o.x + 216, o.y + 86};
  Point m;
  for (int id : {998, 997, 996}) {
    if (FindIn(w, id, 35, r, m)) {
      if (!PanelConfirmed(w, m)) return false;
      rect = Rect{m.x + 30, m.y - 12, m.x + 152, m.y + 15};
      return true;
    }
  }
  return false;
}

int CellValue(const Window& w, Point p) {
  if (Count(w, MakeColour(178, 166, 250), p.x, p.y, p.x + 12, p.y + 12, 35) >= 5) return 1;
  if (Count(w, MakeColour(217, 153, 190), p.x, p.y, p.x + 12, p.y + 12, 25) >= 5) return 2;
  if (Count(w, MakeColour(254, 207, 112), p.x, p.y, p.x + 12, p.y + 12, 25) >= 5) return 3;
  return 0;
}

std::vector<Point> ReadPickList(const Window& w, const std::vector<int>& ids, int tolerance, const Rect& rect) {
  std::vector<Point> list;
  ScopedMatchTolerance t(tolerance);
  BitmapPtr work = CropRect(*w.snapshot, rect);
  for (;;) {
    Point p;
    bool found = false;
    for (int id : ids) {
      if (trufflo::FindTemplateInBitmap(work.get(), id, p)) {
        found = true;
        break;
      }
    }
    if (!found || list.size() > 100) break;
    list.push_back(Point{rect.left + p.x, rect.top + p.y});
    trufflo::DrawFrameOnBitmap(work.get(), p.x - 1, p.y - 1, p.x + 1, p.y + 1);
  }
  return list;
}

char LookUpGlyph(const std::vector<int>& code) {
  trufflo::GlyphCode g(code.begin(), code.end());
  g.push_back(-1);
  return trufflo::LookUpGlyph(std::span<const int>(trufflo::kGlyphTable, trufflo::kGlyphTableSize),
                              trufflo::kDigitGlyphSet, g);
}

std::string ReadText(const Window& w, const Rect& r, Colour c, Colour bg, int tolerance) {
  // The program's number reader, on this window's snapshot.
  static trufflo::sim::SimPlatform platform(16, 16);
  constexpr trufflo::WindowId kAnyGameWindow = 1;
  trufflo::SetFrameSnapshot(w.snapshot->Clone());
  trufflo::TextRecog recog(platform);
  recog.Init(kAnyGameWindow, trufflo::kDigitGlyphSet);
  std::string text = recog.ReadText(r, c, bg, tolerance, 1, true);
  trufflo::ReleaseFrameSnapshot();
  return text;
}

long long ParseNumber(const std::string& text) { return trufflo::TextRecog::ParseNumber(text); }

}  // namespace grunzel::testing
