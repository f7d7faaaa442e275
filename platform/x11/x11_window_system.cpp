#include "platform/x11/x11_window_system.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace trufflo::x11 {

namespace {

/// Window trees are shallow; a bound keeps a hostile or broken tree from
/// walking forever.
constexpr int kMaxDepth = 64;

/// ICCCM's WM_STATE value of a minimised (iconic) window.
constexpr unsigned long kIconicState = 3;

/// _NET_MOVERESIZE_WINDOW flags: gravity in bits 0-7, which of x, y, width,
/// height are given in bits 8-11, the source in bits 12-15.
constexpr long kNorthWestGravity = 1;
constexpr long kMoveResizeX = 1L << 8;
constexpr long kMoveResizeY = 1L << 9;
constexpr long kMoveResizeWidth = 1L << 10;
constexpr long kMoveResizeHeight = 1L << 11;
/// Source indication of EWMH requests: 2, a pager or task bar, which window
/// managers obey without focus-stealing checks (a user's own pager is what
/// the program acts as).
constexpr long kSourcePager = 2;
/// _NET_WM_STATE actions.
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;
/// _NET_RESTACK_WINDOW's detail: Above (no sibling: the top of the window's layer).
constexpr long kRestackAbove = 0;

/// The children of `w`, bottom-most first as X stacks them; empty when `w` is gone.
std::vector<XId> Children(Display* d, XId w) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &count) == 0) return {};
  std::vector<XId> out(children, children + count);
  if (children != nullptr) XFree(children);
  return out;
}

/// Latin-1 (the STRING type of ICCCM) as UTF-8.
std::string Latin1ToUtf8(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  for (const std::uint8_t b : bytes) {
    if (b == 0) break;
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else {
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

/// Text up to the first terminator (properties may hold several strings).
std::string UpToNul(const std::vector<std::uint8_t>& bytes) {
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return std::string(bytes.begin(), end);
}

}  // namespace

std::vector<WindowId> X11WindowSystem::TopLevelWindows() {
  if (!c_.Alive()) return {};
  Display* d = c_.Xlib();
  std::vector<WindowId> out;
  if (c_.HasEwmhManager()) {
    Property list;
    if (c_.ReadProperty(c_.Root(), c_.AtomOf(AtomName::NetClientListStacking), XA_WINDOW, list) && list.format == 32) {
      // EWMH lists bottom-to-top.
      out.assign(list.items.rbegin(), list.items.rend());
      return out;
    }
  }
  // No window manager that keeps the list: the root's children are the
  // top-level windows; a reparenting manager's frame stands for the client
  // inside it. Override-redirect windows (menus, tooltips) are no one's
  // top-level windows.
  const std::vector<XId> children = Children(d, c_.Root());
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    XId client = ClientBelow(*it);
    if (client == 0) {
      XWindowAttributes a;
      if (XGetWindowAttributes(d, *it, &a) == 0 || a.override_redirect) continue;
      client = *it;
    }
    if (std::find(out.begin(), out.end(), client) == out.end()) out.push_back(client);
  }
  return out;
}

bool X11WindowSystem::IsWindow(WindowId w) {
  if (!c_.Alive() || w == kNoWindow) return false;
  XWindowAttributes a;
  return XGetWindowAttributes(c_.Xlib(), w, &a) != 0;
}

std::string X11WindowSystem::ClassName(WindowId w) {
  Property p;
  if (!c_.ReadProperty(w, c_.AtomOf(AtomName::WmClass), XA_STRING, p)) return {};
  // "instance\0class\0"
  const auto& b = p.bytes;
  const auto firstEnd = std::find(b.begin(), b.end(), std::uint8_t{0});
  std::string instance(b.begin(), firstEnd);
  std::string cls;
  if (firstEnd != b.end()) cls.assign(firstEnd + 1, std::find(firstEnd + 1, b.end(), std::uint8_t{0}));
  return cls.empty() ? instance : cls;
}

std::string X11WindowSystem::Title(WindowId w) {
  Property p;
  if (c_.ReadProperty(w, c_.AtomOf(AtomName::NetWmName), c_.AtomOf(AtomName::Utf8String), p) && p.format == 8)
    return UpToNul(p.bytes);
  if (!c_.ReadProperty(w, c_.AtomOf(AtomName::WmName), 0, p) || p.format != 8) return {};
  if (p.type == c_.AtomOf(AtomName::Utf8String)) return UpToNul(p.bytes);
  if (p.type == c_.AtomOf(AtomName::CompoundText)) {
    // Compound text switches character sets by escape sequences; Xlib
    // knows them. Its default set is Latin-1, the fallback below.
    XTextProperty text{p.bytes.data(), p.type, 8, p.bytes.size()};
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(c_.Xlib(), &text, &list, &count) >= Success && count > 0 && list != nullptr) {
      std::string out = list[0];
      XFreeStringList(list);
      return out;
    }
    if (list != nullptr) XFreeStringList(list);
  }
  return Latin1ToUtf8(p.bytes);
}

