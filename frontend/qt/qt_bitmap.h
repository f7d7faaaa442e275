#pragma once
// The program's pictures as Qt images.
#include <QImage>
#include <QPixmap>

#include "platform/bitmap.h"

namespace trufflo::qt {

/// A copy of `bitmap` as a 32-bit image; a null image for a null bitmap.
QImage ToImage(const Bitmap* bitmap);
/// The numbered picture `id` of the program's resources; a null pixmap when missing.
QPixmap ResourcePixmap(int id);

}  // namespace trufflo::qt
