#pragma once
// A simulated desktop: a screen, windows with names, places and pictures, a
// stacking order, the foreground window, and a mouse and keyboard routed to
// windows the way a window system routes them. Tests and demos build a
// desktop (a browser showing the game, the program's own window, other
// programs) and the program sees it through the platform interfaces.
//
// Coordinates. Screen coordinates have (0, 0) at the screen's top-left.
// Window rectangles are outer rectangles (frame and title bar included) with
// right = left + width. A top-level window's rectangle is given in screen
// coordinates; a child window's rectangle is relative to its parent's outer
// top-left corner (the same window coordinates the program uses for the
// game window), so children move with their parent.
//
// Single-threaded: call everything from one thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/bitmap.h"
#include "platform/colour.h"
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/sim/virtual_clock.h"
#include "platform/window_system.h"

namespace trufflo::sim {

/// Distances from the four outer edges of a parent window.
struct Insets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

/// How a framed top-level window is decorated around its client area. Window
/// managers and browsers differ: one draws a thin frame and a 20-pixel title
/// bar, another a thick frame; an app-mode browser has no toolbar.
struct Decoration {
  /// Frame thickness at each edge; `top` is the part above the title bar.
  Insets border{4, 4, 4, 4};
  /// Height of the title bar, below the top frame.
  int titleBar = 24;
  /// Height of a browser's tab and address strip at the top of the client
  /// area; 0 for none.
  int toolbar = 0;

  /// Distances of the client area from the window's outer edges.
  constexpr Insets ClientInsets() const {
    return Insets{border.left, border.top + titleBar + toolbar, border.right, border.bottom};
  }
};

/// Everything a new window is made of.
struct WindowSpec {
  std::string className;
  std::string title;
  /// Outer rectangle (right = left + width): screen coordinates for a
  /// top-level window, relative to the parent's outer top-left for a child.
  Rect rect;
  /// The parent window; kNoWindow or the desktop window for a top-level window.
  WindowId parent = kNoWindow;
  /// The program the window belongs to ("trufflo", "browser", ...); a child
  /// left empty belongs to its parent's program.
  std::string program;
  bool visible = true;
  /// Top-level only: kept above all normal windows.
  bool topmost = false;
  /// Top-level only: drawn with a frame and a title bar around the client area.
  bool framed = true;
  /// Framed top-level only: the sizes of frame, title bar and toolbar.
  Decoration decoration;
  /// Top-level only: a visible new window becomes the foreground window.
  bool activate = true;
  /// Colour of the client area (framed) or of the whole window (unframed).
  Colour background = MakeColour(0xF0, 0xF0, 0xF0);
  /// Child only: keep the rectangle at these distances from the parent's
  /// outer edges whenever the parent changes size (a browser's page area).
  std::optional<Insets> fillParent;

  /// A top-level window with the given class, title and screen rectangle.
  static WindowSpec TopLevel(std::string className, std::string title, Rect rect) {
    WindowSpec s;
    s.className = std::move(className);
    s.title = std::move(title);
    s.rect = rect;
    return s;
  }
  /// A child window of `parent`; `rect` is relative to the parent's outer top-left.
  static WindowSpec Child(WindowId parent, std::string className, Rect rect) {
    WindowSpec s;
    s.parent = parent;
    s.className = std::move(className);
    s.rect = rect;
    return s;
  }
};

enum class EventKind { Move, ButtonDown, ButtonUp, KeyDown, KeyUp };

/// One input event as a window received it.
struct InputEvent {
  EventKind kind = EventKind::Move;
  /// The receiving window: the deepest window under the pointer for mouse
  /// events (the desktop window over empty desktop), the foreground window
  /// for key events (kNoWindow when there is none: the key went nowhere).
  WindowId window = kNoWindow;
  /// The pointer's screen position when the event happened.
  Point screen;
  /// The pointer relative to the receiving window's outer top-left corner.
  Point local;
  /// Button events: the logical button, after the user's swap setting.
  MouseButton button = MouseButton::Left;
  /// Key events: the key.
  KeyCode key = KeyCode::Control;
  /// Synthesised by a program (true) or from the user's own devices (false).
  bool injected = true;
  /// Virtual time of the event (elapsed milliseconds of the desktop's clock).
  std::uint64_t time = 0;
};

/// Draws a window into a picture of its outer size (24 bits per pixel),
/// which holds the window's default look (and its content, if any) on entry.
/// It runs at every capture that shows part of the window and must not add,
/// remove or move windows; a picture that changes now and then is cheaper
/// kept with SetContent.
using Painter = std::function<void(Bitmap&)>;
/// Receives the input events delivered to a window.
using InputHandler = std::function<void(const InputEvent&)>;

/// A browser window with its page area, as CreateBrowserWindow builds it.
struct BrowserWindow {
  WindowId frame = kNoWindow;  ///< the top-level window
  WindowId page = kNoWindow;   ///< the page-area child window
};

class SimDesktop {
 public:
  /// Frame thickness and title-bar height of the default decoration.
  static constexpr int kFrameWidth = Decoration{}.border.left;
  static constexpr int kTitleBarHeight = Decoration{}.titleBar;
  /// Height of a browser's tab and address strip below its title bar.
  static constexpr int kBrowserToolbarHeight = 40;
  /// Class name of the desktop window.
  static constexpr const char* kDesktopClass = "#32769";

