#pragma once
// Where everything lies on the game page (848 x 600 pixels, page
// coordinates: x to the right, y down from the page's top-left).
//
// The page
//   header band        y 0..35, full width, dark blue-green (0A2E40)
//   site side bar      x 806..847, y 36..599; the home icon (a white house
//                      on 0A2E40, picture 988) at (814, 84), 23 x 23
//   game area          x 0..805, y 36..599
//
// Every screen has an anchor, a small distinctive picture whose centre is
// the screen's origin (ox, oy); everything the player reads or clicks lies
// at fixed offsets from it. The origins (page coordinates):
//
//   screen                         kind  anchor pictures     origin
//   slot machine                   4     157 (194 free spins)  (505, 520)
//   game over, play again panel    5     998 / 997 / 996     (505, 520)
//   welcome, free-spins intro      6     171 / 205           (355, 300)
//   bonus intro                    7     173 / 174           (367, 330)
//   bonus complete (award)         1     994                 (241, 200)
//   gift pick                      2     184                 (198, 320)
//   truffle pick                   3     182                 (227, 238)
//
// Slot machine, relative to its origin:
//   reel window        5 columns x 3 rows of 86 x 51 cells; the symbol of
//                      column c, row r is centred at (ox-312+86c, oy-392+51r)
//   halo rack          halo k (1 bottom .. 3 top) is a golden ring centred at
//                      (ox+95, oy-280), (ox+96, oy-333), (ox+98, oy-386)
//   message area       the halo prize note with its TAKE button at
//                      (ox-168..ox-88, oy-163..oy-132) and the big-win note
//                      with its OK button at (ox-160..ox-112, oy-92..oy-60)
//   displays           tokens (ox-340..ox-238, oy-27..oy-3), lines
//                      (ox-196..ox-164, oy-27..oy-3) and bet (ox-138..ox-103,
//                      oy-26..oy-4) in green on black; the last result
//                      (ox+52..ox+117, oy-28..oy-4) in green on white
//   buttons            LINES (ox-238..ox-174, oy+5..oy+33), BET (ox-152..
//                      ox-88, oy+4..oy+33), INFO (ox-69..ox-1, oy+5..oy+32),
//                      SPIN (ox+19..ox+101, oy+2..oy+31); the anchor, a 9 x 9
//                      shaded stud, sits between INFO and SPIN
// Game over: the slot machine with its buttons disabled; the SPIN button
//   gives way to the play-again panel: an orange-framed yellow box whose
//   left frame is the anchor (ox-3..ox+34) and a dark bar (212121) with
//   PLAY AGAIN (ox+35..ox+154, oy-3..oy+30); the panel answers clicks in
//   (ox-3..ox+155, oy-14..oy+30).
// Welcome / free-spins intro: a badge (the anchor, 19 x 19) and the PLAY or
//   START button (ox-9..ox+106, oy+71..oy+110).
// Bonus intro: a ribbed yellow bar with orange edges, the anchor being its
//   left end, (ox-10..ox+82, oy-13..oy+13).
// Bonus complete: a blue dialog whose rounded white top-left corner is the
//   anchor (ox-5..ox+330, oy-5..oy+240), the COLLECT button (ox+129..ox+252,
//   oy+131..oy+158) and the award (dark on white, ox+95..ox+241,
//   oy+186..oy+221).
// Gift pick: a gold frame (ox-7..ox+430, oy-100..oy+7) whose bottom-left
//   corner is the anchor; up to 10 gift slots centred at
//   (ox+50+80i, oy-70+42j), i 0..4, j 0..1.
// Truffle pick: a gold frame (ox-6..ox+362, oy-6..oy+215) whose top-left
//   corner is the anchor; up to 9 truffle slots centred at
//   (ox+90+100i, oy+35+70j), i, j 0..2.

namespace grunzel {

inline constexpr int kPageWidth = 848;
inline constexpr int kPageHeight = 600;

/// An inclusive rectangle in page coordinates.
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  constexpr bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  constexpr Box Moved(int dx, int dy) const { return Box{left + dx, top + dy, right + dx, bottom + dy}; }
  friend constexpr bool operator==(const Box&, const Box&) = default;
};

/// A point in page coordinates.
struct Spot {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(const Spot&, const Spot&) = default;
};

