#include "tests/x11/x_client.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace trufflo::xtest {

namespace {

unsigned long PixelOf(Display* d, Colour c) {
  const Visual* v = DefaultVisual(d, DefaultScreen(d));
  if (v->c_class == TrueColor) {
    // Each channel's top bits into its mask, as the server itself allocates.
    const auto part = [](int channel, unsigned long mask) {
      const int shift = std::countr_zero(mask);
      const int bits = std::popcount(mask >> shift);
      return (static_cast<unsigned long>(channel) >> (8 - std::min(bits, 8))) << (shift + std::max(bits - 8, 0));
    };
    return part(RedOf(c), v->red_mask) | part(GreenOf(c), v->green_mask) | part(BlueOf(c), v->blue_mask);
  }
  XColor x{};
  x.red = static_cast<unsigned short>(RedOf(c) * 257);
  x.green = static_cast<unsigned short>(GreenOf(c) * 257);
  x.blue = static_cast<unsigned short>(BlueOf(c) * 257);
  XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &x);
  return x.pixel;
}

}  // namespace

XClient::XClient(const std::string& display) { d = XOpenDisplay(display.c_str()); }

XClient::~XClient() {
  if (d != nullptr) XCloseDisplay(d);
}

Window XClient::Make(const WindowSpec& desc) {
  XSetWindowAttributes a{};
  a.override_redirect = desc.overrideRedirect ? True : False;
  a.background_pixel = PixelOf(d, desc.fill);
  a.border_pixel = PixelOf(d, MakeColour(0xFF, 0x00, 0xFF));
  a.event_mask = desc.eventMask;
  const Window parent = desc.parent != 0 ? desc.parent : Root();
  const Window w = XCreateWindow(d, parent, desc.rect.left, desc.rect.top, static_cast<unsigned>(desc.rect.Width()),
                                 static_cast<unsigned>(desc.rect.Height()), static_cast<unsigned>(desc.borderWidth),
                                 CopyFromParent, InputOutput, CopyFromParent,
                                 CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWEventMask, &a);
  if (!desc.instance.empty() || !desc.cls.empty()) {
    XClassHint hint{const_cast<char*>(desc.instance.c_str()), const_cast<char*>(desc.cls.c_str())};
    XSetClassHint(d, w, &hint);
  }
  if (!desc.netTitle.empty()) {
    XChangeProperty(d, w, AtomOf("_NET_WM_NAME"), AtomOf("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(desc.netTitle.data()),
                    static_cast<int>(desc.netTitle.size()));
  }
  if (desc.latin1Title) {
    XChangeProperty(d, w, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(desc.latin1Title->data()),
                    static_cast<int>(desc.latin1Title->size()));
  }
  // Asked-for places are kept by window managers when the user asked.
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.x = desc.rect.left;
  hints.y = desc.rect.top;
  hints.width = desc.rect.Width();
  hints.height = desc.rect.Height();
  XSetWMNormalHints(d, w, &hints);
  if (desc.map) {
    XMapWindow(d, w);
    XSync(d, False);
    WaitViewable(w);
  }
  XSync(d, False);
  return w;
}

void XClient::ShowPicture(Window w, const Bitmap& picture) {
  const int screen = DefaultScreen(d);
  Visual* visual = DefaultVisual(d, screen);
  const int depth = DefaultDepth(d, screen);
  XImage* image = XCreateImage(d, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(picture.Width()), static_cast<unsigned>(picture.Height()), 32, 0);
  image->data = static_cast<char*>(malloc(static_cast<std::size_t>(image->bytes_per_line) * picture.Height()));
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const Colour c = picture.GetPixel(x, y);
      XPutPixel(image, x, y, PixelOf(d, c));
    }
  const Pixmap pixmap = XCreatePixmap(d, w, static_cast<unsigned>(picture.Width()),
                                      static_cast<unsigned>(picture.Height()), static_cast<unsigned>(depth));
  GC gc = XCreateGC(d, pixmap, 0, nullptr);
  XPutImage(d, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(picture.Width()),
            static_cast<unsigned>(picture.Height()));
  XFreeGC(d, gc);
  XDestroyImage(image);
  XSetWindowBackgroundPixmap(d, w, pixmap);
  XFreePixmap(d, pixmap);  // the window keeps it
  XClearWindow(d, w);
  XSync(d, False);
}

void XClient::ShowRects(Window w, int width, int height, const std::vector<std::pair<Rect, Colour>>& rects) {
  const int depth = DefaultDepth(d, DefaultScreen(d));
  const Pixmap pixmap =
      XCreatePixmap(d, w, static_cast<unsigned>(width), static_cast<unsigned>(height), static_cast<unsigned>(depth));
  GC gc = XCreateGC(d, pixmap, 0, nullptr);
  for (const auto& [r, c] : rects) {
    XSetForeground(d, gc, PixelOf(d, c));
    XFillRectangle(d, pixmap, gc, r.left, r.top, static_cast<unsigned>(r.Width()), static_cast<unsigned>(r.Height()));
  }
  XFreeGC(d, gc);
  XSetWindowBackgroundPixmap(d, w, pixmap);
  XFreePixmap(d, pixmap);
  XClearWindow(d, w);
  XSync(d, False);
}

bool XClient::WaitViewable(Window w, bool viewable) {
  return WaitFor([&] {
    XWindowAttributes a;
    return XGetWindowAttributes(d, w, &a) != 0 && (a.map_state == IsViewable) == viewable;
  });
}

std::vector<unsigned long> XClient::Items(Window w, const char* property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  if (XGetWindowProperty(d, w, AtomOf(property), 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                         &data) == Success &&
      format == 32 && data != nullptr) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    out.assign(items, items + count);
  }
  if (data != nullptr) XFree(data);
  return out;
}

std::optional<XEvent> XClient::NextEvent(Window w, int type, int timeoutMs) {
  XEvent e;
  if (WaitFor([&] { return XCheckTypedWindowEvent(d, w, type, &e) != 0; }, timeoutMs)) return e;
  return std::nullopt;
}

Window XClient::FrameOf(Window w) {
  for (int i = 0; i < 64; ++i) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count) == 0) return 0;
    if (children != nullptr) XFree(children);
    if (parent == root) return w;
    w = parent;
  }
  return w;
}

Rect XClient::Geometry(Window w) {
  XWindowAttributes a;
  if (XGetWindowAttributes(d, w, &a) == 0) return {};
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(d, w, Root(), 0, 0, &x, &y, &child);
  const int b = a.border_width;
  return Rect{x - b, y - b, x + a.width + b, y + a.height + b};
}

}  // namespace trufflo::xtest