  static constexpr Colour kDesktopColour = MakeColour(0x3A, 0x6E, 0xA5);
  static constexpr Colour kFrameColour = MakeColour(0x64, 0x64, 0x64);
  static constexpr Colour kActiveTitleColour = MakeColour(0x1F, 0x5F, 0xBF);
  static constexpr Colour kInactiveTitleColour = MakeColour(0xC8, 0xC8, 0xC8);
  /// A browser toolbar's band around its white address box.
  static constexpr Colour kToolbarColour = MakeColour(0xDE, 0xE1, 0xE6);

  /// A screen of width x height pixels (at least 1 x 1) with only the desktop window.
  explicit SimDesktop(int width = 1600, int height = 1000);
  ~SimDesktop();
  SimDesktop(const SimDesktop&) = delete;
  SimDesktop& operator=(const SimDesktop&) = delete;

  // ---- Screen and time -------------------------------------------------

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The desktop's clock; sleeping on it moves virtual time.
  VirtualClock& GetClock() { return clock_; }
  /// Calls `listener` after every advance of the clock with the elapsed
  /// virtual milliseconds (for animations); returns an id for RemoveClockListener.
  int AddClockListener(std::function<void(std::uint64_t elapsedMs)> listener);
  void RemoveClockListener(int id);

  // ---- Windows ---------------------------------------------------------

  /// The desktop (root) window: covers the screen, is the parent of every
  /// top-level window, and is never listed among them.
  WindowId DesktopWindow() const { return kDesktopId; }
  /// Creates a window; kNoWindow when the parent does not exist. A new
  /// top-level window goes on top of its band (topmost or normal); a new
  /// child on top of its siblings.
  WindowId AddWindow(const WindowSpec& desc);
  /// A browser: a framed top-level of class "Chrome_WidgetWin_1" with a
  /// tab and address strip, and a page-area child of class
  /// "Chrome_RenderWidgetHostHWND" that fills the rest (white until painted)
  /// and follows every resize. `outer` is in screen coordinates.
  BrowserWindow CreateBrowserWindow(const std::string& title, const Rect& outer,
                                    const std::string& program = "browser");
  /// The decoration of CreateBrowserWindow's frame: the default frame and
  /// title bar with a kBrowserToolbarHeight toolbar.
  static constexpr Decoration BrowserDecoration() {
    Decoration d;
    d.toolbar = kBrowserToolbarHeight;
    return d;
  }
  /// Page-area insets CreateBrowserWindow uses.
  static Insets BrowserPageInsets() { return BrowserDecoration().ClientInsets(); }
  /// Destroys a window and all its descendants. False for no window or the desktop.
  bool RemoveWindow(WindowId w);

  bool IsWindow(WindowId w) const;
  std::string ClassName(WindowId w) const;
  std::string Title(WindowId w) const;
  bool SetTitle(WindowId w, const std::string& title);
  /// The program the window belongs to; empty for no window.
  std::string Program(WindowId w) const;
  /// Whether the window and all its ancestors are shown (not hidden); a
  /// minimised window still counts as shown, as window systems report it.
  bool IsVisible(WindowId w) const;
  bool IsMinimised(WindowId w) const;
  bool IsTopmost(WindowId w) const;

  /// Shows a hidden window without activating it.
  bool Show(WindowId w);
  /// Hides a window; the foreground passes on if it was the foreground window.
  bool Hide(WindowId w);
  /// Minimises a top-level window: it keeps its rectangle but neither paints
  /// nor is found at points; the foreground passes on.
  bool Minimise(WindowId w);
  /// Restores a minimised top-level window, raises it and activates it.
  bool Restore(WindowId w);

