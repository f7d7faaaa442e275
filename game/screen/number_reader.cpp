// GameScreen's number operations: the token counter, the lines and bet
// displays, the last result and the award, read with the digit glyphs.
#include "game/screen/game_screen.h"

#include "game/pixels/matching.h"

namespace trufflo {

namespace {
/// The green digits of the machine's displays, and the dark ones of the award.
constexpr Colour kDisplayDigits = MakeColour(147, 255, 26);
constexpr Colour kAwardDigits = MakeColour(36, 35, 35);
constexpr Colour kBlack = MakeColour(0, 0, 0);
constexpr Colour kWhite = MakeColour(255, 255, 255);
}  // namespace

int GameScreen::ReadNumber(const Rect& rect, Colour digit, Colour background, int tolerance) {
  textRecog_.Init(gameWindow_, kDigitGlyphSet);
  return TextRecog::ParseNumber(textRecog_.ReadText(rect, digit, background, tolerance, 1, true));
}

int GameScreen::ReadNumberIn(const Rect& rect) { return ReadNumber(rect, kDisplayDigits, kBlack, 35); }

int GameScreen::ReadTokenCount() {
  const Point o = origin_;
  return ReadNumber(Rect{o.x - 335, o.y - 22, o.x - 243, o.y - 6}, kDisplayDigits, kBlack, 35);
}

int GameScreen::ReadLastWin() {
  const Point o = origin_;
  return ReadNumber(Rect{o.x + 55, o.y - 25, o.x + 114, o.y - 5}, kDisplayDigits, kWhite, 35);
}

bool GameScreen::RecaptureGame() { return IsGameValid() && CaptureFrameSnapshot(platform_, gameWindow_); }

int GameScreen::ReadAward() {
  const Point o = origin_;
  return ReadNumber(Rect{o.x + 99, o.y + 190, o.x + 237, o.y + 217}, kAwardDigits, kWhite, 25);
}

}  // namespace trufflo
