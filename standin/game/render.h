#pragma once
// Drawing the game's page from its state (used by Game::Render).
#include "standin/game/canvas.h"
#include "standin/game/game.h"

namespace grunzel {

/// Draws the whole page for `world` into `page` (kPageWidth x kPageHeight).
void DrawPage(const World& world, Canvas& page);

}  // namespace grunzel
