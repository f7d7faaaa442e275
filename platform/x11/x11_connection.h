#pragma once
// The X11 backend's one connection to the X server, shared by its window
// system, screen capture and input. It owns the Xlib display and keeps it to
// itself: the core only ever sees window numbers.
//
// X errors never end the program. Xlib reports them to one process-wide
// handler, which by default prints and exits; ours records an error of this
// connection (a window that vanished between two calls gives BadWindow, an
// unviewable window BadMatch, a closed pixmap BadDrawable) and passes errors
// of other connections in the process on to the handler it replaced. A call
// that failed that way simply answers nothing. A broken connection (the
// server went away) ends the process in Xlib's own handling; ours marks the
// connection dead instead, and every later call answers nothing.
//
// Threads: Xlib serialises calls on one display, but the backend keeps
// per-connection state (atom cache, error records, the capture segment)
// without locks. Use one connection, and everything built on it, from one
// thread at a time: the program's user-interface thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Xlib's display, declared as Xlib does, so that this header needs no X header.
struct _XDisplay;

namespace trufflo::x11 {

/// An X resource number (window, atom), as Xlib passes them.
using XId = unsigned long;

/// Atoms the backend reads and sends, interned once per connection.
enum class AtomName : int {
  WmState,
  WmClass,
  WmName,
  NetWmName,
  Utf8String,
  CompoundText,
  NetSupported,
  NetSupportingWmCheck,
  NetClientListStacking,
  NetActiveWindow,
  NetFrameExtents,
  NetWmState,
  NetWmStateHidden,
  NetWmStateAbove,
  NetMoveResizeWindow,
  NetRestackWindow,
  Count
};

/// A property's value as read from the server.
struct Property {
  XId type = 0;     ///< the actual type; 0 when the window has no such property
  int format = 0;   ///< 8, 16 or 32
  std::vector<std::uint8_t> bytes;   ///< format 8 data
  std::vector<unsigned long> items;  ///< format 16 and 32 data, one item each
};

class X11Connection {
 public:
  /// Connects to `displayName` (":1", "host:0.0"), or to $DISPLAY when it is
  /// empty. Null when no server answers.
  static std::unique_ptr<X11Connection> Open(const std::string& displayName = {});
  ~X11Connection();
  X11Connection(const X11Connection&) = delete;
  X11Connection& operator=(const X11Connection&) = delete;

  /// The Xlib display, for the backend's own classes only.
  _XDisplay* Xlib() const { return display_; }
  /// False once the connection broke; every call then answers nothing.
  bool Alive() const { return alive_; }
  /// The default screen's root window.
  XId Root() const { return root_; }
  /// The default screen's number.
  int Screen() const { return screen_; }
  /// The root window's size now, following screen resizes.
  int RootWidth();
  int RootHeight();

  XId AtomOf(AtomName name) const { return atoms_[static_cast<int>(name)]; }

  /// Reads property `property` of `w`, of `type` (0: any type). False when
  /// the window is gone or the property is missing or of another type.
  bool ReadProperty(XId w, XId property, XId type, Property& out);
  /// Format-32 items of a property (windows, atoms, cardinals); empty when missing.
  std::vector<unsigned long> ReadItems(XId w, AtomName property, XId type);

  /// Whether an EWMH window manager runs now: the root names a check window
  /// that names itself. (A stale list left by a window manager that ended
  /// is not trusted.)
  bool HasEwmhManager();
  /// Whether the running window manager lists `atom` in _NET_SUPPORTED.
  bool ManagerSupports(AtomName atom);

  /// Sends an EWMH client message about `w` to the root window, as pagers
  /// and task bars do, and flushes it.
  void SendRootMessage(XId w, AtomName type, long d0, long d1 = 0, long d2 = 0, long d3 = 0, long d4 = 0);

  /// Counts the X errors that requests sent from now on cause. Failed()
  /// waits for the server to handle everything sent so far.
  class ErrorScope {
   public:
    explicit ErrorScope(X11Connection& c);
    /// Whether any request sent since the scope began failed (one round trip).
    bool Failed();

   private:
    X11Connection& c_;
    unsigned long firstSerial_;
  };

  /// Called by the process-wide error handler for an error of this connection.
  void RecordError(unsigned long serial, int code);
  /// Called when the connection broke.
  void MarkDead() { alive_ = false; }

  /// Takes what the server sent (screen resizes, keyboard map changes) off
  /// the queue without waiting; the backend reads no other events.
  void DrainEvents();

 private:
  explicit X11Connection(_XDisplay* display);

  _XDisplay* display_ = nullptr;
  bool alive_ = true;
  int screen_ = 0;
  XId root_ = 0;
  int rootWidth_ = 0;
  int rootHeight_ = 0;
  XId atoms_[static_cast<int>(AtomName::Count)] = {};
  /// The serial of the newest failed request and how many have failed.
  unsigned long lastErrorSerial_ = 0;
  std::uint64_t errorCount_ = 0;
};

}  // namespace trufflo::x11