namespace layout {

inline constexpr int kHeaderBottom = 35;
inline constexpr int kSideBarLeft = 806;
inline constexpr Box kHomeIcon{814, 84, 836, 106};

inline constexpr Spot kSlotOrigin{505, 520};
inline constexpr Spot kWelcomeOrigin{355, 300};
inline constexpr Spot kBonusIntroOrigin{367, 330};
inline constexpr Spot kBonusEndOrigin{241, 200};
inline constexpr Spot kGiftOrigin{198, 320};
inline constexpr Spot kTruffleOrigin{227, 238};

// ---- Slot machine (offsets from its origin) --------------------------------
inline constexpr int kCellPitchX = 86;
inline constexpr int kCellPitchY = 51;
/// Centre of the symbol of column c, row r, relative to the origin.
constexpr Spot CellCentre(int column, int row) { return Spot{-312 + kCellPitchX * column, -392 + kCellPitchY * row}; }
/// The cell's box, relative to the origin.
constexpr Box CellBox(int column, int row) {
  const Spot c = CellCentre(column, row);
  return Box{c.x - 43, c.y - 25, c.x + 42, c.y + 25};
}
inline constexpr Box kReelWindow{-358, -421, 71, -263};
/// Centre of halo k (1 to 3), relative to the origin.
constexpr Spot HaloCentre(int k) { return k == 1 ? Spot{95, -280} : (k == 2 ? Spot{96, -333} : Spot{98, -386}); }
inline constexpr int kHaloOuterRadius = 15;  // pixels; clicks within 17 pick the halo up
inline constexpr Box kHaloRack{77, -408, 118, -258};
inline constexpr Box kMessageArea{-362, -252, 118, -48};
inline constexpr Box kHaloNote{-330, -176, 100, -119};
inline constexpr Box kTakeButton{-168, -163, -88, -132};
inline constexpr Box kBigWinNote{-330, -105, 100, -47};
inline constexpr Box kOkButton{-160, -92, -112, -60};
inline constexpr Box kPanel{-362, -44, 160, 40};
inline constexpr Box kTokenDisplay{-340, -27, -238, -3};
inline constexpr Box kLinesDisplay{-196, -27, -164, -3};
inline constexpr Box kBetDisplay{-138, -26, -103, -4};
inline constexpr Box kWinDisplay{52, -28, 117, -4};
inline constexpr Box kLinesButton{-238, 5, -174, 33};
inline constexpr Box kBetButton{-152, 4, -88, 33};
inline constexpr Box kInfoButton{-69, 5, -1, 32};
inline constexpr Box kSpinButton{19, 2, 101, 31};
inline constexpr Box kStud{-4, -4, 4, 4};
// Number pens (pen units, see digits.h) and baselines, relative to the origin.
inline constexpr int kTokenRight = -245;
inline constexpr int kLinesRight = -174;
inline constexpr int kBetRight = -110;
inline constexpr int kWinRight = 112;
inline constexpr int kTokenBaseline = -10;
inline constexpr int kLinesBaseline = -10;
inline constexpr int kBetBaseline = -10;
inline constexpr int kWinBaseline = -10;

// ---- Game over (same origin as the slot machine) ----------------------------
inline constexpr Box kReplayBox{-3, -14, 34, 16};
inline constexpr Box kReplayBar{35, -3, 154, 30};
inline constexpr Box kPlayAgainHit{-3, -14, 155, 30};

// ---- Welcome / free-spins intro --------------------------------------------
inline constexpr Box kBadge{-9, -9, 9, 9};
inline constexpr Box kPlayButton{-9, 71, 106, 110};

// ---- Bonus intro ------------------------------------------------------------
inline constexpr Box kBonusBar{-10, -13, 82, 13};

// ---- Bonus complete -----------------------------------------------------------
inline constexpr Box kAwardDialog{-5, -5, 330, 240};
inline constexpr Box kCollectButton{129, 131, 252, 158};
inline constexpr Box kAwardDisplay{95, 186, 241, 221};
inline constexpr int kAwardRight = 200;
inline constexpr int kAwardBaseline = 208;

// ---- Pick screens -------------------------------------------------------------
inline constexpr Box kGiftFrame{-7, -100, 430, 7};
constexpr Spot GiftSlot(int i) { return Spot{50 + 80 * (i % 5), -70 + 42 * (i / 5)}; }
inline constexpr int kGiftSlots = 10;
inline constexpr Box kTruffleFrame{-6, -6, 362, 215};
constexpr Spot TruffleSlot(int i) { return Spot{90 + 100 * (i % 3), 35 + 70 * (i / 3)}; }
inline constexpr int kTruffleSlots = 9;
inline constexpr int kPickRadius = 16;  // clicks within this distance pick the item

}  // namespace layout
}  // namespace grunzel