bool X11WindowSystem::IsVisible(WindowId w) {
  if (!c_.Alive() || w == kNoWindow) return false;
  XWindowAttributes a;
  return XGetWindowAttributes(c_.Xlib(), w, &a) != 0 && a.map_state == IsViewable;
}

bool X11WindowSystem::IsMinimised(WindowId w) {
  const auto states = c_.ReadItems(w, AtomName::NetWmState, XA_ATOM);
  if (std::find(states.begin(), states.end(), c_.AtomOf(AtomName::NetWmStateHidden)) != states.end()) return true;
  const auto wmState = c_.ReadItems(w, AtomName::WmState, c_.AtomOf(AtomName::WmState));
  return !wmState.empty() && wmState[0] == kIconicState;
}

bool X11WindowSystem::Placement(XId w, Rect& inside, int& border) {
  if (!c_.Alive() || w == kNoWindow) return false;
  Display* d = c_.Xlib();
  Window root = 0;
  int x = 0, y = 0;
  unsigned int width = 0, height = 0, borderWidth = 0, depth = 0;
  if (XGetGeometry(d, w, &root, &x, &y, &width, &height, &borderWidth, &depth) == 0) return false;
  // Translating fails for a pixmap, which answers XGetGeometry too.
  Window child = 0;
  if (XTranslateCoordinates(d, w, c_.Root(), 0, 0, &x, &y, &child) == 0) return false;
  inside = Rect{x, y, x + static_cast<int>(width), y + static_cast<int>(height)};
  border = static_cast<int>(borderWidth);
  return true;
}

bool X11WindowSystem::ClientRect(WindowId w, Rect& out) {
  int border = 0;
  return Placement(w, out, border);
}

bool X11WindowSystem::OuterRect(WindowId w, Rect& out) {
  Rect client;
  int bw = 0;
  if (!Placement(w, client, bw)) return false;
  Rect r{client.left - bw, client.top - bw, client.right + bw, client.bottom + bw};
  int e[4] = {0, 0, 0, 0};
  if (FrameExtents(w, e)) {
    r = Rect{r.left - e[0], r.top - e[2], r.right + e[1], r.bottom + e[3]};
  } else if (w != c_.Root() && HasWmState(w)) {
    // A reparenting window manager that does not tell its frame's size:
    // the frame is the client's ancestor just below the root.
    XId frame = w;
    for (int depth = 0; depth < kMaxDepth; ++depth) {
      const XId parent = XParent(frame);
      if (parent == 0 || parent == c_.Root()) break;
      frame = parent;
    }
    Rect f;
    int fb = 0;
    if (frame != w && Placement(frame, f, fb)) r = Rect{f.left - fb, f.top - fb, f.right + fb, f.bottom + fb};
  }
  out = r;
  return true;
}

std::vector<WindowId> X11WindowSystem::Descendants(WindowId w) {
  std::vector<WindowId> out;
  if (!c_.Alive() || w == kNoWindow) return out;
  // Depth first, children topmost first as on other window systems.
  struct Entry {
    XId window;
    int depth;
  };
  std::vector<Entry> stack;
  const auto pushChildren = [&](XId parent, int depth) {
    if (depth >= kMaxDepth) return;
    // X lists bottom-most first; pushed in that order, the topmost pops first.
    for (const XId child : Children(c_.Xlib(), parent)) stack.push_back(Entry{child, depth + 1});
  };
  pushChildren(w, 0);
  while (!stack.empty()) {
    const Entry e = stack.back();
    stack.pop_back();
    out.push_back(e.window);
    pushChildren(e.window, e.depth);
  }
  return out;
}

