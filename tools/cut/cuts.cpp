#include "tools/cut/cuts.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "game/pixels/bmp.h"
#include "standin/bridge/bitmap_adapter.h"
#include "standin/game/digits.h"
#include "standin/game/layout.h"

namespace grunzel::cut {

namespace {

using namespace layout;

// A scene of the slot machine with everything it can show at once.
Scene FullMachine() {
  Scene s;
  s.screen = Screen::Slot;
  s.tokens = 1000;
  s.lines = 9;
  s.bet = 1;
  s.halos = 3;
  s.haloNote = true;
  s.bigWinNote = true;
  s.cells = {1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
  return s;
}

// The slot machine ready to spin: no note holds its buttons back.
Scene LiveMachine() {
  Scene s = FullMachine();
  s.haloNote = false;
  s.bigWinNote = false;
  return s;
}

Scene OnScreen(Screen screen, int style = 0) {
  Scene s;
  s.screen = screen;
  s.style = style;
  return s;
}

// A box of w x h pixels with its top-left at origin + (dx, dy).
Box Piece(Spot origin, int dx, int dy, int w, int h) {
  return Box{origin.x + dx, origin.y + dy, origin.x + dx + w - 1, origin.y + dy + h - 1};
}

Box HaloPiece(int k, int dx, int dy) {
  const Spot o = kSlotOrigin;
  const Spot c = HaloCentre(k);
  return Piece(Spot{o.x + c.x, o.y + c.y}, dx, dy, 7, 7);
}

bool Near(Rgb a, Rgb b, int t) {
  return std::abs(a.r - b.r) <= t && std::abs(a.g - b.g) <= t && std::abs(a.b - b.b) <= t;
}

std::int64_t Pow10(int k) {
  std::int64_t v = 1;
  while (k-- > 0) v *= 10;
  return v;
}

// Numbers that put every digit at every position from the right, up to
// `maxDigits` digits and `maxValue`.
std::vector<std::int64_t> SampleNumbers(int maxDigits, std::int64_t maxValue) {
  std::vector<std::int64_t> out = {0};
  for (int k = 1; k <= maxDigits; ++k)
    for (int d = 0; d <= 9; ++d) {
      std::int64_t v = Pow10(k) + d * Pow10(k - 1);
      if (v > maxValue || Pow10(k) > maxValue) v = d * Pow10(k - 1);
      if (v > 0 && v <= maxValue) out.push_back(v);
    }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<int> ShapeCode(const DigitShape& s) {
  std::vector<std::vector<bool>> px(static_cast<std::size_t>(s.height),
                                    std::vector<bool>(static_cast<std::size_t>(s.width + 2), false));
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) px[static_cast<std::size_t>(y)][static_cast<std::size_t>(x + 1)] = s.Ink(x, y);
  return GlyphCode(px);
}

std::string Join(const std::vector<int>& v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(v[i]);
  }
  return out;
}

}  // namespace

std::vector<CutPlan> CutPlans() {
  std::vector<CutPlan> plans;
  const Spot slot = kSlotOrigin;
  auto add = [&](int id, Scene scene, Box rect) { plans.push_back(CutPlan{id, std::move(scene), rect}); };

  // Anchors: centred on their screen's origin.
  Scene free = FullMachine();
  free.freeSpinsLeft = 3;
  add(157, FullMachine(), Piece(slot, -4, -4, 9, 9));
  add(194, free, Piece(slot, -4, -4, 9, 9));
  Scene over = FullMachine();
  over.screen = Screen::GameOver;
  for (int style = 0; style < 3; ++style) {
    over.style = style;
    if (style == 0) add(998, over, Piece(slot, -3, -11, 7, 23));
    if (style == 1) add(997, over, Piece(slot, -3, -12, 6, 25));
    // The flat panel stands one row lower: its top 23 rows are what the
    // first of the three pictures (998) finds, centred on the origin.
    if (style == 2) add(996, over, Piece(slot, -3, -11, 7, 25));
  }
  add(171, OnScreen(Screen::Welcome), Piece(kWelcomeOrigin, -9, -9, 19, 19));
  add(205, OnScreen(Screen::FreeSpinsIntro), Piece(kWelcomeOrigin, -9, -9, 19, 19));
  add(173, OnScreen(Screen::BonusIntro, 0), Piece(kBonusIntroOrigin, -6, -13, 12, 27));
  add(174, OnScreen(Screen::BonusIntro, 1), Piece(kBonusIntroOrigin, -6, -13, 12, 27));
  add(994, OnScreen(Screen::BonusEnd), Piece(kBonusEndOrigin, -11, -11, 23, 23));
  Scene gifts = OnScreen(Screen::GiftPick);
  gifts.pickSlots = {0, 1};
  gifts.pickForms = {0, 1};
  add(184, gifts, Piece(kGiftOrigin, -7, -7, 15, 15));
  Scene truffles = OnScreen(Screen::TrufflePick);
  truffles.pickSlots = {0};
  add(182, truffles, Piece(kTruffleOrigin, -6, -6, 13, 13));
  add(988, OnScreen(Screen::Welcome), kHomeIcon);

  // Controls: parts of each button inside its control rectangle.
  const Spot welcome = kWelcomeOrigin;
  add(172, OnScreen(Screen::Welcome), Piece(welcome, -8, 72, 9, 9));
  add(175, OnScreen(Screen::Welcome), Piece(welcome, -8, 100, 9, 9));
  add(206, OnScreen(Screen::Welcome), Piece(welcome, 96, 73, 8, 6));
  add(995, OnScreen(Screen::BonusEnd), Piece(kBonusEndOrigin, 134, 131, 33, 28));
  add(192, FullMachine(), Piece(slot, -147, -83, 9, 9));
  add(193, FullMachine(), Piece(slot, -133, -80, 9, 9));
  add(202, FullMachine(), Piece(slot, -140, -78, 7, 5));
  add(203, FullMachine(), Piece(slot, -158, -90, 9, 4));
  add(188, LiveMachine(), Piece(slot, -129, 15, 9, 9));
  add(189, LiveMachine(), Piece(slot, -119, 15, 9, 9));
  add(199, LiveMachine(), Piece(slot, -124, 17, 7, 5));
  add(186, LiveMachine(), Piece(slot, -221, 15, 9, 9));
  add(187, LiveMachine(), Piece(slot, -199, 15, 9, 9));
  add(198, LiveMachine(), Piece(slot, -212, 17, 11, 4));
  add(176, LiveMachine(), Piece(slot, 36, 9, 7, 7));
  add(177, LiveMachine(), Piece(slot, 74, 12, 7, 7));
  add(195, LiveMachine(), Piece(slot, 20, 3, 9, 6));
  add(196, LiveMachine(), Piece(slot, 50, 12, 9, 5));
  add(178, FullMachine(), Piece(slot, -151, -155, 7, 7));
  add(201, FullMachine(), Piece(slot, -120, -150, 8, 7));
  // Halos: the glint at the lower left of each ring.
  add(179, FullMachine(), HaloPiece(1, -13, 7));
  add(200, FullMachine(), HaloPiece(1, -14, 6));
  add(180, FullMachine(), HaloPiece(2, -13, 7));
  add(181, FullMachine(), HaloPiece(3, -13, 7));
  // Pick items: centred on the item.
  const Spot g0{kGiftOrigin.x + GiftSlot(0).x, kGiftOrigin.y + GiftSlot(0).y};
  const Spot g1{kGiftOrigin.x + GiftSlot(1).x, kGiftOrigin.y + GiftSlot(1).y};
  const Spot t0{kTruffleOrigin.x + TruffleSlot(0).x, kTruffleOrigin.y + TruffleSlot(0).y};
  add(185, gifts, Piece(g0, -5, -5, 11, 11));
  add(204, gifts, Piece(g1, -6, -3, 12, 7));
  add(183, truffles, Piece(t0, -5, -5, 11, 11));

  std::sort(plans.begin(), plans.end(), [](const CutPlan& a, const CutPlan& b) { return a.id < b.id; });
  return plans;
}

std::vector<Picture> CutPictures() {
  std::vector<Picture> out;
  for (const CutPlan& plan : CutPlans()) {
    const Canvas page = Game::FromScene(plan.scene, 1).Render();
    out.push_back(Picture{plan.id, page.Crop(plan.rect.left, plan.rect.top, plan.rect.right - plan.rect.left + 1,
                                             plan.rect.bottom - plan.rect.top + 1)});
  }
  return out;
}

std::vector<int> GlyphCode(const std::vector<std::vector<bool>>& pixels) {
  std::vector<int> code;
  for (const std::vector<bool>& row : pixels) {
    bool cls = false;  // background first
    int run = 0;
    for (bool p : row) {
      if (p == cls) {
        ++run;
      } else {
        code.push_back(run);
        cls = p;
        run = 1;
      }
    }
    code.push_back(run);
    code.push_back(0);
  }
  return code;
}

std::vector<std::vector<int>> CutNumber(const Canvas& page, const Box& rect, Rgb digit, int tolerance) {
  const int w = rect.right - rect.left + 1, h = rect.bottom - rect.top + 1;
  auto ink = [&](int x, int y) { return Near(page.At(rect.left + x, rect.top + y), digit, tolerance); };
  std::vector<bool> empty(static_cast<std::size_t>(w), true);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y)
      if (ink(x, y)) empty[static_cast<std::size_t>(x)] = false;
  std::vector<std::vector<int>> glyphs;
  int x = 0;
  for (;;) {
    int i = x;
    while (i < w && !empty[static_cast<std::size_t>(i)]) ++i;
    while (i < w && empty[static_cast<std::size_t>(i)]) ++i;
    if (i >= w) break;
    const int s = i - 1;
    int e = s + 1;
    while (e < w && !empty[static_cast<std::size_t>(e)]) ++e;
    if (e >= w) break;
    int first = -1, last = -1;
    for (int y = 0; y < h - 1; ++y)
      for (int cx = s; cx < e; ++cx)
        if (ink(cx, y)) {
          if (first < 0) first = y;
          last = y;
        }
    if (first < 0) {
      first = 0;
      last = h - 1;
    }
    std::vector<std::vector<bool>> box;
    for (int y = first; y <= last; ++y) {
      std::vector<bool> row;
      for (int cx = s; cx <= e; ++cx) row.push_back(ink(cx, y));
      box.push_back(row);
    }
    glyphs.push_back(GlyphCode(box));
    x = e;
  }
  return glyphs;
}

