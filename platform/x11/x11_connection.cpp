#include "platform/x11/x11_connection.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>

#include "platform/log.h"

namespace trufflo::x11 {

namespace {

/// Where X errors go. Xlib has one error handler for the whole process; the
/// backend's connections register here and the handler finds the one an
/// error belongs to. Errors of connections that are not ours (a toolkit's)
/// go to the handler that was installed before.
struct ErrorRouting {
  std::mutex lock;
  std::vector<std::pair<Display*, X11Connection*>> connections;
  XErrorHandler previous = nullptr;
  XIOErrorHandler previousIo = nullptr;
};

ErrorRouting& X11ErrorRouting() {
  static ErrorRouting routing;
  return routing;
}

int OnXError(Display* display, XErrorEvent* error) {
  ErrorRouting& routing = X11ErrorRouting();
  XErrorHandler previous = nullptr;
  {
    std::lock_guard<std::mutex> guard(routing.lock);
    for (auto& [d, connection] : routing.connections) {
      if (d != display) continue;
      connection->RecordError(error->serial, error->error_code);
      return 0;
    }
    previous = routing.previous;
  }
  return previous != nullptr ? previous(display, error) : 0;
}

/// A broken connection (the server ended or the link dropped). Xlib's own
/// handler prints and ends the process; for our connections this one marks
/// the connection dead and returns, and Xlib then calls the connection's
/// exit handler below, which returns too instead of ending the process.
int OnIoError(Display* display) {
  ErrorRouting& routing = X11ErrorRouting();
  XIOErrorHandler previous = nullptr;
  {
    std::lock_guard<std::mutex> guard(routing.lock);
    for (auto& [d, connection] : routing.connections) {
      if (d != display) continue;
      connection->MarkDead();
      return 0;
    }
    previous = routing.previousIo;
  }
  return previous != nullptr ? previous(display) : 0;
}

void OnConnectionBroken(Display*, void* connection) {
  Log().Write("x11", "the connection to the X server broke: no more windows, pictures or clicks from it");
  static_cast<X11Connection*>(connection)->MarkDead();
}

void Register(Display* display, X11Connection* connection) {
  ErrorRouting& routing = X11ErrorRouting();
  static std::once_flag installed;
  std::call_once(installed, [&] {
    routing.previous = XSetErrorHandler(OnXError);
    routing.previousIo = XSetIOErrorHandler(OnIoError);
  });
  std::lock_guard<std::mutex> guard(routing.lock);
  routing.connections.emplace_back(display, connection);
}

void Unregister(Display* display) {
  ErrorRouting& routing = X11ErrorRouting();
  std::lock_guard<std::mutex> guard(routing.lock);
  std::erase_if(routing.connections, [&](const auto& entry) { return entry.first == display; });
}

/// Atom names in the order of AtomName.
constexpr const char* kAtomNames[] = {
    "WM_STATE",
    "WM_CLASS",
    "WM_NAME",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "COMPOUND_TEXT",
    "_NET_SUPPORTED",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_CLIENT_LIST_STACKING",
    "_NET_ACTIVE_WINDOW",
    "_NET_FRAME_EXTENTS",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_ABOVE",
    "_NET_MOVERESIZE_WINDOW",
    "_NET_RESTACK_WINDOW",
};
static_assert(std::size(kAtomNames) == static_cast<std::size_t>(AtomName::Count));

/// Longest property read, in 32-bit units (titles and window lists are far shorter).
constexpr long kMaxPropertyLength = 1L << 22;

}  // namespace

std::unique_ptr<X11Connection> X11Connection::Open(const std::string& displayName) {
  Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
  if (display == nullptr) return nullptr;
  LogLine("x11", [&] {
    return std::string("connected to ") + DisplayString(display) + " (" + ServerVendor(display) + ", release " +
           std::to_string(VendorRelease(display)) + ")";
  });
  return std::unique_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(Display* display) : display_(display) {
  Register(display_, this);
  XSetIOErrorExitHandler(display_, OnConnectionBroken, this);
  screen_ = DefaultScreen(display_);
  root_ = RootWindow(display_, screen_);
  rootWidth_ = DisplayWidth(display_, screen_);
  rootHeight_ = DisplayHeight(display_, screen_);
  // Screen resizes arrive as the root's ConfigureNotify; reading them from
  // the queue keeps the size current without a round trip per capture.
  // Nothing else is selected: the queue holds only these and the events
  // every client gets (keyboard and pointer map changes).
  XSelectInput(display_, root_, StructureNotifyMask);
  // One round trip for all atoms.
  Atom atoms[std::size(kAtomNames)] = {};
  XInternAtoms(display_, const_cast<char**>(kAtomNames), static_cast<int>(std::size(kAtomNames)), False, atoms);
  for (std::size_t i = 0; i < std::size(kAtomNames); ++i) atoms_[i] = atoms[i];
  // The size at connection time may be stale already.
  Window rootReturn = 0;
  int x = 0, y = 0;
  unsigned int w = 0, h = 0, border = 0, depth = 0;
  if (XGetGeometry(display_, root_, &rootReturn, &x, &y, &w, &h, &border, &depth) != 0) {
    rootWidth_ = static_cast<int>(w);
    rootHeight_ = static_cast<int>(h);
  }
}

X11Connection::~X11Connection() {
  // Closing a broken connection is what Xlib asks for too; it frees the
  // display without talking to the server.
  XCloseDisplay(display_);
  Unregister(display_);
}

void X11Connection::RecordError(unsigned long serial, int) {
  lastErrorSerial_ = serial;
  ++errorCount_;
}

X11Connection::ErrorScope::ErrorScope(X11Connection& c) : c_(c), firstSerial_(NextRequest(c.display_)) {}

bool X11Connection::ErrorScope::Failed() {
  if (!c_.alive_) return true;
  XSync(c_.display_, False);
  if (!c_.alive_) return true;
  // Errors come back in request order, so the newest one recorded tells
  // whether anything from this scope failed.
  return c_.errorCount_ > 0 && c_.lastErrorSerial_ >= firstSerial_;
}

void X11Connection::DrainEvents() {
  if (!alive_) return;
  // Reading the queue also lets Xlib see keyboard map changes (a layout
  // switch) that it handles itself; the core MappingNotify needs a word.
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    if (event.type == ConfigureNotify && event.xconfigure.window == root_) {
      rootWidth_ = event.xconfigure.width;
      rootHeight_ = event.xconfigure.height;
    } else if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
    }
  }
}

