#pragma once
// CTransBmp: a picture that draws itself with white transparent, onto one of
// the program's own pictures. The display panel draws its marker, the control
// pictures and the shrunken hint picture with it.
//
// Where the window system combines picture, mask and destination with raster
// operations (destination ^ picture, & mask, ^ picture), the result is the
// destination where the mask is 1 and the picture where it is 0; that is
// what Draw computes, pixel by pixel, into a 24-bit target.
//
// DrawStretched stands for the window system's halftone stretch with a box
// filter (area averaging). Each target pixel covers a rectangle of the
// picture, partly covering the picture pixels at its edges; each picture
// pixel weighs with the area it shares with that rectangle. Then:
//   - mask: the target pixel is drawn when the non-white (mask 0) pixels make
//     at least half of the covered area, and keeps the target otherwise;
//   - colour: a drawn pixel takes the area-weighted mean of the non-white
//     pixels alone, each channel rounded to nearest (halves up).
// White thus never mixes into a colour, so a shrunken picture has no light
// fringe where it meets the white around it. At the picture's own size this
// is exactly Draw. All arithmetic is integer: results are the same everywhere.
#include "game/pixels/matching.h"
#include "platform/bitmap.h"

namespace trufflo {

class CTransBmp {
 public:
  /// A view of `picture` (any depth), which the caller keeps alive while
  /// drawing; null is a picture without a bitmap, which draws nothing.
  explicit CTransBmp(const Bitmap* picture = nullptr) : picture_(picture) {}
  virtual ~CTransBmp() = default;
  CTransBmp(const CTransBmp&) = default;
  CTransBmp& operator=(const CTransBmp&) = default;

  /// Width and height of the picture in pixels; 0 x 0 without a bitmap.
  PictureSize GetSize() const { return BitmapSize(picture_); }

  /// A new one-bit picture of the picture's size, palette black (0) and
  /// white (1): 1 where the picture is white, 0 elsewhere. Null without a
  /// bitmap. The caller owns it.
  BitmapPtr CreateMask() const;

  /// Draws the picture at its own size with its top-left corner at (x, y) of
  /// a 24-bit `target`, white transparent; what lies outside the target is
  /// clipped. Any other target depth is left unchanged.
  void Draw(Bitmap& target, int x, int y) const;

  /// Draws the picture scaled to width x height with its top-left corner at
  /// (x, y), white transparent, resampled as the file comment says; clipped
  /// like Draw. A width or height below 1 draws nothing.
  void DrawStretched(Bitmap& target, int x, int y, int width, int height) const;

 private:
  const Bitmap* picture_;
};

}  // namespace trufflo
