#include "standin/game/render.h"

#include <algorithm>
#include <string>

#include "standin/game/digits.h"
#include "standin/game/draw.h"

namespace grunzel {

namespace {

using namespace layout;

// ---- Colours ------------------------------------------------------------------
constexpr Rgb kSite = Hex(0x0A2E40);
constexpr Rgb kSideBar = Hex(0x16465C);
constexpr Rgb kWhite = Hex(0xFFFFFF);
constexpr Rgb kBlack = Hex(0x000000);
constexpr Rgb kDigitGreen{147, 255, 26};
constexpr Rgb kAwardInk{36, 35, 35};
constexpr Rgb kSymbolColour[4] = {{70, 168, 82}, {178, 166, 250}, {217, 153, 190}, {254, 207, 112}};
constexpr Rgb kSymbolEdge[4] = {{34, 104, 46}, {104, 86, 186}, {150, 70, 112}, {196, 126, 30}};
constexpr Rgb kLilac{200, 182, 240};
constexpr Rgb kPanelFill{58, 34, 88};
constexpr Rgb kPanelEdge{98, 68, 142};
constexpr Rgb kOrange = Hex(0xFF9600);
constexpr Rgb kGold{226, 160, 40};

Box At(const Box& b, Spot o) { return b.Moved(o.x, o.y); }

void Fill(Canvas& c, const Box& b, Rgb colour) { FillRect(c, b.left, b.top, b.right, b.bottom, colour); }

P8 Centre8(Spot s) { return P8{C8(s.x), C8(s.y)}; }

// ---- Site chrome ------------------------------------------------------------------

void DrawHouse(Canvas& c, int x0, int y0) {
  // A line drawing (roof, walls, door) so that the icon only fits where it is.
  static const char* const kHouse[23] = {
      ".......................", "...........#...........", "..........###..........", ".........##.##.........",
      "........##...##........", ".......##.....##.......", "......##.......##......", ".....##.........##.....",
      "....##...........##....", "...##.............##...", "..###.............###..", "....#.............#....",
      "....#....#####....#....", "....#....#...#....#....", "....#....#...#....#....", "....#....#...#....#....",
      "....#....#...#....#....", "....#....#...#....#....", "....###############....", ".......................",
      "..###################..", ".......................", "......................."};
  Fill(c, Box{x0, y0, x0 + 22, y0 + 22}, kSite);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 23; ++x)
      if (kHouse[y][x] == '#') c.Set(x0 + x, y0 + y, kWhite);
}

void DrawChrome(Canvas& c) {
  FillGradientV(c, 0, 0, kPageWidth - 1, kHeaderBottom, Hex(0x0E3A50), kSite);
  DrawLabel(c, 14, 11, "VOSSA", 2, kWhite);
  DrawLabel(c, 100, 15, "GAMES / GRUNZEL", 1, Rgb{150, 200, 215});
  DrawLabel(c, 760, 15, "GUEST", 1, Rgb{150, 200, 215});
  Fill(c, Box{kSideBarLeft, kHeaderBottom + 1, kPageWidth - 1, kPageHeight - 1}, kSideBar);
  Fill(c, Box{kSideBarLeft, kHeaderBottom + 1, kSideBarLeft, kPageHeight - 1}, Hex(0x2A6A84));
  DrawHouse(c, kHomeIcon.left, kHomeIcon.top);
  // Quiet dots below the icon: the rest of the site's menu.
  for (int i = 0; i < 5; ++i) FillCircle(c, P8{C8(825), C8(150 + 40 * i)}, 22, Rgb{70, 130, 150});
}

// ---- Symbols ------------------------------------------------------------------------

void DrawClover(Canvas& c, Spot m) {
  StrokeLine(c, P8{C8(m.x), C8(m.y)}, P8{C8(m.x + 9), C8(m.y + 18)}, 20, kSymbolEdge[0]);
  const int d = 8;
  const Spot leaves[4] = {{m.x - d, m.y - d}, {m.x + d, m.y - d}, {m.x - d, m.y + d}, {m.x + d, m.y + d}};
  for (Spot l : leaves) FillCircle(c, Centre8(l), 8 * 10, kSymbolEdge[0]);
  for (Spot l : leaves) FillCircle(c, Centre8(l), 8 * 9 - 2, kSymbolColour[0]);
  FillCircle(c, Centre8(m), 8 * 5, Rgb{52, 140, 64});
  for (Spot l : leaves) FillCircle(c, P8{C8(l.x) - 12, C8(l.y) - 12}, 14, Rgb{150, 220, 150});
}

void DrawPlum(Canvas& c, Spot m) {
  FillEllipse(c, P8{C8(m.x) + 20, C8(m.y - 18)}, 8 * 8, 8 * 4, Rgb{60, 150, 70});
  StrokeLine(c, P8{C8(m.x), C8(m.y - 16)}, P8{C8(m.x + 2), C8(m.y - 22)}, 16, Rgb{90, 60, 40});
  FillCircle(c, Centre8(m), 8 * 19, kSymbolEdge[1]);
  FillCircle(c, Centre8(m), 8 * 17, kSymbolColour[1]);
  FillCircle(c, P8{C8(m.x - 9), C8(m.y - 9)}, 8 * 3, Rgb{232, 228, 255});
}

void DrawRose(Canvas& c, Spot m) {
  // A heart: two lobes and a point.
  auto heart = [&](int grow, Rgb colour) {
    FillCircle(c, P8{C8(m.x - 8), C8(m.y - 6)}, 8 * (10 + grow), colour);
    FillCircle(c, P8{C8(m.x + 8), C8(m.y - 6)}, 8 * (10 + grow), colour);
    FillPolygon(c,
                {P8{C8(m.x - 18 - grow), C8(m.y - 3)}, P8{C8(m.x + 18 + grow), C8(m.y - 3)},
                 P8{C8(m.x), C8(m.y + 19 + grow)}},
                colour);
  };
  heart(2, kSymbolEdge[2]);
  heart(0, kSymbolColour[2]);
  FillCircle(c, P8{C8(m.x - 11), C8(m.y - 10)}, 8 * 3, Rgb{248, 214, 232});
}

void DrawSun(Canvas& c, Spot m) {
  // A five-pointed star (outer radius 21, inner 10), points computed once.
  static const int kOuter[5][2] = {{0, -168}, {160, -52}, {99, 136}, {-99, 136}, {-160, -52}};
  static const int kInner[5][2] = {{47, -65}, {76, 25}, {0, 80}, {-76, 25}, {-47, -65}};
  auto star = [&](int grow, Rgb colour) {
    std::vector<P8> pts;
    for (int i = 0; i < 5; ++i) {
      pts.push_back(P8{C8(m.x) + kOuter[i][0] * (168 + grow) / 168, C8(m.y + 2) + kOuter[i][1] * (168 + grow) / 168});
      pts.push_back(P8{C8(m.x) + kInner[i][0] * (168 + grow) / 168, C8(m.y + 2) + kInner[i][1] * (168 + grow) / 168});
    }
    FillPolygon(c, pts, colour);
  };
  star(22, kSymbolEdge[3]);
  star(0, kSymbolColour[3]);
  FillCircle(c, P8{C8(m.x), C8(m.y + 2)}, 8 * 8, kSymbolColour[3]);
  FillCircle(c, P8{C8(m.x - 6), C8(m.y - 6)}, 12, Rgb{255, 240, 200});
}

void DrawSymbol(Canvas& c, int value, Spot m) {
  switch (value) {
    case 1: DrawPlum(c, m); break;
    case 2: DrawRose(c, m); break;
    case 3: DrawSun(c, m); break;
    default: DrawClover(c, m); break;
  }
}

// ---- Halos ------------------------------------------------------------------------

void DrawHalo(Canvas& c, Spot m) {
  const P8 p = Centre8(m);
  FillRing(c, p, 8 * 15, 8 * 10, Rgb{186, 124, 18});
  FillRing(c, p, 8 * 14, 8 * 11, Rgb{255, 204, 58});
  FillRing(c, p, 8 * 13, 8 * 12 + 2, Rgb{255, 244, 170});
  // A glint at the lower left.
  const Spot g{m.x - 10, m.y + 10};
  for (int d = -2; d <= 2; ++d) {
    c.Set(g.x + d, g.y, Rgb{255, 252, 226});
    c.Set(g.x, g.y + d, Rgb{255, 252, 226});
  }
  c.Set(g.x, g.y, kWhite);
}

void DrawHaloSocket(Canvas& c, Spot m) {
  const P8 p = Centre8(m);
  FillRing(c, p, 8 * 15, 8 * 10, Rgb{46, 34, 70});
  FillRing(c, p, 8 * 14, 8 * 11, Rgb{34, 24, 54});
}

// ---- Buttons ------------------------------------------------------------------------

struct ButtonLook {
  Rgb top;
  Rgb bottom;
  Rgb edge;
  Rgb text;
  Rgb shadow;
};

constexpr ButtonLook kSpinLook{{110, 222, 92}, {28, 132, 40}, {14, 70, 20}, kWhite, {12, 60, 16}};
constexpr ButtonLook kStepLook{{186, 78, 186}, {104, 30, 112}, {56, 12, 62}, kWhite, {50, 10, 56}};
constexpr ButtonLook kInfoLook{{128, 118, 150}, {84, 76, 104}, {46, 40, 60}, Rgb{236, 230, 246}, {40, 34, 52}};
constexpr ButtonLook kOffLook{{96, 90, 104}, {70, 66, 78}, {48, 44, 54}, Rgb{140, 134, 148}, {56, 52, 62}};
constexpr ButtonLook kTakeLook{{255, 120, 170}, {196, 40, 104}, {110, 14, 56}, kWhite, {96, 10, 48}};
constexpr ButtonLook kOkLook{{255, 110, 90}, {186, 36, 36}, {104, 14, 14}, kWhite, {90, 12, 12}};
constexpr ButtonLook kPlayLook{{132, 226, 96}, {36, 150, 44}, {18, 86, 22}, kWhite, {16, 70, 20}};
constexpr ButtonLook kCollectLook{{255, 150, 70}, {214, 74, 20}, {120, 36, 8}, kWhite, {110, 30, 6}};

void DrawButton(Canvas& c, const Box& b, int radius, const ButtonLook& look, std::string_view label, int scale) {
  FillRoundRect(c, b.left, b.top, b.right, b.bottom, radius, look.edge);
  FillRoundRectGradientV(c, b.left + 2, b.top + 2, b.right - 2, b.bottom - 2, std::max(radius - 2, 1), look.top,
                         look.bottom);
  // A light line under the top edge.
  FillRect(c, b.left + radius, b.top + 3, b.right - radius, b.top + 3, Mix(look.top, kWhite, 1, 3));
  const int cx = (b.left + b.right + 1) / 2;
  const int cy = (b.top + b.bottom + 1) / 2;
  DrawLabelShadowed(c, cx, cy - 7 * scale / 2, label, scale, look.text, look.shadow);
}

// ---- Numbers ------------------------------------------------------------------------

void DrawNumberAt(Canvas& c, Spot o, int right, int phase, int baseline, std::int64_t value, Rgb ink) {
  NumberPlace place;
  place.right = (o.x + right) * kPenUnits + phase;
  place.baseline = o.y + baseline;
  DrawNumber(c, place, value, ink);
}

// Sub-pixel phases of the places' right pens: each place starts its digits
// at a different phase, so that the font's shapes all come to be used.
constexpr int kTokenPhase = 210;
constexpr int kLinesPhase = 182;
constexpr int kBetPhase = 42;
constexpr int kWinPhase = 238;
constexpr int kAwardPhase = 154;

// ---- The slot machine -------------------------------------------------------------

void DrawMiniSymbol(Canvas& c, int value, Spot m) {
  const Rgb fill = kSymbolColour[value];
  const Rgb edge = kSymbolEdge[value];
  FillCircle(c, Centre8(m), 8 * 8, edge);
  FillCircle(c, Centre8(m), 8 * 7 - 4, Mix(fill, Rgb{34, 20, 54}, 1, 4));
}

void DrawMessageArea(Canvas& c, const World& w, Spot o) {
  const Box area = At(kMessageArea, o);
  FillRoundRect(c, area.left, area.top, area.right, area.bottom, 10, Rgb{74, 52, 110});
  FillRoundRect(c, area.left + 2, area.top + 2, area.right - 2, area.bottom - 2, 8, Rgb{34, 20, 54});
  const int cx = (area.left + area.right) / 2;
  if (w.screen == Screen::GameOver) {
    DrawLabelShadowed(c, cx, o.y - 200, "GAME OVER", 5, Rgb{255, 118, 118}, Rgb{90, 20, 30});
    DrawLabelCentred(c, cx, o.y - 140, "THE STAKE CANNOT BE PAID", 2, kLilac);
    DrawLabelCentred(c, cx, o.y - 100, "PRESS PLAY AGAIN FOR A NEW GAME", 1, kLilac);
    return;
  }
  if (w.freeMode) {
    DrawLabelShadowed(c, cx, o.y - 240, "FREE SPINS LEFT: " + std::to_string(w.freeSpinsLeft), 2,
                      Rgb{255, 170, 240}, Rgb{80, 20, 80});
  } else {
    DrawLabelCentred(c, cx, o.y - 238, "THREE OR MORE IN A ROW FROM THE LEFT WIN", 1, kLilac);
  }
  // The pay table.
  static const char* const kPays[4] = {"2 5 10", "3 8 20", "4 10 25", "6 15 40"};
  for (int v = 0; v < 4; ++v) {
    const int x = o.x - 300 + 112 * v;
    DrawMiniSymbol(c, v, Spot{x, o.y - 208});
    DrawLabel(c, x + 14, o.y - 211, kPays[v], 1, Rgb{170, 150, 210});
  }
  if (!w.haloNote) {
    DrawLabelCentred(c, cx, o.y - 150, "CLICK A HALO, THEN A SYMBOL:", 1, Rgb{150, 130, 190});
    DrawLabelCentred(c, cx, o.y - 138, "IT TAKES THE SYMBOL ABOVE IT", 1, Rgb{150, 130, 190});
  }
  if (!w.bigWinNote) DrawLabelCentred(c, cx, o.y - 80, "GOOD LUCK!", 2, Rgb{120, 100, 160});

  if (w.haloNote) {
    const Box n = At(kHaloNote, o);
    FillRoundRect(c, n.left, n.top, n.right, n.bottom, 9, Rgb{232, 190, 80});
    FillRoundRect(c, n.left + 2, n.top + 2, n.right - 2, n.bottom - 2, 7, Rgb{76, 42, 116});
    DrawHalo(c, Spot{o.x - 300, o.y - 148});
    DrawLabelShadowed(c, o.x - 236, o.y - 154, "HALO!", 2, Rgb{255, 220, 110}, Rgb{40, 16, 60});
    DrawButton(c, At(kTakeButton, o), 7, kTakeLook, "TAKE", 2);
    DrawLabel(c, o.x - 78, o.y - 158, "A HALO FOR YOUR RACK.", 1, kLilac);
    DrawLabel(c, o.x - 78, o.y - 144, "DROP IT ON A SYMBOL", 1, kLilac);
  }
  if (w.bigWinNote) {
    const Box n = At(kBigWinNote, o);
    FillRoundRect(c, n.left, n.top, n.right, n.bottom, 9, Rgb{255, 130, 110});
    FillRoundRect(c, n.left + 2, n.top + 2, n.right - 2, n.bottom - 2, 7, Rgb{96, 28, 52});
    DrawSun(c, Spot{o.x - 302, o.y - 76});
    DrawLabelShadowed(c, o.x - 225, o.y - 83, "BIG WIN", 2, Rgb{255, 226, 120}, Rgb{50, 10, 20});
    DrawButton(c, At(kOkButton, o), 7, kOkLook, "OK", 2);
    DrawLabel(c, o.x - 100, o.y - 80, "WELL DONE, GRUNZEL!", 1, Rgb{255, 200, 200});
  }
}

void DrawDisplay(Canvas& c, const Box& b, Rgb fill) {
  Fill(c, b, Rgb{118, 96, 160});
  Fill(c, Box{b.left + 1, b.top + 1, b.right - 1, b.bottom - 1}, fill);
}

void DrawReplayPanel(Canvas& c, int style, Spot o) {
  // The yellow box: its left frame is what the game is recognised by.
  const Rgb frame = style == 0 ? Hex(0xEE910C) : kOrange;
  const int top = style == 1 ? o.y - 12 : o.y - 11;       // first inner row
  const int bottom = style == 2 ? o.y + 13 : (style == 1 ? o.y + 12 : o.y + 11);
  const int l = o.x - 3, r = o.x + 34;
  // Top frame: a shade darker on the gradient box.
  Fill(c, Box{l, top - 2, r, top - 1}, style == 0 ? Rgb{196, 106, 20} : frame);
  Fill(c, Box{l, bottom + 1, r, bottom + 2}, frame);
  Fill(c, Box{l, top, l + 1, bottom}, frame);
  Fill(c, Box{r - 1, top, r, bottom}, frame);
  const int rows = bottom - top;
  auto inner = [&](int y) {
    if (style == 0) return Mix(Hex(0xFADD02), Hex(0xE7C300), y - top, rows);
    return style == 1 ? Hex(0xF2E14E) : Hex(0xFEE202);
  };
  for (int y = top; y <= bottom; ++y) Fill(c, Box{l + 2, y, r - 2, y}, inner(y));
  // A round arrow: a ring open at the top right, with its head.
  const Spot m{o.x + 16, (top + bottom) / 2};
  FillRing(c, Centre8(m), 8 * 8, 8 * 5 + 4, Rgb{120, 56, 10});
  for (int y = m.y - 9; y <= m.y - 1; ++y) Fill(c, Box{m.x + 1, y, m.x + 9, y}, inner(y));
  FillPolygon(c, {P8{C8(m.x + 2), C8(m.y - 11)}, P8{C8(m.x + 2), C8(m.y - 1)}, P8{C8(m.x + 9), C8(m.y - 6)}},
              Rgb{120, 56, 10});
  // The dark bar with its label.
  const Box bar = At(kReplayBar, o);
  FillRoundRect(c, bar.left - 8, bar.top, bar.right, bar.bottom, 8, Hex(0x212121));
  Fill(c, Box{bar.left, bar.top, bar.left + 8, bar.bottom}, Hex(0x212121));
  const int cx = (bar.left + bar.right) / 2 + 1;
  DrawLabelCentred(c, cx, bar.top + 2, "PLAY", 2, Hex(0xFEE202));
  DrawLabelCentred(c, cx, bar.top + 18, "AGAIN", 2, Hex(0xFEE202));
}

void DrawSlotMachine(Canvas& c, const World& w) {
  const Spot o = kSlotOrigin;
  const bool over = w.screen == Screen::GameOver;
  const bool free = w.freeMode && !over;
  FillGradientV(c, 0, kHeaderBottom + 1, kSideBarLeft - 1, kPageHeight - 1, free ? Rgb{58, 18, 84} : Rgb{46, 22, 70},
                free ? Rgb{26, 8, 44} : Rgb{20, 10, 36});
  // Title and mascot.
  DrawLabelShadowed(c, o.x - 140, 48, "GRUNZEL", 5, Rgb{255, 204, 76}, Rgb{92, 36, 10});
  const Spot pig{o.x - 140 + 138, 64};
  FillCircle(c, Centre8(pig), 8 * 16, Rgb{200, 110, 140});
  FillCircle(c, Centre8(pig), 8 * 15, Rgb{246, 176, 196});
  FillEllipse(c, P8{C8(pig.x), C8(pig.y + 5)}, 8 * 7, 8 * 5, Rgb{226, 132, 164});
  FillCircle(c, P8{C8(pig.x - 3), C8(pig.y + 5)}, 12, Rgb{120, 50, 70});
  FillCircle(c, P8{C8(pig.x + 3), C8(pig.y + 5)}, 12, Rgb{120, 50, 70});
  FillCircle(c, P8{C8(pig.x - 6), C8(pig.y - 5)}, 14, kBlack);
  FillCircle(c, P8{C8(pig.x + 6), C8(pig.y - 5)}, 14, kBlack);

  // Reel window.
  const Box reel = At(kReelWindow, o);
  const Rgb frame = free ? Rgb{214, 120, 236} : Rgb{150, 122, 204};
  FillRoundRect(c, reel.left - 4, reel.top - 4, reel.right + 4, reel.bottom + 4, 10, frame);
  FillRoundRect(c, reel.left - 2, reel.top - 2, reel.right + 2, reel.bottom + 2, 8, Mix(frame, kBlack, 1, 2));
  Fill(c, reel, Rgb{26, 18, 42});
  for (int col = 1; col < 5; ++col) {
    const int x = o.x + CellBox(col, 0).left;
    Fill(c, Box{x - 1, reel.top, x, reel.bottom}, Rgb{58, 42, 88});
  }
  for (int i = 0; i < kCells; ++i) {
    const Spot m{o.x + CellCentre(i % 5, i / 5).x, o.y + CellCentre(i % 5, i / 5).y};
    if (w.spinning) {
      // Turning reels: streaks without the symbols' colours.
      for (int k = -3; k <= 3; ++k) {
        const int x = m.x + 6 * k + (i % 2);
        const Rgb streak = (k + i) % 2 == 0 ? Rgb{96, 84, 124} : Rgb{64, 54, 90};
        Fill(c, Box{x - 1, m.y - 24, x + 1, m.y + 24}, streak);
      }
    } else {
      DrawSymbol(c, w.cells[static_cast<std::size_t>(i)], m);
    }
  }

  // Halo rack.
  const Box rack = At(kHaloRack, o);
  FillRoundRect(c, rack.left, rack.top, rack.right, rack.bottom, 8, Rgb{74, 54, 108});
  FillRoundRect(c, rack.left + 2, rack.top + 2, rack.right - 2, rack.bottom - 2, 6, Rgb{30, 20, 48});
  const int shown = over ? 0 : w.halos - (w.haloHeld ? 1 : 0);
  for (int k = 1; k <= 3; ++k) {
    const Spot m{o.x + HaloCentre(k).x, o.y + HaloCentre(k).y};
    if (k <= shown) {
      DrawHalo(c, m);
    } else {
      DrawHaloSocket(c, m);
    }
  }

  DrawMessageArea(c, w, o);

  // Control panel.
  const Box panel = At(kPanel, o);
  FillRoundRect(c, panel.left, panel.top, panel.right, panel.bottom, 10, kPanelEdge);
  FillRoundRect(c, panel.left + 2, panel.top + 2, panel.right - 2, panel.bottom - 2, 8, kPanelFill);
  DrawLabelCentred(c, o.x - 289, o.y - 40, "TOKENS", 1, kLilac);
  DrawLabelCentred(c, o.x - 180, o.y - 40, "LINES", 1, kLilac);
  DrawLabelCentred(c, o.x - 120, o.y - 40, "BET", 1, kLilac);
  DrawLabelCentred(c, o.x + 85, o.y - 40, "WIN", 1, kLilac);
  DrawDisplay(c, At(kTokenDisplay, o), kBlack);
  DrawDisplay(c, At(kLinesDisplay, o), kBlack);
  DrawDisplay(c, At(kBetDisplay, o), kBlack);
  DrawDisplay(c, At(kWinDisplay, o), kWhite);
  DrawNumberAt(c, o, kTokenRight, kTokenPhase, kTokenBaseline, w.tokens, kDigitGreen);
  DrawNumberAt(c, o, kLinesRight, kLinesPhase, kLinesBaseline, w.lines, kDigitGreen);
  DrawNumberAt(c, o, kBetRight, kBetPhase, kBetBaseline, w.bet, kDigitGreen);
  DrawNumberAt(c, o, kWinRight, kWinPhase, kWinBaseline, std::min<std::int64_t>(w.lastResult, 99999), kDigitGreen);
  // While a note waits for its button, the machine's buttons are off.
  const bool live = !over && !w.spinning && !w.haloNote && !w.bigWinNote;
  DrawButton(c, At(kLinesButton, o), 7, live ? kStepLook : kOffLook, "LINES", 1);
  DrawButton(c, At(kBetButton, o), 7, live ? kStepLook : kOffLook, "BET", 1);
  DrawButton(c, At(kInfoButton, o), 7, live ? kInfoLook : kOffLook, "INFO", 1);
  if (over) {
    DrawReplayPanel(c, w.style, o);
  } else {
    DrawButton(c, At(kSpinButton, o), 9, live ? kSpinLook : kOffLook, w.spinning ? "..." : "SPIN", 2);
    // The shaded stud between INFO and SPIN: the machine's anchor.
    const Box s = At(kStud, o);
    FillGradientDiagonal(c, s.left, s.top, s.right, s.bottom, Rgb{16, 24, 58},
                         free ? Rgb{122, 98, 212} : Rgb{112, 128, 168});
  }
}

// ---- Welcome and free-spins intro -------------------------------------------------

void DrawPig(Canvas& c, Spot m, int r) {
  FillPolygon(c, {P8{C8(m.x - r), C8(m.y - r / 2)}, P8{C8(m.x - r / 2), C8(m.y - r - r / 3)}, P8{C8(m.x - r / 4), C8(m.y - r + 2)}},
              Rgb{220, 120, 150});
  FillPolygon(c, {P8{C8(m.x + r), C8(m.y - r / 2)}, P8{C8(m.x + r / 2), C8(m.y - r - r / 3)}, P8{C8(m.x + r / 4), C8(m.y - r + 2)}},
              Rgb{220, 120, 150});
  FillCircle(c, Centre8(m), 8 * r + 8, Rgb{200, 106, 136});
  FillCircle(c, Centre8(m), 8 * r, Rgb{248, 180, 198});
  FillEllipse(c, P8{C8(m.x), C8(m.y + r / 4)}, 8 * r * 2 / 5, 8 * r / 4, Rgb{226, 130, 162});
  FillEllipse(c, P8{C8(m.x - r / 7), C8(m.y + r / 4)}, 8 * r / 14, 8 * r / 9, Rgb{120, 50, 70});
  FillEllipse(c, P8{C8(m.x + r / 7), C8(m.y + r / 4)}, 8 * r / 14, 8 * r / 9, Rgb{120, 50, 70});
  FillCircle(c, P8{C8(m.x - r / 3), C8(m.y - r / 4)}, 8 * r / 9, kBlack);
  FillCircle(c, P8{C8(m.x + r / 3), C8(m.y - r / 4)}, 8 * r / 9, kBlack);
  FillCircle(c, P8{C8(m.x - r / 3) - 6, C8(m.y - r / 4) - 6}, 8 * r / 30 + 2, kWhite);
  FillCircle(c, P8{C8(m.x + r / 3) - 6, C8(m.y - r / 4) - 6}, 8 * r / 30 + 2, kWhite);
}

void DrawBadge(Canvas& c, Spot o, bool second) {
  // Drawn on its own 21 x 21 tile (the badge and its border) so the stripe
  // stays inside.
  Canvas tile(21, 21, Rgb{40, 12, 16});
  const Box b{1, 1, 19, 19};
  Fill(tile, Box{b.left, b.top, b.right, b.top + 9}, kWhite);
  // The red stripe rising to the right.
  const int w8 = second ? 30 : 22;
  FillPolygon(tile,
              {P8{E8(b.left) - w8, E8(b.top + 10)}, P8{E8(b.left) + w8, E8(b.top + 10)},
               P8{E8(b.right + 1) + w8, E8(b.top)}, P8{E8(b.right + 1) - w8, E8(b.top)}},
              Hex(0xC01317));
  FrameRect(tile, 0, 0, 20, 20, Rgb{40, 12, 16});
  Fill(tile, Box{b.left, b.top + 10, b.right, b.top + 12}, kBlack);
  if (second) {
    FillGradientV(tile, b.left, b.top + 13, b.right, b.bottom, Rgb{255, 214, 0}, Rgb{226, 160, 0});
  } else {
    Fill(tile, Box{b.left, b.top + 13, b.right, b.bottom}, Rgb{255, 212, 0});
  }
  const Box at = At(kBadge, o);
  c.Draw(tile, at.left - 1, at.top - 1);
}

void DrawWelcome(Canvas& c, const World& w) {
  const Spot o = kWelcomeOrigin;
  const bool free = w.screen == Screen::FreeSpinsIntro;
  FillGradientV(c, 0, kHeaderBottom + 1, kSideBarLeft - 1, kPageHeight - 1, free ? Rgb{70, 20, 90} : Rgb{52, 22, 74},
                Rgb{18, 8, 30});
  const Box card{o.x - 215, o.y - 232, o.x + 311, o.y + 160};
  FillRoundRect(c, card.left, card.top, card.right, card.bottom, 18, Rgb{110, 76, 160});
  FillRoundRect(c, card.left + 3, card.top + 3, card.right - 3, card.bottom - 3, 15, Rgb{40, 24, 62});
  const int cx = o.x + 48;
  DrawLabelShadowed(c, cx, o.y - 212, free ? "FREE SPINS!" : "GRUNZEL", 6, Rgb{255, 204, 76}, Rgb{96, 36, 10});
  DrawPig(c, Spot{cx, o.y - 100}, 48);
  DrawBadge(c, o, free);
  DrawLabel(c, o.x + 20, o.y - 7, free ? "5 FREE SPINS" : "GAME " + std::to_string(w.gameNumber), 2,
            kWhite);
  DrawLabelCentred(c, cx, o.y + 36, free ? "THE MACHINE TURNS VIOLET" : "1000 TOKENS TO START", 1, kLilac);
  DrawButton(c, At(kPlayButton, o), 12, kPlayLook, free ? "START" : "PLAY", 3);
}

// ---- Bonus intro ---------------------------------------------------------------------

void DrawBonusIntro(Canvas& c, const World& w) {
  const Spot o = kBonusIntroOrigin;
  FillGradientV(c, 0, kHeaderBottom + 1, kSideBarLeft - 1, kPageHeight - 1, Rgb{84, 18, 50}, Rgb{26, 6, 22});
  const int cx = o.x + 36;
  DrawLabelShadowed(c, cx, o.y - 190, "BONUS ROUND!", 5, Rgb{255, 210, 80}, Rgb{90, 20, 20});
  DrawLabelCentred(c, cx, o.y - 130, w.style == 0 ? "TRUFFLE HUNT" : "GIFT SHOWER", 3, kWhite);
  DrawLabelCentred(c, cx, o.y - 90, "PICK ONE AND KEEP WHAT IS INSIDE", 1, Rgb{255, 190, 200});
  DrawPig(c, Spot{cx - 150, o.y - 20}, 30);
  const Box bar = At(kBonusBar, o);
  // End caps, then the bar: orange edges top and bottom, yellow between.
  FillRoundRect(c, bar.left, bar.top, bar.left + 8, bar.bottom, 4, Rgb{122, 56, 8});
  FillRoundRect(c, bar.right - 8, bar.top, bar.right, bar.bottom, 4, Rgb{122, 56, 8});
  const int l = o.x - 6, r = o.x + 78;
  Fill(c, Box{l, o.y - 13, r, o.y - 12}, kOrange);
  Fill(c, Box{l, o.y + 12, r, o.y + 13}, kOrange);
  for (int y = o.y - 11; y <= o.y + 11; ++y) {
    const Rgb row = w.style == 0 ? Mix(Hex(0xFCE001), Hex(0xE6C100), y - (o.y - 11), 22) : Hex(0xFEE202);
    Fill(c, Box{l, y, r, y}, row);
    // Ribs every six columns after the plain left end.
    for (int x = o.x + 6; x <= r; x += 6) c.Set(x, y, Mix(row, Rgb{200, 110, 0}, 2, 5));
  }
  DrawLabelCentred(c, o.x + 42, o.y - 6, "GO!", 2, Rgb{110, 46, 0});
}

// ---- Bonus complete -------------------------------------------------------------------

void DrawGift(Canvas& c, Spot m, int form);
void DrawTruffle(Canvas& c, Spot m);

void DrawBonusEnd(Canvas& c, const World& w) {
  const Spot o = kBonusEndOrigin;
  Fill(c, Box{0, kHeaderBottom + 1, kSideBarLeft - 1, kPageHeight - 1}, Hex(0x378CE6));
  for (int i = 0; i < 6; ++i)
    FillCircle(c, P8{C8(60 + 140 * i), C8(i % 2 == 0 ? 520 : 90)}, 8 * (18 + 4 * (i % 3)), Rgb{70, 156, 238});
  const Box d = At(kAwardDialog, o);
  FillRoundRect(c, d.left, d.top, d.right, d.bottom, 12, kWhite);
  FillRoundRect(c, d.left + 3, d.top + 3, d.right - 3, d.bottom - 3, 9, Hex(0x59A1FF));
  const int cx = o.x + 162;
  DrawLabelShadowed(c, cx, o.y + 18, "BONUS COMPLETE!", 2, kWhite, Rgb{30, 80, 160});
  DrawLabelCentred(c, cx, o.y + 48, "THE PRIZE YOU FOUND", 1, Rgb{230, 240, 255});
  DrawGift(c, Spot{cx - 40, o.y + 92}, 0);
  DrawTruffle(c, Spot{cx + 40, o.y + 94});
  DrawButton(c, At(kCollectButton, o), 9, kCollectLook, "COLLECT", 2);
  DrawLabelCentred(c, o.x + 168, o.y + 174, "AWARD", 1, kWhite);
  const Box a = At(kAwardDisplay, o);
  FillRoundRect(c, a.left, a.top, a.right, a.bottom, 5, kWhite);
  DrawNumberAt(c, o, kAwardRight, kAwardPhase, kAwardBaseline, w.award, kAwardInk);
}

// ---- Pick screens -----------------------------------------------------------------------

void DrawGift(Canvas& c, Spot m, int form) {
  if (form == 0) {
    // A wrapped box with a bow.
    FillRoundRect(c, m.x - 15, m.y - 10, m.x + 15, m.y + 17, 3, Rgb{120, 16, 24});
    FillRoundRect(c, m.x - 14, m.y - 9, m.x + 14, m.y + 16, 2, Rgb{214, 42, 52});
    Fill(c, Box{m.x - 17, m.y - 13, m.x + 17, m.y - 6}, Rgb{120, 16, 24});
    Fill(c, Box{m.x - 16, m.y - 12, m.x + 16, m.y - 7}, Rgb{236, 70, 76});
    Fill(c, Box{m.x - 2, m.y - 12, m.x + 2, m.y + 16}, Rgb{252, 214, 64});
    Fill(c, Box{m.x - 14, m.y + 2, m.x + 14, m.y + 5}, Rgb{252, 214, 64});
    FillEllipse(c, P8{C8(m.x - 6), C8(m.y - 17)}, 8 * 6, 8 * 4, Rgb{252, 214, 64});
    FillEllipse(c, P8{C8(m.x + 6), C8(m.y - 17)}, 8 * 6, 8 * 4, Rgb{252, 214, 64});
    FillEllipse(c, P8{C8(m.x - 6), C8(m.y - 17)}, 8 * 3, 8 * 2, Rgb{200, 140, 20});
    FillEllipse(c, P8{C8(m.x + 6), C8(m.y - 17)}, 8 * 3, 8 * 2, Rgb{200, 140, 20});
    FillCircle(c, P8{C8(m.x), C8(m.y - 15)}, 8 * 3, Rgb{230, 170, 30});
    // A tag hangs from the ribbon's crossing.
    Fill(c, Box{m.x - 1, m.y - 1, m.x + 1, m.y + 1}, Rgb{110, 60, 10});
  } else {
    // A tied pouch.
    FillEllipse(c, P8{C8(m.x), C8(m.y + 6)}, 8 * 16, 8 * 13, Rgb{30, 90, 52});
    FillEllipse(c, P8{C8(m.x), C8(m.y + 6)}, 8 * 15, 8 * 12, Rgb{62, 164, 96});
    // The gathered top, a little frilled.
    FillPolygon(c, {P8{C8(m.x - 11), C8(m.y - 17)}, P8{C8(m.x + 11), C8(m.y - 17)}, P8{C8(m.x + 5), C8(m.y - 3)},
                    P8{C8(m.x - 5), C8(m.y - 3)}},
                Rgb{30, 90, 52});
    FillPolygon(c, {P8{C8(m.x - 9), C8(m.y - 16)}, P8{C8(m.x + 9), C8(m.y - 16)}, P8{C8(m.x + 4), C8(m.y - 4)},
                    P8{C8(m.x - 4), C8(m.y - 4)}},
                Rgb{84, 186, 116});
    for (int i = -2; i <= 2; ++i) FillCircle(c, P8{C8(m.x + 4 * i), C8(m.y - 16)}, 14, Rgb{84, 186, 116});
    Fill(c, Box{m.x - 6, m.y - 3, m.x + 6, m.y + 1}, Rgb{120, 70, 24});
    Fill(c, Box{m.x - 6, m.y - 1, m.x + 6, m.y - 1}, Rgb{190, 130, 60});
    FillCircle(c, P8{C8(m.x - 7), C8(m.y + 1)}, 14, Rgb{250, 220, 120});
    FillCircle(c, P8{C8(m.x + 7), C8(m.y + 1)}, 14, Rgb{250, 220, 120});
    // A coin sewn on the front.
    FillCircle(c, P8{C8(m.x), C8(m.y + 10)}, 8 * 5, Rgb{170, 120, 20});
    FillCircle(c, P8{C8(m.x), C8(m.y + 10)}, 8 * 4, Rgb{250, 210, 70});
    Fill(c, Box{m.x - 1, m.y + 8, m.x + 1, m.y + 12}, Rgb{200, 150, 30});
  }
}

void DrawTruffle(Canvas& c, Spot m) {
  FillEllipse(c, P8{C8(m.x), C8(m.y + 4)}, 8 * 18, 8 * 12, Rgb{94, 60, 30});
  FillEllipse(c, P8{C8(m.x), C8(m.y + 3)}, 8 * 17, 8 * 11, Rgb{150, 100, 56});
  FillCircle(c, Centre8(m), 8 * 7, Rgb{40, 28, 22});
  FillCircle(c, P8{C8(m.x - 3), C8(m.y - 2)}, 12, Rgb{110, 90, 76});
  c.Set(m.x + 2, m.y + 1, Rgb{200, 180, 160});
  c.Set(m.x - 1, m.y + 3, Rgb{170, 150, 130});
  c.Set(m.x + 3, m.y - 3, Rgb{170, 150, 130});
}

void DrawPickScreen(Canvas& c, const World& w) {
  const bool gifts = w.screen == Screen::GiftPick;
  const Spot o = gifts ? kGiftOrigin : kTruffleOrigin;
  if (gifts) {
    Fill(c, Box{0, kHeaderBottom + 1, kSideBarLeft - 1, kPageHeight - 1}, Rgb{200, 212, 232});
    DrawLabelShadowed(c, o.x + 212, o.y - 190, "PICK A GIFT", 4, Rgb{60, 70, 120}, Rgb{160, 172, 200});
    DrawLabelCentred(c, o.x + 212, o.y - 140, "ONE OF THEM IS YOURS", 2, Rgb{90, 100, 140});
    DrawPig(c, Spot{o.x + 212, o.y + 130}, 44);
    DrawLabelCentred(c, o.x + 212, o.y + 196, "GRUNZEL CANNOT WAIT TO SEE WHAT IS INSIDE", 1, Rgb{90, 100, 140});
    const Box f = At(kGiftFrame, o);
    FillRoundRect(c, f.left, f.top, f.right, f.bottom, 12, kGold);
    FillRoundRect(c, f.left + 4, f.top + 4, f.right - 4, f.bottom - 4, 8, Rgb{224, 232, 244});
  } else {
    Fill(c, Box{0, kHeaderBottom + 1, kSideBarLeft - 1, kPageHeight - 1}, Hex(0x92A4D2));
    DrawLabelShadowed(c, o.x + 178, o.y - 150, "FIND THE TRUFFLE", 4, Rgb{250, 246, 220}, Rgb{70, 80, 120});
    DrawLabelCentred(c, o.x + 178, o.y - 96, "GRUNZEL SNIFFS. YOU DIG.", 2, Rgb{40, 50, 90});
    DrawPig(c, Spot{o.x - 110, o.y + 110}, 40);
    const Box f = At(kTruffleFrame, o);
    FillRoundRect(c, f.left, f.top, f.right, f.bottom, 9, Rgb{236, 170, 48});
    FillRoundRect(c, f.left + 3, f.top + 3, f.right - 3, f.bottom - 3, 6, Rgb{96, 140, 70});
    for (int i = 0; i < 14; ++i)
      StrokeLine(c, P8{C8(f.left + 20 + 25 * i), C8(f.top + 12 + (i * 37) % 190)},
                 P8{C8(f.left + 23 + 25 * i), C8(f.top + 6 + (i * 37) % 190)}, 10, Rgb{80, 122, 58});
  }
  for (const BonusItem& item : w.picks) {
    const Spot s = gifts ? GiftSlot(item.slot) : TruffleSlot(item.slot);
    const Spot m{o.x + s.x, o.y + s.y};
    if (gifts) {
      DrawGift(c, m, item.form);
    } else {
      DrawTruffle(c, m);
    }
  }
}

}  // namespace

void DrawPage(const World& w, Canvas& page) {
  switch (w.screen) {
    case Screen::Slot:
    case Screen::GameOver: DrawSlotMachine(page, w); break;
    case Screen::Welcome:
    case Screen::FreeSpinsIntro: DrawWelcome(page, w); break;
    case Screen::BonusIntro: DrawBonusIntro(page, w); break;
    case Screen::BonusEnd: DrawBonusEnd(page, w); break;
    case Screen::GiftPick:
    case Screen::TrufflePick: DrawPickScreen(page, w); break;
  }
  DrawChrome(page);
}

}  // namespace grunzel
