#pragma once
// Converts the game's pictures to the program's Bitmap (24 bits, rows stored
// bottom-up), for tests and for the simulated desktop that shows the game.
#include "standin/game/canvas.h"
#include "platform/bitmap.h"

namespace grunzel {

/// The canvas as a 24-bit trufflo::Bitmap; null for an empty canvas.
trufflo::BitmapPtr ToBitmap(const Canvas& canvas);
/// Copies the canvas into `target` with its top-left at (x, y), clipped.
void DrawInto(const Canvas& canvas, trufflo::Bitmap& target, int x, int y);

}  // namespace grunzel
