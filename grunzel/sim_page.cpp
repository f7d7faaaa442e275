#include "grunzel/sim_page.h"

#include "grunzel/bitmap_adapter.h"

namespace grunzel {

trufflo::BitmapPtr GamePage::Render() const { return ToBitmap(game_.Render()); }

}  // namespace grunzel
