#pragma once
// Screen capture on X11: the root window's pixels, through a shared-memory
// segment (MIT-SHM) where the server allows it, else through the protocol
// (XGetImage, many times slower for large areas).
//
// Xwayland refuses to read its root window (BadMatch for XGetImage; 22.1
// answers XShmGetImage with black and no error: the screen is the
// compositor's, not the X server's), which one pixel read at the first
// capture tells.
// There each top-level X window still has its own pixels, so the capture is
// built from them, bottom to top; the parts no X window covers stay black.
// When not even that reads anything, the capture fails and says why.
//
// Threads: see X11Connection.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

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
  std::string CaptureFailure() const override { return failure_; }

  /// Whether captures go through shared memory (false once the server
  /// refused it: no MIT-SHM, or a display on another machine).
  bool UsesSharedMemory() const { return shmUsable_; }
  /// Whether captures read the root window (false once the server refused
  /// it: they are then built from the top-level windows).
  bool ReadsRoot() const { return rootReadable_; }

  /// Builds captures from the top-level windows from now on, as where the
  /// root cannot be read (tests stage Xwayland's refusal on other servers).
  void StopReadingRoot(const std::string& why);
  /// Called with each top-level window a capture built from windows is
  /// about to read, after its place was taken (tests let one vanish there).
  void SetWindowReadHook(std::function<void(unsigned long)> hook) { windowReadHook_ = std::move(hook); }

 private:
  /// Reads the w x h area at (x, y) of `drawable` into `out` at (outX, outY).
  bool ReadShared(unsigned long drawable, int x, int y, int w, int h, Bitmap& out, int outX, int outY);
  bool ReadPlain(unsigned long drawable, int x, int y, int w, int h, Bitmap& out, int outX, int outY);
  /// Reads the w x h screen area at (x, y) from the viewable top-level
  /// windows over it, bottom to top; false when none could be read.
  bool ReadFromWindows(int x, int y, int w, int h, Bitmap& out, int outX, int outY);
  /// Notes why the screen cannot be read (empty: it can), logged on change.
  void SetFailure(std::string why);
  /// A segment of at least `bytes`, attached to the server; false when the
  /// server refuses it (captures then stop using shared memory).
  bool EnsureSegment(std::size_t bytes);
  void ReleaseSegment();

  X11Connection& c_;
  bool shmUsable_ = false;
  bool rootReadable_ = true;
  bool rootProbed_ = false;
  std::string failure_;
  std::function<void(unsigned long)> windowReadHook_;
  /// The shared segment, reused while large enough.
  struct Segment;
  std::unique_ptr<Segment> segment_;
};

}  // namespace trufflo::x11
