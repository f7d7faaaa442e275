#pragma once
// Template pictures: the small pictures of the game's screens that searches
// look for, addressed by number.
#include <functional>

#include "platform/bitmap.h"

namespace trufflo {

/// Picture number `id` as a new bitmap owned by the caller; null when there
/// is no such picture or it is not a readable BMP file. Searches load their
/// templates anew each time and drop them afterwards.
BitmapPtr LoadTemplate(int id);

/// Where LoadTemplate takes pictures from: by default the pictures built into
/// the program (res/<id>.bmp).
using TemplateSource = std::function<BitmapPtr(int id)>;

/// Makes LoadTemplate ask `source` (an empty function restores the built-in
/// pictures) and returns the source used so far. For tests and tools that
/// supply pictures of their own; set it before searching, on the same thread.
TemplateSource SetTemplateSource(TemplateSource source);

/// The built-in picture `id` (what LoadTemplate answers by default).
BitmapPtr LoadBuiltInTemplate(int id);

}  // namespace trufflo
