#pragma once
// Drawing the game's page from its state (used by Game::Render).
#include "grunzel/canvas.h"
#include "grunzel/game.h"

namespace grunzel {

/// Draws the whole page for `world` into `page` (kPageWidth x kPageHeight).
void DrawPage(const World& world, Canvas& page);

}  // namespace grunzel