std::vector<NumberPlaceInfo> NumberPlaces() {
  const Spot o = kSlotOrigin;
  const Spot a = kBonusEndOrigin;
  const Rgb green{147, 255, 26};
  return {
      {"tokens", Screen::Slot, Box{o.x - 335, o.y - 22, o.x - 243, o.y - 6}, green, 35},
      {"lines", Screen::Slot, Box{o.x - 192, o.y - 22, o.x - 168, o.y - 7}, green, 35},
      {"bet", Screen::Slot, Box{o.x - 134, o.y - 21, o.x - 107, o.y - 8}, green, 35},
      {"last result", Screen::Slot, Box{o.x + 55, o.y - 25, o.x + 114, o.y - 5}, green, 35},
      {"award", Screen::BonusEnd, Box{a.x + 99, a.y + 190, a.x + 237, a.y + 217}, Rgb{36, 35, 35}, 25},
  };
}

std::vector<GlyphEntry> CollectGlyphs(std::string* error) {
  // The font's shapes, by code.
  std::map<std::vector<int>, std::pair<int, int>> shapeOf;  // code -> (digit, variant)
  for (int d = 0; d <= 9; ++d)
    for (int v = 0; v < DigitShapeCount(d); ++v) shapeOf[ShapeCode(GetDigitShape(d, v))] = {d, v};

  const std::vector<std::int64_t> tokens = SampleNumbers(8, kMaxTokens);
  const std::vector<std::int64_t> wins = SampleNumbers(5, 99999);
  const std::vector<std::int64_t> awards = SampleNumbers(8, kMaxTokens);
  std::set<std::pair<int, int>> seen;
  std::string problem;
  auto take = [&](const Canvas& page, const NumberPlaceInfo& place, std::int64_t value) {
    const std::string text = std::to_string(value);
    const std::vector<std::vector<int>> glyphs = CutNumber(page, place.rect, place.digit, place.tolerance);
    if (glyphs.size() != text.size()) {
      problem = std::string(place.name) + " " + text + ": " + std::to_string(glyphs.size()) + " glyphs cut";
      return;
    }
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      const auto it = shapeOf.find(glyphs[i]);
      if (it == shapeOf.end() || it->second.first != text[i] - '0') {
        problem = std::string(place.name) + " " + text + ": digit " + std::to_string(i) + " is not a shape of '" +
                  text[i] + "'";
        return;
      }
      seen.insert(it->second);
    }
  };
  const std::vector<NumberPlaceInfo> places = NumberPlaces();
  const std::size_t machineShots = std::max(tokens.size(), wins.size());
  for (std::size_t i = 0; i < machineShots && problem.empty(); ++i) {
    Scene s;
    s.screen = Screen::Slot;
    s.tokens = tokens[i % tokens.size()];
    s.lastResult = wins[i % wins.size()];
    s.lines = 1 + static_cast<int>(i % 9);
    s.bet = 1 + static_cast<int>(i % 10);
    const Canvas page = Game::FromScene(s, 1).Render();
    take(page, places[0], s.tokens);
    take(page, places[1], s.lines);
    take(page, places[2], s.bet);
    take(page, places[3], s.lastResult);
  }
  for (std::size_t i = 0; i < awards.size() && problem.empty(); ++i) {
    Scene s;
    s.screen = Screen::BonusEnd;
    s.award = awards[i];
    take(Game::FromScene(s, 1).Render(), places[4], s.award);
  }
  if (problem.empty() && seen.size() != shapeOf.size()) problem = "not every shape of the digit font was drawn";
  if (!problem.empty()) {
    if (error != nullptr) *error = problem;
    return {};
  }
  std::vector<GlyphEntry> entries;
  for (int d = 0; d <= 9; ++d)
    for (int v = 0; v < DigitShapeCount(d); ++v)
      entries.push_back(GlyphEntry{static_cast<char>('0' + d), ShapeCode(GetDigitShape(d, v))});
  return entries;
}