WindowId X11WindowSystem::WindowAtPoint(Point screen) {
  if (!c_.Alive()) return kNoWindow;
  if (screen.x < 0 || screen.y < 0 || screen.x >= c_.RootWidth() || screen.y >= c_.RootHeight()) return kNoWindow;
  Display* d = c_.Xlib();
  std::vector<XId> chain;  // from the root's child down to the deepest window
  XId current = c_.Root();
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    int x = 0, y = 0;
    Window child = 0;
    if (XTranslateCoordinates(d, c_.Root(), current, screen.x, screen.y, &x, &y, &child) == 0 || child == None) break;
    chain.push_back(child);
    current = child;
  }
  if (chain.empty()) return c_.Root();
  // In a client window or one of its children: the deepest window, as a
  // window system without frames answers.
  for (const XId w : chain)
    if (HasWmState(w)) return chain.back();
  // On a window manager's frame (title bar, border): the client it holds.
  if (const XId client = ClientBelow(chain.front()); client != 0) return client;
  return chain.back();
}

WindowId X11WindowSystem::Parent(WindowId w) {
  if (!c_.Alive() || w == kNoWindow || w == c_.Root()) return kNoWindow;
  // A client window's X parent is the window manager's frame; the program
  // sees its top-level window directly below the desktop.
  if (HasWmState(w)) return c_.Root();
  return XParent(w);
}

WindowId X11WindowSystem::DesktopWindow() { return c_.Alive() ? c_.Root() : kNoWindow; }

WindowId X11WindowSystem::ForegroundWindow() {
  if (!c_.Alive()) return kNoWindow;
  if (c_.HasEwmhManager()) {
    const auto active = c_.ReadItems(c_.Root(), AtomName::NetActiveWindow, XA_WINDOW);
    return active.empty() ? kNoWindow : active[0];
  }
  Display* d = c_.Xlib();
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  if (focus == None) return kNoWindow;
  if (focus == PointerRoot) {
    // Keys go to the window under the pointer.
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    if (XQueryPointer(d, c_.Root(), &root, &child, &rx, &ry, &wx, &wy, &mask) == 0 || child == None) return kNoWindow;
    focus = child;
  }
  // The focus may be on a child: answer its top-level window.
  XId w = focus;
  for (int depth = 0; depth < kMaxDepth && w != 0 && w != c_.Root(); ++depth) {
    if (HasWmState(w)) return w;
    const XId parent = XParent(w);
    if (parent == c_.Root()) {
      const XId client = ClientBelow(w);
      return client != 0 ? client : w;
    }
    w = parent;
  }
  return kNoWindow;
}

bool X11WindowSystem::SetForegroundWindow(WindowId w) {
  if (!IsWindow(w) || w == c_.Root()) return false;
  // A window manager restores a minimised window that is activated; the
  // program must not undo the user's minimising (the game is lost then, and
  // AutoPlay stops), so such a window is refused.
  if (IsMinimised(w)) return false;
  if (c_.ManagerSupports(AtomName::NetActiveWindow)) {
    c_.SendRootMessage(w, AtomName::NetActiveWindow, kSourcePager, CurrentTime, 0);
    return true;
  }
  // No window manager: stacking and focus are ours to set. The focus needs
  // a viewable window (BadMatch otherwise).
  X11Connection::ErrorScope scope(c_);
  XRaiseWindow(c_.Xlib(), w);
  XSetInputFocus(c_.Xlib(), w, RevertToParent, CurrentTime);
  return !scope.Failed();
}

bool X11WindowSystem::ResizeWindow(WindowId w, int width, int height) {
  if (!IsWindow(w) || w == c_.Root()) return false;
  Rect outer, client;
  if (!OuterRect(w, outer) || !ClientRect(w, client)) return false;
  // The window manager sizes the client window; the frame follows.
  const int clientWidth = width - (outer.Width() - client.Width());
  const int clientHeight = height - (outer.Height() - client.Height());
  if (clientWidth < 1 || clientHeight < 1) return false;
  if (c_.ManagerSupports(AtomName::NetMoveResizeWindow)) {
    // Width and height only, north-west gravity: the frame's top-left corner stays.
    c_.SendRootMessage(w, AtomName::NetMoveResizeWindow,
                       kNorthWestGravity | kMoveResizeWidth | kMoveResizeHeight | (kSourcePager << 12), 0, 0,
                       clientWidth, clientHeight);
    return true;
  }
  X11Connection::ErrorScope scope(c_);
  XResizeWindow(c_.Xlib(), w, static_cast<unsigned>(clientWidth), static_cast<unsigned>(clientHeight));
  return !scope.Failed();
}