  /// Outer rectangle in screen coordinates; false for no window.
  bool OuterRect(WindowId w, Rect& out) const;
  /// Outer rectangle in screen coordinates; all zero for no window.
  Rect ScreenRect(WindowId w) const;
  /// Client area in screen coordinates: inside the decoration (frame, title
  /// bar, toolbar) for a framed window, the outer rectangle otherwise.
  Rect ClientRect(WindowId w) const;
  /// Moves a window's outer top-left corner (screen coordinates for a
  /// top-level window, parent-relative for a child), keeping its size.
  bool MoveWindow(WindowId w, Point topLeft);
  /// New outer size, same top-left corner and place in the stacking order;
  /// children with fillParent follow. False for no window, the desktop, or
  /// a negative size.
  bool ResizeWindow(WindowId w, int width, int height);

  /// Every top-level window, hidden and minimised ones included, topmost first.
  std::vector<WindowId> TopLevelWindows() const;
  /// Direct children, topmost first.
  std::vector<WindowId> Children(WindowId w) const;
  /// All descendants, depth first, each level topmost first. For the
  /// desktop window: every top-level window followed by its descendants.
  std::vector<WindowId> Descendants(WindowId w) const;
  /// The parent; the desktop window for a top-level window; kNoWindow for
  /// the desktop and for no window.
  WindowId Parent(WindowId w) const;
  /// The top-level window that `w` belongs to (itself for a top-level
  /// window); kNoWindow for the desktop and for no window.
  WindowId TopLevelOf(WindowId w) const;
  /// The deepest visible window at a screen point: minimised windows and
  /// hidden windows (with everything inside them) are passed through; a
  /// child only counts inside its parent. The desktop window where no other
  /// window is; kNoWindow off the screen.
  WindowId WindowAtPoint(Point screen) const;

  /// The active top-level window; kNoWindow when none is.
  WindowId ForegroundWindow() const { return foreground_; }
  /// Activates the top-level window of `w` and raises it to the top of its
  /// band. False for no window, the desktop, a hidden or minimised window,
  /// or while foreground changes are refused.
  bool SetForegroundWindow(WindowId w);
  /// Makes SetForegroundWindow fail, as a window system does when another
  /// program holds the foreground lock. Clicks still activate.
  void SetForegroundRefused(bool refused) { foregroundRefused_ = refused; }
  /// Moves a window to the top (Raise) or bottom (Lower) of its band or of
  /// its siblings, without activating it.
  bool Raise(WindowId w);
  bool Lower(WindowId w);
  /// Moves a top-level window into the topmost band (on top of it) or back
  /// into the normal band (on top of it), without activating it.
  bool SetTopmost(WindowId w, bool topmost);

  // ---- Pictures --------------------------------------------------------

  /// Sets the window's painter, called at every capture of the area the
  /// window covers. An empty function removes it.
  bool SetPainter(WindowId w, Painter painter);
  /// Sets a picture drawn at the window's outer top-left on top of its
  /// default look (and under its painter); the window keeps a copy.
  bool SetContent(WindowId w, const Bitmap& content);
  bool ClearContent(WindowId w);
  /// The screen pixels of the inclusive rectangle `r`, all visible windows
  /// composed bottom to top, children inside their parents; black outside
  /// the screen. Null for an empty rectangle, and while the screen is unreadable.
  BitmapPtr CaptureScreen(const Rect& r) const;
  /// Makes every capture fail for `why` (a window system that refuses to
  /// read the screen); an empty `why` makes the screen readable again.
  void SetScreenUnreadable(std::string why) { unreadable_ = std::move(why); }
  const std::string& ScreenUnreadable() const { return unreadable_; }
  /// The whole screen.
  BitmapPtr ComposeScreen() const;
  /// What the screen shows over the window's outer rectangle (overlaps by
  /// other windows included); null for no window or an empty rectangle.
  BitmapPtr CaptureWindow(WindowId w) const;
  /// Writes the whole screen to a 24-bit BMP file; false when that failed.
  bool SaveScreenshot(const std::string& path) const;

  // ---- Input -----------------------------------------------------------

  /// Sets the handler that receives the window's input events. An empty
  /// function removes it; events are recorded either way.
  bool SetInputHandler(WindowId w, InputHandler handler);

  /// Synthesised absolute move: x = round(nx * (W - 1) / 65535), likewise y,
  /// after clamping to 0..65535. Delivers a move event.
  void MoveAbsolute(int normalisedX, int normalisedY);
  /// Synthesised event of a physical button: it holds the button down until
  /// the matching up, and reaches the window under the pointer as the
  /// logical button (left and right exchanged while the buttons are swapped).
  /// A down activates and raises that window's top-level window.
  void SendButton(MouseButton physical, bool down);
  /// Synthesised key event, delivered to the foreground window.
  void SendKey(KeyCode key, bool down);

