#include "platform/sim/sim_desktop.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <utility>

namespace trufflo::sim {

namespace {

constexpr int ButtonIndex(MouseButton b) {
  return b == MouseButton::Left ? 0 : (b == MouseButton::Right ? 1 : 2);
}

Rect Intersect(const Rect& a, const Rect& b) {
  return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const Rect& r) { return r.right <= r.left || r.bottom <= r.top; }

bool Contains(const Rect& r, Point p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

/// Fills the part of `r` (picture coordinates, right and bottom exclusive)
/// that lies inside a 24-bit picture.
void FillRect(Bitmap& b, Rect r, Colour c) {
  r = Intersect(r, Rect{0, 0, b.Width(), b.Height()});
  if (IsEmpty(r)) return;
  const std::uint8_t px[3] = {static_cast<std::uint8_t>(BlueOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
                              static_cast<std::uint8_t>(RedOf(c))};
  std::uint8_t* first = b.TopRow(r.top) + r.left * 3;
  for (int x = 0; x < r.right - r.left; ++x) std::memcpy(first + x * 3, px, 3);
  const std::size_t bytes = static_cast<std::size_t>(r.right - r.left) * 3;
  for (int y = r.top + 1; y < r.bottom; ++y) std::memcpy(b.TopRow(y) + r.left * 3, first, bytes);
}

Rect Offset(Rect r, int dx, int dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

/// Copies the screen area `area` from `src`, whose top-left lies at screen
/// point `srcAt`, into `dst`, whose top-left lies at screen point `dstAt`.
/// Both pictures are 24-bit and hold `area` entirely.
void Blit(const Bitmap& src, Point srcAt, const Rect& area, Bitmap& dst, Point dstAt) {
  const std::size_t bytes = static_cast<std::size_t>(area.right - area.left) * 3;
  for (int y = area.top; y < area.bottom; ++y) {
    const std::uint8_t* from = src.TopRow(y - srcAt.y) + (area.left - srcAt.x) * 3;
    std::uint8_t* to = dst.TopRow(y - dstAt.y) + (area.left - dstAt.x) * 3;
    std::memcpy(to, from, bytes);
  }
}

/// A 24-bit copy of any picture.
std::unique_ptr<Bitmap> To24Bit(const Bitmap& b) {
  if (b.BitsPerPixel() == 24) return b.Clone();
  auto out = Bitmap::Create(b.Width(), b.Height(), 24);
  if (!out) return nullptr;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) out->SetPixel(x, y, b.GetPixel(x, y));
  return out;
}

void PutLe(std::vector<std::uint8_t>& v, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

/// Writes a picture as an uncompressed BMP file (any depth the picture has).
bool WriteBmpFile(const Bitmap& b, const std::string& path) {
  const auto paletteBytes = static_cast<std::uint32_t>(b.PaletteSize() * 4);
  const std::uint32_t offset = 14 + 40 + paletteBytes;
  const auto imageBytes = static_cast<std::uint32_t>(b.Bits().size());
  std::vector<std::uint8_t> head;
  head.reserve(offset);
  head.push_back('B');
  head.push_back('M');
  PutLe(head, offset + imageBytes, 4);
  PutLe(head, 0, 4);
  PutLe(head, offset, 4);
  PutLe(head, 40, 4);
  PutLe(head, static_cast<std::uint32_t>(b.Width()), 4);
  PutLe(head, static_cast<std::uint32_t>(b.Height()), 4);  // positive: rows bottom-up
  PutLe(head, 1, 2);
  PutLe(head, static_cast<std::uint32_t>(b.BitsPerPixel()), 2);
  PutLe(head, 0, 4);  // no compression
  PutLe(head, imageBytes, 4);
  PutLe(head, 2835, 4);  // 72 dpi
  PutLe(head, 2835, 4);
  PutLe(head, static_cast<std::uint32_t>(b.PaletteSize()), 4);
  PutLe(head, 0, 4);
  for (const Bgra& p : b.Palette()) {
    head.push_back(p.blue);
    head.push_back(p.green);
    head.push_back(p.red);
    head.push_back(0);
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  f.write(reinterpret_cast<const char*>(b.Bits().data()), static_cast<std::streamsize>(b.Bits().size()));
  return static_cast<bool>(f);
}

}  // namespace

SimDesktop::SimDesktop(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), cursor_{width_ / 2, height_ / 2} {
  Node desktop;
  desktop.className = kDesktopClass;
  desktop.rect = Rect{0, 0, width_, height_};
  desktop.background = kDesktopColour;
  nodes_.emplace(kDesktopId, std::move(desktop));
}

SimDesktop::~SimDesktop() = default;

int SimDesktop::AddClockListener(std::function<void(std::uint64_t)> listener) {
  return clock_.AddAdvanceListener(std::move(listener));
}

void SimDesktop::RemoveClockListener(int id) { clock_.RemoveAdvanceListener(id); }

// ---- Windows ---------------------------------------------------------------

const SimDesktop::Node* SimDesktop::Find(WindowId w) const {
  auto it = nodes_.find(w);
  return it == nodes_.end() ? nullptr : &it->second;
}

SimDesktop::Node* SimDesktop::Find(WindowId w) {
  ++changes_;  // asked for to change it (or by a caller that may)
  auto it = nodes_.find(w);
  return it == nodes_.end() ? nullptr : &it->second;
}

bool SimDesktop::IsTopLevel(WindowId w) const {
  const Node* n = Find(w);
  return n != nullptr && n->parent == kDesktopId;
}

std::size_t SimDesktop::BandTop(bool topmost) const {
  if (topmost) return 0;
  const auto& order = Find(kDesktopId)->children;
  return static_cast<std::size_t>(
      std::count_if(order.begin(), order.end(), [this](WindowId t) { return Find(t)->topmost; }));
}

WindowId SimDesktop::AddWindow(const WindowSpec& desc) {
  const WindowId parent = desc.parent == kNoWindow ? kDesktopId : desc.parent;
  Node* parentNode = Find(parent);
  if (parentNode == nullptr) return kNoWindow;
  const bool topLevel = parent == kDesktopId;

  const WindowId id = nextId_;
  nextId_ += 2;
  Node n;
  n.className = desc.className;
  n.title = desc.title;
  n.program = desc.program.empty() && !topLevel ? parentNode->program : desc.program;
  n.rect = desc.rect;
  n.parent = parent;
  n.visible = desc.visible;
  n.topmost = topLevel && desc.topmost;
  n.framed = topLevel && desc.framed;
  n.decoration = desc.decoration;
  n.background = desc.background;
  if (!topLevel) n.fillParent = desc.fillParent;
  nodes_.emplace(id, std::move(n));

  if (topLevel) {
    auto& order = Find(kDesktopId)->children;
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(BandTop(desc.topmost)), id);
  } else {
    auto& siblings = Find(parent)->children;
    siblings.insert(siblings.begin(), id);
    LayOutChildren(parent);
  }
  if (topLevel && desc.visible && desc.activate) Activate(id);
  return id;
}

BrowserWindow SimDesktop::CreateBrowserWindow(const std::string& title, const Rect& outer,
                                              const std::string& program) {
  WindowSpec frame;
  frame.className = "Chrome_WidgetWin_1";
  frame.title = title;
  frame.rect = outer;
  frame.program = program;
  frame.background = MakeColour(0xFF, 0xFF, 0xFF);
  frame.decoration = BrowserDecoration();
  BrowserWindow b;
  b.frame = AddWindow(frame);
  if (b.frame == kNoWindow) return b;

  WindowSpec page;
  page.className = "Chrome_RenderWidgetHostHWND";
  page.title = "Chrome Legacy Window";
  page.parent = b.frame;
  page.fillParent = BrowserPageInsets();
  page.background = MakeColour(0xFF, 0xFF, 0xFF);
  b.page = AddWindow(page);
  return b;
}

void SimDesktop::Unlink(WindowId w) {
  Node* n = Find(w);
  if (n == nullptr) return;
  Node* parent = Find(n->parent);
  if (parent == nullptr) return;
  auto& siblings = parent->children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
}

bool SimDesktop::RemoveWindow(WindowId w) {
  if (w == kDesktopId || Find(w) == nullptr) return false;
  std::vector<WindowId> doomed = Descendants(w);
  doomed.push_back(w);
  Unlink(w);
  for (WindowId d : doomed) nodes_.erase(d);
  PassForegroundFrom(w);
  return true;
}

bool SimDesktop::IsWindow(WindowId w) const { return Find(w) != nullptr; }

std::string SimDesktop::ClassName(WindowId w) const {
  const Node* n = Find(w);
  return n ? n->className : std::string();
}

std::string SimDesktop::Title(WindowId w) const {
  const Node* n = Find(w);
  return n ? n->title : std::string();
}

bool SimDesktop::SetTitle(WindowId w, const std::string& title) {
  Node* n = Find(w);
  if (n == nullptr) return false;
  n->title = title;
  return true;
}

std::string SimDesktop::Program(WindowId w) const {
  const Node* n = Find(w);
  return n ? n->program : std::string();
}

bool SimDesktop::IsVisible(WindowId w) const {
  for (const Node* n = Find(w); n != nullptr; n = Find(n->parent))
    if (!n->visible) return false;
  return Find(w) != nullptr;
}

bool SimDesktop::IsMinimised(WindowId w) const {
  const Node* n = Find(w);
  return n != nullptr && n->minimised;
}

bool SimDesktop::IsTopmost(WindowId w) const {
  const Node* n = Find(w);
  return n != nullptr && n->topmost;
}

bool SimDesktop::Show(WindowId w) {
  Node* n = Find(w);
  if (n == nullptr || w == kDesktopId) return false;
  n->visible = true;
  return true;
}

bool SimDesktop::Hide(WindowId w) {
  Node* n = Find(w);
  if (n == nullptr || w == kDesktopId) return false;
  n->visible = false;
  PassForegroundFrom(w);
  return true;
}

bool SimDesktop::Minimise(WindowId w) {
  if (!IsTopLevel(w)) return false;
  Find(w)->minimised = true;
  PassForegroundFrom(w);
  return true;
}

bool SimDesktop::Restore(WindowId w) {
  if (!IsTopLevel(w)) return false;
  Node* n = Find(w);
  n->minimised = false;
  if (n->visible) Activate(w);
  return true;
}

bool SimDesktop::OuterRect(WindowId w, Rect& out) const {
  const Node* n = Find(w);
  if (n == nullptr) return false;
  Rect r = n->rect;
  for (WindowId p = n->parent; p != kDesktopId && p != kNoWindow;) {
    const Node* parent = Find(p);
    r.left += parent->rect.left;
    r.right += parent->rect.left;
    r.top += parent->rect.top;
    r.bottom += parent->rect.top;
    p = parent->parent;
  }
  out = r;
  return true;
}

Rect SimDesktop::ScreenRect(WindowId w) const {
  Rect r;
  OuterRect(w, r);
  return r;
}

Rect SimDesktop::ClientRect(WindowId w) const {
  const Rect r = ScreenRect(w);
  const Node* n = Find(w);
  if (n == nullptr || !n->framed) return r;
  const Insets in = n->decoration.ClientInsets();
  Rect c{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
  c.right = std::max(c.left, c.right);
  c.bottom = std::max(c.top, c.bottom);
  return c;
}

bool SimDesktop::MoveWindow(WindowId w, Point topLeft) {
  Node* n = Find(w);
  if (n == nullptr || w == kDesktopId) return false;
  const int width = n->rect.Width(), height = n->rect.Height();
  n->rect = Rect{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
  return true;
}

bool SimDesktop::ResizeWindow(WindowId w, int width, int height) {
  Node* n = Find(w);
  if (n == nullptr || w == kDesktopId || width < 0 || height < 0) return false;
  n->rect.right = n->rect.left + width;
  n->rect.bottom = n->rect.top + height;
  LayOutChildren(w);
  return true;
}

void SimDesktop::LayOutChildren(WindowId w) {
  const Node* n = Find(w);
  if (n == nullptr) return;
  const int width = n->rect.Width(), height = n->rect.Height();
  for (WindowId c : n->children) {
    Node* child = Find(c);
    if (!child->fillParent) continue;
    const Insets& in = *child->fillParent;
    child->rect = Rect{in.left, in.top, std::max(in.left, width - in.right), std::max(in.top, height - in.bottom)};
    LayOutChildren(c);
  }
}

std::vector<WindowId> SimDesktop::TopLevelWindows() const { return Find(kDesktopId)->children; }

std::vector<WindowId> SimDesktop::Children(WindowId w) const {
  const Node* n = Find(w);
  return n ? n->children : std::vector<WindowId>();
}

std::vector<WindowId> SimDesktop::Descendants(WindowId w) const {
  std::vector<WindowId> out;
  const Node* n = Find(w);
  if (n == nullptr) return out;
  for (WindowId c : n->children) {
    out.push_back(c);
    const auto below = Descendants(c);
    out.insert(out.end(), below.begin(), below.end());
  }
  return out;
}

WindowId SimDesktop::Parent(WindowId w) const {
  const Node* n = Find(w);
  return n ? n->parent : kNoWindow;
}

WindowId SimDesktop::TopLevelOf(WindowId w) const {
  if (w == kDesktopId) return kNoWindow;
  const Node* n = Find(w);
  while (n != nullptr && n->parent != kDesktopId) {
    w = n->parent;
    n = Find(w);
  }
  return n ? w : kNoWindow;
}

WindowId SimDesktop::WindowAtPoint(Point p) const {
  if (!Contains(Rect{0, 0, width_, height_}, p)) return kNoWindow;
  WindowId hit = kDesktopId;
  // Descend from the desktop: at each level the topmost shown child that
  // holds the point; children lie inside their parents' rectangles.
  for (bool deeper = true; deeper;) {
    deeper = false;
    for (WindowId c : Find(hit)->children) {
      const Node* n = Find(c);
      if (Shown(*n) && Contains(ScreenRect(c), p)) {
        hit = c;
        deeper = true;
        break;
      }
    }
  }
  return hit;
}

void SimDesktop::Activate(WindowId topLevel) {
  Raise(topLevel);
  foreground_ = topLevel;
  ++changes_;  // the title bars' colours
}

bool SimDesktop::SetForegroundWindow(WindowId w) {
  if (foregroundRefused_) return false;
  const WindowId top = TopLevelOf(w);
  const Node* n = Find(top);
  if (n == nullptr || !Shown(*n)) return false;
  Activate(top);
  return true;
}

void SimDesktop::PassForegroundFrom(WindowId w) {
  if (foreground_ != w) return;
  foreground_ = kNoWindow;
  ++changes_;
  for (WindowId t : Find(kDesktopId)->children) {
    if (t != w && Shown(*Find(t))) {
      foreground_ = t;
      return;
    }
  }
}

bool SimDesktop::Raise(WindowId w) {
  Node* n = Find(w);
  if (n == nullptr || w == kDesktopId) return false;
  Unlink(w);
  auto& siblings = Find(n->parent)->children;
  const std::size_t at = n->parent == kDesktopId ? BandTop(n->topmost) : 0;
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), w);
  return true;
}

bool SimDesktop::Lower(WindowId w) {
  Node* n = Find(w);
  if (n == nullptr || w == kDesktopId) return false;
  Unlink(w);
  auto& siblings = Find(n->parent)->children;
  const std::size_t at = n->parent == kDesktopId && n->topmost ? BandTop(false) : siblings.size();
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), w);
  return true;
}

bool SimDesktop::SetTopmost(WindowId w, bool topmost) {
  if (!IsTopLevel(w)) return false;
  Node* n = Find(w);
  Unlink(w);
  n->topmost = topmost;
  auto& order = Find(kDesktopId)->children;
  order.insert(order.begin() + static_cast<std::ptrdiff_t>(BandTop(topmost)), w);
  return true;
}

// ---- Pictures --------------------------------------------------------------

bool SimDesktop::SetPainter(WindowId w, Painter painter) {
  Node* n = Find(w);
  if (n == nullptr) return false;
  n->painter = std::move(painter);
  return true;
}

bool SimDesktop::SetContent(WindowId w, const Bitmap& content) {
  Node* n = Find(w);
  if (n == nullptr) return false;
  n->content = To24Bit(content);
  return n->content != nullptr;
}

bool SimDesktop::ClearContent(WindowId w) {
  Node* n = Find(w);
  if (n == nullptr) return false;
  n->content.reset();
  return true;
}

void SimDesktop::DrawWindow(WindowId w, const Rect& area, Bitmap& out, Point outAt) const {
  const Node& n = *Find(w);
  const Rect at = ScreenRect(w);
  // Everything below in window coordinates, then moved to `out`.
  const Rect clip = Offset(area, -at.left, -at.top);
  const int dx = at.left - outAt.x, dy = at.top - outAt.y;
  const auto fill = [&](const Rect& r, Colour c) { FillRect(out, Offset(Intersect(r, clip), dx, dy), c); };
  const int width = at.Width(), height = at.Height();
  if (n.framed) {
    const Decoration& dec = n.decoration;
    const int left = dec.border.left, right = width - dec.border.right;
    const int top = dec.border.top + dec.titleBar;  // the client area's top
    fill(Rect{0, 0, width, height}, kFrameColour);
    fill(Rect{left, dec.border.top, right, top}, foreground_ == w ? kActiveTitleColour : kInactiveTitleColour);
    fill(Rect{left, top, right, height - dec.border.bottom}, n.background);
    if (dec.toolbar > 0) {
      // A light band with a white address box.
      fill(Rect{left, top, right, top + dec.toolbar}, kToolbarColour);
      fill(Rect{left + 90, top + 8, right - 60, top + dec.toolbar - 8}, MakeColour(0xFF, 0xFF, 0xFF));
    }
  } else {
    fill(Rect{0, 0, width, height}, n.background);
  }
  if (n.content) {
    const Rect shown = Intersect(clip, Rect{0, 0, n.content->Width(), n.content->Height()});
    if (!IsEmpty(shown)) Blit(*n.content, Point{0, 0}, shown, out, Point{-dx, -dy});
  }
}

BitmapPtr SimDesktop::PaintWindow(WindowId w) const {
  const Node& n = *Find(w);
  auto pic = Bitmap::Create(n.rect.Width(), n.rect.Height(), 24);
  if (!pic) return nullptr;
  const Rect at = ScreenRect(w);
  DrawWindow(w, at, *pic, Point{at.left, at.top});
  if (n.painter) n.painter(*pic);
  return pic;
}

void SimDesktop::ComposeWindow(WindowId w, const Rect& parentClip, Bitmap& out, Point outAt) const {
  const Node& n = *Find(w);
  if (!Shown(n)) return;
  const Rect at = ScreenRect(w);
  const Rect clip = Intersect(parentClip, at);
  if (IsEmpty(clip)) return;  // children lie inside, so none of them shows either
  if (!n.painter) {
    // No painter: draw just the visible part, straight into the capture.
    DrawWindow(w, clip, out, outAt);
  } else if (auto pic = PaintWindow(w)) {
    Blit(*pic, Point{at.left, at.top}, clip, out, outAt);
  }
  for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) ComposeWindow(*it, clip, out, outAt);
}

bool SimDesktop::AnyPainter() const {
  return std::any_of(nodes_.begin(), nodes_.end(), [](const auto& n) { return static_cast<bool>(n.second.painter); });
}

BitmapPtr SimDesktop::CaptureScreen(const Rect& r) const {
  const std::int64_t w = static_cast<std::int64_t>(r.right) - r.left + 1;
  const std::int64_t h = static_cast<std::int64_t>(r.bottom) - r.top + 1;
  if (w < 1 || h < 1 || w > INT32_MAX || h > INT32_MAX || !unreadable_.empty()) return nullptr;
  const bool repeat = lastCapture_.rect == r && lastCapture_.changes == changes_ && !AnyPainter();
  if (repeat && lastCapture_.picture) return lastCapture_.picture->Clone();
  if (!repeat) {
    lastCapture_ = CaptureCache{r, changes_, nullptr};
  }
  auto out = Bitmap::Create(static_cast<int>(w), static_cast<int>(h), 24);  // black
  if (!out) return nullptr;
  // The part of the screen inside the rectangle; the rest stays black.
  const Rect onScreen{std::max(r.left, 0), std::max(r.top, 0),
                      static_cast<int>(std::min<std::int64_t>(std::int64_t{r.right} + 1, width_)),
                      static_cast<int>(std::min<std::int64_t>(std::int64_t{r.bottom} + 1, height_))};
  if (!IsEmpty(onScreen)) ComposeWindow(kDesktopId, onScreen, *out, Point{r.left, r.top});
  if (repeat) lastCapture_.picture = out->Clone();
  return out;
}

BitmapPtr SimDesktop::ComposeScreen() const { return CaptureScreen(Rect{0, 0, width_ - 1, height_ - 1}); }

BitmapPtr SimDesktop::CaptureWindow(WindowId w) const {
  Rect r;
  if (!OuterRect(w, r)) return nullptr;
  return CaptureScreen(Rect{r.left, r.top, r.right - 1, r.bottom - 1});
}

bool SimDesktop::SaveScreenshot(const std::string& path) const {
  auto screen = ComposeScreen();
  return screen && WriteBmpFile(*screen, path);
}

// ---- Input -----------------------------------------------------------------

bool SimDesktop::SetInputHandler(WindowId w, InputHandler handler) {
  Node* n = Find(w);
  if (n == nullptr) return false;
  n->handler = std::move(handler);
  return true;
}

Point SimDesktop::ClampToScreen(Point p) const {
  return Point{std::clamp(p.x, 0, width_ - 1), std::clamp(p.y, 0, height_ - 1)};
}

void SimDesktop::Deliver(InputEvent event) {
  event.time = clock_.Elapsed();
  Rect r;
  if (OuterRect(event.window, r)) event.local = Point{event.screen.x - r.left, event.screen.y - r.top};
  events_.push_back(event);
  const Node* n = Find(event.window);
  if (n == nullptr || !n->handler) return;
  InputHandler handler = n->handler;  // a copy: the handler may replace itself or close its window
  handler(event);
}

void SimDesktop::DeliverMouse(EventKind kind, MouseButton logical, bool injected) {
  const WindowId target = WindowAtPoint(cursor_);
  if (kind == EventKind::ButtonDown) {
    // A press activates the window's top-level window before the window
    // sees the press; a press on the empty desktop leaves no active window.
    const WindowId top = TopLevelOf(target);
    if (top != kNoWindow)
      Activate(top);
    else
      foreground_ = kNoWindow;
    ++changes_;
  }
  InputEvent e;
  e.kind = kind;
  e.window = target;
  e.screen = cursor_;
  e.button = logical;
  e.injected = injected;
  Deliver(e);
}

void SimDesktop::MoveAbsolute(int normalisedX, int normalisedY) {
  cursor_ = Point{NormalisedToPixel(normalisedX, width_), NormalisedToPixel(normalisedY, height_)};
  DeliverMouse(EventKind::Move, MouseButton::Left, true);
}

void SimDesktop::PressButton(MouseButton physical, bool down, bool injected) {
  // One state per physical button, as the asynchronous key state has it:
  // the user's and synthesised presses and releases all act on it.
  held_[ButtonIndex(physical)] = down;
  MouseButton logical = physical;
  if (swapped_ && physical == MouseButton::Left) logical = MouseButton::Right;
  if (swapped_ && physical == MouseButton::Right) logical = MouseButton::Left;
  DeliverMouse(down ? EventKind::ButtonDown : EventKind::ButtonUp, logical, injected);
}

void SimDesktop::SendButton(MouseButton physical, bool down) { PressButton(physical, down, true); }

void SimDesktop::SendKey(KeyCode key, bool down) {
  keysDown_[static_cast<int>(key)] = down;
  InputEvent e;
  e.kind = down ? EventKind::KeyDown : EventKind::KeyUp;
  e.window = foreground_;
  e.screen = cursor_;
  e.key = key;
  e.injected = true;
  Deliver(e);
}

void SimDesktop::SetCursorPos(Point p) { cursor_ = ClampToScreen(p); }

bool SimDesktop::IsPhysicalButtonDown(MouseButton physical) const { return held_[ButtonIndex(physical)]; }

bool SimDesktop::IsKeyDown(KeyCode key) const {
  auto it = keysDown_.find(static_cast<int>(key));
  return it != keysDown_.end() && it->second;
}

void SimDesktop::UserMovePointer(Point p) {
  cursor_ = ClampToScreen(p);
  DeliverMouse(EventKind::Move, MouseButton::Left, false);
}

void SimDesktop::UserButton(MouseButton physical, bool down) { PressButton(physical, down, false); }

void SimDesktop::UserClick(Point p, MouseButton physical) {
  UserMovePointer(p);
  UserButton(physical, true);
  UserButton(physical, false);
}

std::vector<InputEvent> SimDesktop::EventsFor(WindowId w) const {
  std::vector<InputEvent> out;
  for (const auto& e : events_)
    if (e.window == w) out.push_back(e);
  return out;
}

}  // namespace trufflo::sim
