#include "standin/bridge/sim_page.h"

#include "standin/bridge/bitmap_adapter.h"

namespace grunzel {

trufflo::BitmapPtr GamePage::Render() const { return ToBitmap(game_.Render()); }

}  // namespace grunzel
