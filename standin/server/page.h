#pragma once
// The game's web page: the game's picture at the page's top-left, kept up to
// date from the server, passing the user's clicks back.
#include <string>

namespace grunzel::server {

/// How the page draws the game's picture on its canvas.
enum class CanvasMode {
  /// A canvas of the game's size, the picture drawn 1:1; the browser scales
  /// the canvas to the display (nearest pixel).
  kPage,
  /// As many HTML5 games do: the canvas's backing store is its CSS size
  /// times the device pixel ratio, the picture drawn scaled into it with
  /// image smoothing (and again whenever the ratio changes, as on zooming).
  kDevice,
};

/// The HTML of the game page (the same for every room).
std::string GamePageHtml(CanvasMode mode = CanvasMode::kPage);

}  // namespace grunzel::server
