#include "platform/x11/x11_screen_capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/x11/x11_pixels.h"

namespace trufflo::x11 {

struct X11ScreenCapture::Segment {
  XShmSegmentInfo info{};
  std::size_t size = 0;
  bool attached = false;
};

namespace {

constexpr const char* kConnectionLost = "the connection to the X server is lost";
constexpr const char* kRootRefused = "the X server refuses to read its root window (as Xwayland does)";

bool IsIndexed(const Visual* v) {
  return v->c_class == PseudoColor || v->c_class == StaticColor || v->c_class == GrayScale ||
         v->c_class == StaticGray;
}

/// Reads an image's pixel layout, and for palette screens the colour map
/// (which may change between captures, so it is read with each one).
PixelLayout LayoutOf(Display* d, int screen, const XImage& image, std::array<Bgra, 256>& palette) {
  PixelLayout layout;
  layout.bitsPerPixel = image.bits_per_pixel;
  layout.msbFirst = image.byte_order == MSBFirst;
  const Visual* v = DefaultVisual(d, screen);
  if (!IsIndexed(v)) {
    layout.redMask = image.red_mask != 0 ? image.red_mask : v->red_mask;
    layout.greenMask = image.green_mask != 0 ? image.green_mask : v->green_mask;
    layout.blueMask = image.blue_mask != 0 ? image.blue_mask : v->blue_mask;
    return layout;
  }
  layout.redMask = layout.greenMask = layout.blueMask = 0;
  const int entries = std::clamp(v->map_entries, 0, 256);
  std::array<XColor, 256> colours{};
  for (int i = 0; i < entries; ++i) colours[static_cast<std::size_t>(i)].pixel = static_cast<unsigned long>(i);
  palette.fill(Bgra{});
  if (entries > 0) {
    XQueryColors(d, DefaultColormap(d, screen), colours.data(), entries);
    for (int i = 0; i < entries; ++i) {
      const XColor& c = colours[static_cast<std::size_t>(i)];
      palette[static_cast<std::size_t>(i)] = Bgra{static_cast<std::uint8_t>(c.blue >> 8),
                                                  static_cast<std::uint8_t>(c.green >> 8),
                                                  static_cast<std::uint8_t>(c.red >> 8), 0};
    }
  }
  layout.palette = &palette;
  return layout;
}

void CopyXImage(Display* d, int screen, const XImage& image, int w, int h, Bitmap& out, int outX, int outY) {
  std::array<Bgra, 256> palette{};
  const PixelLayout layout = LayoutOf(d, screen, image, palette);
  CopyImage(reinterpret_cast<const std::uint8_t*>(image.data), w, h, image.bytes_per_line, layout, out, outX, outY);
}

}  // namespace

X11ScreenCapture::X11ScreenCapture(X11Connection& connection)
    : c_(connection), segment_(std::make_unique<Segment>()) {
  shmUsable_ = c_.Alive() && XShmQueryExtension(c_.Xlib());
  if (!shmUsable_) Log().Write("x11.capture", "no MIT-SHM on this server: captures go through the protocol");
}

X11ScreenCapture::~X11ScreenCapture() { ReleaseSegment(); }

BitmapPtr X11ScreenCapture::CaptureScreen(const Rect& r) {
  const std::int64_t width = static_cast<std::int64_t>(r.right) - r.left + 1;
  const std::int64_t height = static_cast<std::int64_t>(r.bottom) - r.top + 1;
  if (width < 1 || height < 1 || width > INT32_MAX || height > INT32_MAX) return nullptr;
  if (!c_.Alive()) {
    SetFailure(kConnectionLost);
    return nullptr;
  }
  BitmapPtr out = Bitmap::Create(static_cast<int>(width), static_cast<int>(height), 24);  // black
  if (!out) return nullptr;
  // Only the part on the root can be read (the server refuses the rest).
  const int left = std::max(r.left, 0);
  const int top = std::max(r.top, 0);
  const int right = std::min(r.right, c_.RootWidth() - 1);
  const int bottom = std::min(r.bottom, c_.RootHeight() - 1);
  if (left > right || top > bottom) return out;
  const int w = right - left + 1;
  const int h = bottom - top + 1;
  const int outX = left - r.left;
  const int outY = top - r.top;
  if (rootReadable_ && !rootProbed_) {
    // Xwayland answers a shared-memory read of its root with black and no
    // error (seen with 22.1): one pixel read through the protocol tells.
    rootProbed_ = true;
    if (XImage* probe = XGetImage(c_.Xlib(), c_.Root(), 0, 0, 1, 1, AllPlanes, ZPixmap))
      XDestroyImage(probe);
    else
      StopReadingRoot(kRootRefused);
  }
  if (rootReadable_) {
    if (shmUsable_ && ReadShared(c_.Root(), left, top, w, h, *out, outX, outY)) {
      SetFailure({});
      return out;
    }
    if (ReadPlain(c_.Root(), left, top, w, h, *out, outX, outY)) {
      SetFailure({});
      return out;
    }
    StopReadingRoot(kRootRefused);
  }
  if (ReadFromWindows(left, top, w, h, *out, outX, outY)) {
    SetFailure({});
    return out;
  }
  SetFailure(c_.Alive() ? "the X server reads neither its root window nor any window on the screen"
                        : kConnectionLost);
  return nullptr;
}

void X11ScreenCapture::StopReadingRoot(const std::string& why) {
  if (!rootReadable_) return;
  rootReadable_ = false;
  Log().Write("x11.capture", why + ": captures are built from the visible top-level windows from now on");
}

void X11ScreenCapture::SetFailure(std::string why) {
  if (why == failure_) return;
  failure_ = std::move(why);
  if (failure_.empty())
    Log().Write("x11.capture", "the screen can be read again");
  else
    Log().Write("x11.capture", "capture failed: " + failure_);
}

bool X11ScreenCapture::ReadFromWindows(int x, int y, int w, int h, Bitmap& out, int outX, int outY) {
  Display* d = c_.Xlib();
  ::Window rootReturn = 0;
  ::Window parentReturn = 0;
  ::Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(d, c_.Root(), &rootReturn, &parentReturn, &children, &count) == 0) return false;
  const std::vector<::Window> order(children, children + count);  // bottom to top
  if (children != nullptr) XFree(children);
  const int screen = c_.Screen();
  bool read = false;
  for (const ::Window child : order) {
    // A window that vanishes between the list and a read answers an error
    // (recorded by the connection's handler) and is left out.
    XWindowAttributes a{};
    if (XGetWindowAttributes(d, child, &a) == 0) continue;
    if (a.map_state != IsViewable || a.c_class != InputOutput) continue;
    // The window's inside, on the root (top-level windows' parent).
    const int wx = a.x + a.border_width;
    const int wy = a.y + a.border_width;
    const int left = std::max(x, wx);
    const int top = std::max(y, wy);
    const int right = std::min(x + w, wx + a.width);
    const int bottom = std::min(y + h, wy + a.height);
    if (left >= right || top >= bottom) continue;
    if (windowReadHook_) windowReadHook_(child);
    const int ox = outX + (left - x);
    const int oy = outY + (top - y);
    // The shared segment's images have the screen's depth and visual.
    const bool sameFormat = a.depth == DefaultDepth(d, screen) && a.visual == DefaultVisual(d, screen);
    if (shmUsable_ && sameFormat && ReadShared(child, left - wx, top - wy, right - left, bottom - top, out, ox, oy)) {
      read = true;
      continue;
    }
    read = ReadPlain(child, left - wx, top - wy, right - left, bottom - top, out, ox, oy) || read;
  }
  return read;
}