  Point CursorPos() const { return cursor_; }
  /// Puts the pointer at a point (clamped to the screen) without any event.
  void SetCursorPos(Point p);
  /// Whether the physical button is down, held by the user or by a
  /// synthesised event.
  bool IsPhysicalButtonDown(MouseButton physical) const;
  bool ButtonsSwapped() const { return swapped_; }
  /// The user's setting: primary and secondary buttons exchanged.
  void SetButtonsSwapped(bool swapped) { swapped_ = swapped; }
  /// Whether a key is held down by synthesised key events.
  bool IsKeyDown(KeyCode key) const;

  /// The user moves the mouse: the pointer goes to `p` (clamped to the
  /// screen) and the window under it gets a move event.
  void UserMovePointer(Point p);
  /// The user presses or releases a physical button at the pointer: routed
  /// like a synthesised button event, and held until released.
  void UserButton(MouseButton physical, bool down);
  /// The user clicks a physical button at a screen point.
  void UserClick(Point p, MouseButton physical = MouseButton::Left);

  /// Every event delivered so far, oldest first.
  const std::vector<InputEvent>& Events() const { return events_; }
  /// The events delivered to one window.
  std::vector<InputEvent> EventsFor(WindowId w) const;
  void ClearEvents() { events_.clear(); }

 private:
  static constexpr WindowId kDesktopId = 0x10010;

  struct Node {
    std::string className;
    std::string title;
    std::string program;
    Rect rect;  // parent-relative (screen coordinates for top-level windows)
    WindowId parent = kNoWindow;
    std::vector<WindowId> children;  // topmost first
    bool visible = true;
    bool minimised = false;
    bool topmost = false;
    bool framed = false;
    Decoration decoration;
    Colour background = 0;
    std::optional<Insets> fillParent;
    std::unique_ptr<Bitmap> content;
    Painter painter;
    InputHandler handler;
  };

  const Node* Find(WindowId w) const;
  Node* Find(WindowId w);
  bool IsTopLevel(WindowId w) const;
  /// Index in topLevels_ where a window of the band goes on top.
  std::size_t BandTop(bool topmost) const;
  void Unlink(WindowId w);
  void LayOutChildren(WindowId w);
  /// Gives the foreground to the next visible, unminimised top-level window
  /// when `w` no longer can hold it.
  void PassForegroundFrom(WindowId w);
  void Activate(WindowId topLevel);
  bool Shown(const Node& n) const { return n.visible && !n.minimised; }
  /// Draws the window and its children, cut to `parentClip` (screen
  /// coordinates), into `out`, whose top-left lies at screen point `outAt`.
  void ComposeWindow(WindowId w, const Rect& parentClip, Bitmap& out, Point outAt) const;
  /// Draws the window's default look and content over the screen area
  /// `area` into `out`, whose top-left lies at screen point `outAt`.
  void DrawWindow(WindowId w, const Rect& area, Bitmap& out, Point outAt) const;
  /// The window's whole picture, its painter included.
  BitmapPtr PaintWindow(WindowId w) const;
  void DeliverMouse(EventKind kind, MouseButton logical, bool injected);
  void Deliver(InputEvent event);
  void PressButton(MouseButton physical, bool down, bool injected);
  Point ClampToScreen(Point p) const;

  int width_;
  int height_;
  VirtualClock clock_;
  std::map<WindowId, Node> nodes_;
  std::vector<WindowId> topLevels_;  // topmost first
  WindowId nextId_ = kDesktopId + 2;
  WindowId foreground_ = kNoWindow;
  bool foregroundRefused_ = false;
  /// Counts changes to what the screen shows: every path that changes a
  /// window goes through the non-const Find() (or sets the foreground).
  std::uint64_t changes_ = 0;
  /// The last capture, kept once the same rectangle was asked for twice with
  /// nothing changed between: then a capture costs one copy, as on a real
  /// screen, instead of drawing every window again. Windows with a painter
  /// are drawn at every capture and turn this off.
  struct CaptureCache {
    Rect rect;
    std::uint64_t changes = ~std::uint64_t{0};
    BitmapPtr picture;
  };
  mutable CaptureCache lastCapture_;
  std::string unreadable_;
  bool AnyPainter() const;

  Point cursor_;
  bool swapped_ = false;
  bool held_[3] = {false, false, false};  // physical left, right, middle
  std::map<int, bool> keysDown_;
  std::vector<InputEvent> events_;
};

}  // namespace trufflo::sim
