#pragma once
// Screen capture on X11: the root window's pixels, through a shared-memory
// segment (MIT-SHM) where the server allows it, else through the protocol
// (XGetImage, many times slower for large areas).
//
// Threads: see X11Connection.
#include <cstddef>
#include <memory>

#include "platform/screen_capture.h"
#include "platform/x11/x11_connection.h"

namespace trufflo::x11 {

class X11ScreenCapture final : public ScreenCapture {
 public:
  explicit X11ScreenCapture(X11Connection& connection);
  ~X11ScreenCapture() override;
  X11ScreenCapture(const X11ScreenCapture&) = delete;
  X11ScreenCapture& operator=(const X11ScreenCapture&) = delete;

  /// The part of `r` on the root window as the server shows it; the rest
  /// black. Null for an empty rectangle or one too large for a picture.
  BitmapPtr CaptureScreen(const Rect& r) override;

  /// Whether captures go through shared memory (false once the server
  /// refused it: no MIT-SHM, or a display on another machine).
  bool UsesSharedMemory() const { return shmUsable_; }

 private:
  /// Reads the w x h area at (x, y) of the root into `out` at (outX, outY).
  bool ReadShared(int x, int y, int w, int h, Bitmap& out, int outX, int outY);
  bool ReadPlain(int x, int y, int w, int h, Bitmap& out, int outX, int outY);
  /// A segment of at least `bytes`, attached to the server; false when the
  /// server refuses it (captures then stop using shared memory).
  bool EnsureSegment(std::size_t bytes);
  void ReleaseSegment();

  X11Connection& c_;
  bool shmUsable_ = false;
  /// The shared segment, reused while large enough.
  struct Segment;
  std::unique_ptr<Segment> segment_;
};

}  // namespace trufflo::x11