bool X11WindowSystem::MoveWindow(WindowId w, Point topLeft) {
  if (!IsWindow(w) || w == c_.Root()) return false;
  if (c_.ManagerSupports(AtomName::NetMoveResizeWindow)) {
    // x and y only, north-west gravity: they name the frame's top-left corner.
    c_.SendRootMessage(w, AtomName::NetMoveResizeWindow,
                       kNorthWestGravity | kMoveResizeX | kMoveResizeY | (kSourcePager << 12), topLeft.x, topLeft.y, 0,
                       0);
    return true;
  }
  // No window manager: no frame either, the window is its outer rectangle.
  X11Connection::ErrorScope scope(c_);
  XMoveWindow(c_.Xlib(), w, topLeft.x, topLeft.y);
  return !scope.Failed();
}

bool X11WindowSystem::SetTopmost(WindowId w, bool topmost) {
  if (!IsWindow(w) || w == c_.Root()) return false;
  if (!c_.ManagerSupports(AtomName::NetWmStateAbove)) return false;
  c_.SendRootMessage(w, AtomName::NetWmState, topmost ? kStateAdd : kStateRemove,
                     static_cast<long>(c_.AtomOf(AtomName::NetWmStateAbove)), 0, kSourcePager);
  if (topmost && c_.ManagerSupports(AtomName::NetRestackWindow)) {
    // A window that already has the state is not restacked by adding it
    // again; a window the manager moved up a layer (a browser grown to the
    // screen's size) may cover it meanwhile. Raised on top of its layer, it
    // is above every normal window again.
    c_.SendRootMessage(w, AtomName::NetRestackWindow, kSourcePager, 0, kRestackAbove);
  }
  return true;
}

const WindowClassLists& X11WindowSystem::ClassLists() { return X11WindowClassLists(); }

bool X11WindowSystem::HasWmState(XId w) {
  Property p;
  return c_.ReadProperty(w, c_.AtomOf(AtomName::WmState), c_.AtomOf(AtomName::WmState), p);
}

XId X11WindowSystem::ClientBelow(XId w) {
  // Breadth first, as clients sit right inside their frames.
  std::vector<XId> level{w};
  for (int depth = 0; depth < kMaxDepth && !level.empty(); ++depth) {
    std::vector<XId> next;
    for (const XId x : level) {
      if (HasWmState(x)) return x;
      for (const XId child : Children(c_.Xlib(), x)) next.push_back(child);
    }
    level = std::move(next);
  }
  return 0;
}

XId X11WindowSystem::XParent(XId w) {
  if (!c_.Alive() || w == 0) return 0;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(c_.Xlib(), w, &root, &parent, &children, &count) == 0) return 0;
  if (children != nullptr) XFree(children);
  return parent;
}

bool X11WindowSystem::FrameExtents(XId w, int extents[4]) {
  const auto e = c_.ReadItems(w, AtomName::NetFrameExtents, XA_CARDINAL);
  if (e.size() < 4) return false;
  for (int i = 0; i < 4; ++i) extents[i] = static_cast<int>(e[static_cast<std::size_t>(i)]);
  return true;
}

std::string X11WindowSystem::UnseenWindowsNote() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* session = std::getenv("XDG_SESSION_TYPE");
  const bool waylandSession =
      (wayland != nullptr && *wayland != '\0') || (session != nullptr && std::string_view(session) == "wayland");
  if (!waylandSession) return {};
  return "this is a Wayland session, and a browser that runs as a Wayland window is not on the X display "
         "Trufflo plays: start Chromium with --ozone-platform=x11 or Firefox with MOZ_ENABLE_WAYLAND=0 "
         "(they then run on Xwayland), or log in to an X11 session";
}

}  // namespace trufflo::x11