int X11Connection::RootWidth() {
  DrainEvents();
  return rootWidth_;
}

int X11Connection::RootHeight() {
  DrainEvents();
  return rootHeight_;
}

bool X11Connection::ReadProperty(XId w, XId property, XId type, Property& out) {
  out = Property{};
  if (!alive_ || w == 0) return false;
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display_, w, property, 0, kMaxPropertyLength, False,
                                        type == 0 ? AnyPropertyType : type, &actualType, &format, &count, &after, &data);
  if (status != Success) return false;  // the window is gone
  const bool found = actualType != None && (type == 0 || actualType == type) && data != nullptr;
  if (found) {
    out.type = actualType;
    out.format = format;
    if (format == 8) {
      out.bytes.assign(data, data + count);
    } else if (format == 16) {
      // Xlib hands 16-bit items out as shorts, 32-bit ones as longs.
      const auto* items = reinterpret_cast<const unsigned short*>(data);
      out.items.assign(items, items + count);
    } else if (format == 32) {
      const auto* items = reinterpret_cast<const unsigned long*>(data);
      out.items.assign(items, items + count);
    }
  }
  if (data != nullptr) XFree(data);
  return found;
}

std::vector<unsigned long> X11Connection::ReadItems(XId w, AtomName property, XId type) {
  Property p;
  if (!ReadProperty(w, AtomOf(property), type, p) || p.format != 32) return {};
  return std::move(p.items);
}

bool X11Connection::HasEwmhManager() {
  const auto check = ReadItems(root_, AtomName::NetSupportingWmCheck, XA_WINDOW);
  if (check.empty() || check[0] == 0) return false;
  const auto self = ReadItems(check[0], AtomName::NetSupportingWmCheck, XA_WINDOW);
  return !self.empty() && self[0] == check[0];
}

bool X11Connection::ManagerSupports(AtomName atom) {
  if (!HasEwmhManager()) return false;
  const auto supported = ReadItems(root_, AtomName::NetSupported, XA_ATOM);
  return std::find(supported.begin(), supported.end(), AtomOf(atom)) != supported.end();
}

void X11Connection::SendRootMessage(XId w, AtomName type, long d0, long d1, long d2, long d3, long d4) {
  if (!alive_) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w;
  event.xclient.message_type = AtomOf(type);
  event.xclient.format = 32;
  event.xclient.data.l[0] = d0;
  event.xclient.data.l[1] = d1;
  event.xclient.data.l[2] = d2;
  event.xclient.data.l[3] = d3;
  event.xclient.data.l[4] = d4;
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(display_);
}

}  // namespace trufflo::x11