bool X11ScreenCapture::ReadShared(unsigned long drawable, int x, int y, int w, int h, Bitmap& out, int outX, int outY) {
  Display* d = c_.Xlib();
  const int screen = c_.Screen();
  // An image header per capture (no server request); the segment behind it
  // is reused.
  XImage* image = XShmCreateImage(d, DefaultVisual(d, screen), static_cast<unsigned>(DefaultDepth(d, screen)), ZPixmap,
                                  nullptr, &segment_->info, static_cast<unsigned>(w), static_cast<unsigned>(h));
  if (image == nullptr) return false;
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(h);
  bool ok = EnsureSegment(bytes);
  if (ok) {
    image->data = segment_->info.shmaddr;
    ok = XShmGetImage(d, drawable, image, x, y, AllPlanes) != 0;
    if (ok) CopyXImage(d, screen, *image, w, h, out, outX, outY);
  }
  image->data = nullptr;  // the segment is not the image's to free
  XDestroyImage(image);
  return ok;
}

bool X11ScreenCapture::ReadPlain(unsigned long drawable, int x, int y, int w, int h, Bitmap& out, int outX, int outY) {
  Display* d = c_.Xlib();
  XImage* image = XGetImage(d, drawable, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  CopyXImage(d, c_.Screen(), *image, w, h, out, outX, outY);
  XDestroyImage(image);
  return true;
}

bool X11ScreenCapture::EnsureSegment(std::size_t bytes) {
  Segment& s = *segment_;
  if (s.attached && s.size >= bytes) return true;
  ReleaseSegment();
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) {
    const int error = errno;
    LogLine("x11.capture", [&] {
      return "shmget of " + std::to_string(bytes) + " bytes failed (" + std::strerror(error) +
             "): captures go through the protocol from now on";
    });
    shmUsable_ = false;
    return false;
  }
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    const int error = errno;
    LogLine("x11.capture", [&] {
      return std::string("shmat failed (") + std::strerror(error) + "): captures go through the protocol from now on";
    });
    shmctl(id, IPC_RMID, nullptr);
    shmUsable_ = false;
    return false;
  }
  s.info.shmid = id;
  s.info.shmaddr = static_cast<char*>(address);
  s.info.readOnly = False;
  // A server on another machine, or one that may not read our memory,
  // refuses the attachment with an error: that is known only after a round trip.
  X11Connection::ErrorScope scope(c_);
  const bool attached = XShmAttach(c_.Xlib(), &s.info) != 0 && !scope.Failed();
  // Marked for removal now, the segment goes away when both sides detach,
  // even if this process ends abruptly.
  shmctl(id, IPC_RMID, nullptr);
  if (!attached) {
    Log().Write("x11.capture",
                "the X server refused the shared-memory segment (a remote or confined server): "
                "captures go through the protocol from now on");
    shmdt(address);
    s = Segment{};
    shmUsable_ = false;
    return false;
  }
  s.attached = true;
  s.size = bytes;
  return true;
}

void X11ScreenCapture::ReleaseSegment() {
  Segment& s = *segment_;
  if (!s.attached) return;
  if (c_.Alive()) {
    XShmDetach(c_.Xlib(), &s.info);
    XSync(c_.Xlib(), False);
  }
  shmdt(s.info.shmaddr);
  s = Segment{};
}

}  // namespace trufflo::x11