GlyphTableFiles FormatGlyphTable(const std::vector<GlyphEntry>& entries) {
  GlyphTableFiles f;
  f.header =
      "#pragma once\n"
      "// The number reader's glyph table: one section (glyph set 2001, run tolerance 0,\n"
      "// row tolerance 0) of run-length codes of the game's digits, each ended by its\n"
      "// character (-1 to -9 for '1' to '9', -9999 for '0'), and 2000 after the last.\n"
      "// Generated by grunzel_cut (tools/cut); not to be edited.\n"
      "#include <cstddef>\n"
      "\n"
      "namespace trufflo {\n"
      "\n"
      "extern const int kGlyphTable[];\n"
      "extern const std::size_t kGlyphTableSize;\n"
      "\n"
      "}  // namespace trufflo\n";
  std::ostringstream s;
  s << "// Generated by grunzel_cut (tools/cut) from the digits the game draws; not to be\n"
       "// edited. Each entry: the rows of a glyph's run lengths, each row ended by 0,\n"
       "// then the character.\n"
       "#include \"res/glyph_table.h\"\n"
       "\n"
       "namespace trufflo {\n"
       "\n"
       "const int kGlyphTable[] = {\n"
       "    2001, 0, 0,\n";
  std::map<char, int> variant;
  for (const GlyphEntry& e : entries) {
    const int mark = e.character == '0' ? -9999 : -(e.character - '0');
    s << "    // '" << e.character << "', shape " << variant[e.character]++ << "\n";
    std::vector<int> row;
    for (int v : e.code) {
      row.push_back(v);
      if (v == 0) {
        s << "    " << Join(row) << ",\n";
        row.clear();
      }
    }
    s << "    " << mark << ",\n";
  }
  s << "    2000,\n"
       "};\n"
       "\n"
       "const std::size_t kGlyphTableSize = sizeof(kGlyphTable) / sizeof(kGlyphTable[0]);\n"
       "\n"
       "}  // namespace trufflo\n";
  f.source = s.str();
  return f;
}

std::vector<OutputFile> AllOutputs(std::string* error) {
  std::vector<OutputFile> out;
  for (const Picture& p : CutPictures()) {
    const trufflo::BitmapPtr bitmap = ToBitmap(p.pixels);
    std::vector<std::uint8_t> bytes = bitmap ? trufflo::EncodeBmp24(*bitmap) : std::vector<std::uint8_t>{};
    if (bytes.empty()) {
      if (error != nullptr) *error = "picture " + std::to_string(p.id) + " cannot be encoded";
      return {};
    }
    out.push_back(OutputFile{std::to_string(p.id) + ".bmp", std::vector<unsigned char>(bytes.begin(), bytes.end())});
  }
  const std::vector<GlyphEntry> glyphs = CollectGlyphs(error);
  if (glyphs.empty()) return {};
  const GlyphTableFiles files = FormatGlyphTable(glyphs);
  out.push_back(OutputFile{"glyph_table.h", std::vector<unsigned char>(files.header.begin(), files.header.end())});
  out.push_back(OutputFile{"glyph_table.cpp", std::vector<unsigned char>(files.source.begin(), files.source.end())});
  return out;
}

}  // namespace grunzel::cut
