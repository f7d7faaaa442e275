#pragma once
// The game's web page: the game's picture at the page's top-left, kept up to
// date from the server, passing the user's clicks back.
#include <string>

namespace grunzel::server {

/// The HTML of the game page (the same for every room).
std::string GamePageHtml();

}  // namespace grunzel::server
