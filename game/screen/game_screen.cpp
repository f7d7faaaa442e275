#include "game/screen/game_screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "game/pixels/matching.h"
#include "game/screen/window_finder.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "ui/settings/settings.h"

namespace trufflo {

namespace {

/// An anchor picture, the tolerance it is searched at and the screen kind it marks.
struct Anchor {
  int id;
  int tolerance;
  int kind;
};

/// The play-again panel's frame pictures (screen kind 5), in search order.
constexpr int kPanelAnchors[] = {998, 997, 996};
constexpr int kPanelTolerance = 35;
constexpr int kPanelKind = 5;

/// Every other screen's anchors, in search order; the first found wins.
constexpr Anchor kScreenAnchors[] = {{994, 80, 1}, {184, 80, 2}, {182, 45, 3}, {157, 25, 4}, {194, 25, 4},
                                     {171, 25, 6}, {205, 25, 6}, {173, 25, 7}, {174, 25, 7}};

/// The home icon, searched loosely at the browser's right edge.
constexpr int kHomeIcon = 988;
constexpr int kHomeIconTolerance = 25;
constexpr int kHomeIconMismatchPercent = 15;

/// The origin search region of a phase; W and H the window's outer size.
Rect PhaseRegion(int phase, int w, int h, Point last) {
  switch (phase) {
    case 1: return Rect{0, 0, w / 2, h / 2};
    case 2: return Rect{w / 2, 0, w, h / 2};
    case 3: return Rect{0, h / 2, w / 2, h};
    case 4: return Rect{w / 2, h / 2, w, h};
    case 5: return Rect{w / 2 - 30, 0, w / 2 + 30, h};
    case 6: return Rect{0, h / 2 - 30, w, h / 2 + 30};
    default: return Rect{last.x - 25, last.y - 25, last.x + 25, last.y + 25};
  }
}

/// The wanted height of a page area that starts at different heights above
/// the game page (the store-app browser's, or a client area holding the
/// browser's bars): it reaches 520 pixels below the home icon's centre.
/// `homeIcon` is in window coordinates of the window whose outer rectangle
/// is `outer`; `area` is on the screen.
int HomeIconPageHeight(Point homeIcon, const Rect& outer, const Rect& area) {
  return SnapshotScale().RunStartY(homeIcon.y + 520) + outer.top - area.top;
}

/// Around a new find, the part of the capture whose repetition tells
/// whether the page is really drawn at 1:1 (screen coordinates).
constexpr int kScaleCheckReach = 256;

}  // namespace

LocateState& GameLocateState() {
  static LocateState state;
  return state;
}

ReaderState& BoardReaderState() {
  static ReaderState state;
  return state;
}

void ForgetGameScreenState() {
  GameLocateState() = LocateState{};
  BoardReaderState() = ReaderState{};
  ReleaseFrameSnapshot();
  SetSnapshotScale(kUnitScale);
  SetMatchTolerance(0);
}

GameScreen::GameScreen(Platform& platform, const Settings& settings, GameModel& model)
    : platform_(platform), settings_(settings), model_(model), textRecog_(platform) {}

GameScreen::~GameScreen() { ReleaseFrameSnapshot(); }

bool GameScreen::IsGameValid() const { return gameWindow_ != kNoWindow && origin_.x != 0 && origin_.y != 0; }

bool GameScreen::IsGameForeground() {
  return IsGameValid() && platform_.GetWindows().ForegroundWindow() == gameWindow_;
}

void GameScreen::BringGameToFront() { platform_.GetWindows().SetForegroundWindow(gameWindow_); }

bool GameScreen::IsZoomResetPending() const { return GameLocateState().zoomResetPending; }

bool GameScreen::IsGameUnseenAtAnyZoom() const {
  const LocateState& state = GameLocateState();
  return state.zoomSearchFailed && !state.located;
}

bool GameScreen::IsBrowserTooSmall() const { return GameLocateState().browserTooSmall; }
const std::string& GameScreen::ScreenUnreadable() const { return GameLocateState().screenUnreadable; }
const std::string& GameScreen::UnseenBrowserNote() const { return GameLocateState().unseenNote; }

int GameScreen::ScreenKind() const { return GameLocateState().screenKind; }

bool GameScreen::LeftThirdFlag() const { return GameLocateState().leftThirdFlag; }

void GameScreen::ComputeControlRects() {
  controlRects_.fill(kUnplacedControl);
  const int ox = origin_.x;
  const int oy = origin_.y;
  controlRects_[0] = Rect{ox - 9, oy + 71, ox + 106, oy + 110};
  controlRects_[1] = Rect{ox + 90, oy + 117, ox + 310, oy + 209};
  controlRects_[2] = Rect{ox - 160, oy - 92, ox - 112, oy - 60};
  controlRects_[3] = Rect{ox - 69, oy + 5, ox - 1, oy + 32};
  controlRects_[4] = Rect{ox - 152, oy + 4, ox - 88, oy + 33};
  controlRects_[5] = Rect{ox - 238, oy + 5, ox - 174, oy + 33};
  controlRects_[6] = Rect{ox + 19, oy + 2, ox + 101, oy + 31};
  controlRects_[7] = Rect{ox - 168, oy - 163, ox - 88, oy - 132};
  controlRects_[8] = Rect{ox - 24, oy - 21, ox + 96, oy + 24};
  controlRects_[9] = Rect{ox - 53, oy - 60, ox + 227, oy + 66};
  controlRects_[11] = Rect{ox + 80, oy - 275, ox + 90, oy - 265};
  controlRects_[12] = Rect{ox + 81, oy - 328, ox + 91, oy - 318};
  controlRects_[13] = Rect{ox + 83, oy - 381, ox + 93, oy - 371};
  model_.haloPoint = Point{ox + 99, oy - 284};
}

bool GameScreen::FindGameWindow() {
  WindowSystem& windows = platform_.GetWindows();
  LocateState& state = GameLocateState();
  const WindowId desktop = windows.DesktopWindow();
  gameWindow_ = kNoWindow;

  const WindowId cached = state.cachedGameWindow;
  if (cached != kNoWindow && cached != desktop && windows.IsWindow(cached) && windows.IsVisible(cached) &&
      !windows.IsMinimised(cached)) {
    gameWindow_ = cached;
    return true;
  }

  std::vector<WindowId> candidates;
  CollectCandidateWindows(windows, candidates);
  const bool knownOrigin = origin_.x != 0 || origin_.y != 0;
  for (const WindowId w : candidates) {
    if (w == ownWindow_ || w == desktop) continue;
    gameWindow_ = w;
    if (knownOrigin && state.cachedGameWindow == kNoWindow) {
      // The game was seen in this window: it is the game window only if the
      // game's pixels are really this window's (not covered by another).
      const Point at = WindowToScreen(windows, w, origin_);
      if (TopLevelAncestor(windows, windows.WindowAtPoint(at)) == w) state.cachedGameWindow = w;
    }
    if (knownOrigin && state.cachedGameWindow != w) {
      state.cachedGameWindow = kNoWindow;
      gameWindow_ = kNoWindow;
      return false;
    }
    break;
  }
  return gameWindow_ != kNoWindow;
}

bool GameScreen::IsBrowserOf(WindowId w, const std::vector<std::string>& classes) {
  WindowSystem& windows = platform_.GetWindows();
  const WindowClassLists& lists = windows.ClassLists();
  const std::string cls = ReadClassName(windows, w);
  if (ContainsAny(cls, classes)) return true;
  return !lists.appFrameClass.empty() && cls.find(lists.appFrameClass) != std::string::npos &&
         FindChildByTitle(windows, w, lists.appFrameBrowserTitle, false) != kNoWindow;
}

bool GameScreen::FindPageArea(const LocateState& state, PageArea& page) {
  WindowSystem& windows = platform_.GetWindows();
  const WindowClassLists& lists = windows.ClassLists();
  if (!windows.IsWindow(gameWindow_) || !IsBrowserOf(gameWindow_, lists.shapedClasses)) return false;
  if (!windows.OuterRect(gameWindow_, page.outer)) return false;
  WindowId child = kNoWindow;
  for (const std::string& cls : lists.pageAreaClasses) {
    child = FindChildByClass(windows, gameWindow_, cls, false);
    if (child != kNoWindow) break;
  }
  bool fromHomeIcon = false;
  if (child != kNoWindow) {
    if (!windows.OuterRect(child, page.area)) return false;
  } else if (ContainsAny(ReadClassName(windows, gameWindow_), lists.clientPageAreaClasses)) {
    // A browser that is one native window: the page lies in its client area,
    // below bars of the browser's own.
    if (!windows.ClientRect(gameWindow_, page.area)) return false;
    fromHomeIcon = true;
  } else {
    if (lists.appPageAreaClass.empty()) return false;
    child = FindChildByClass(windows, gameWindow_, lists.appPageAreaClass, false);
    if (child == kNoWindow || !windows.OuterRect(child, page.area)) return false;
    fromHomeIcon = true;
  }
  const PageScale& scale = SnapshotScale();
  page.wantedWidth = scale.ScreenWidth(kGamePageWidth);
  page.wantedHeight = scale.ScreenHeight(kGamePageHeight);
  page.barsUnknown = false;
  if (fromHomeIcon) {
    if (state.homeIconKnown)
      page.wantedHeight = HomeIconPageHeight(state.homeIconPos, page.outer, page.area);
    else
      page.barsUnknown = true;
  }
  return true;
}

void GameScreen::SetBrowserTooSmall(LocateState& state, const std::string& reason) {
  state.browserTooSmall = !reason.empty();
  if (reason == state.tooSmallReason) return;
  state.tooSmallReason = reason;
  Log().Write("finder", reason.empty() ? std::string("the browser window holds the game page now")
                                       : "browser window too small: " + reason);
}

void GameScreen::SetScreenUnreadable(LocateState& state, const std::string& reason) {
  if (reason == state.screenUnreadable) return;
  state.screenUnreadable = reason;
  Log().Write("finder", reason.empty() ? std::string("the screen can be read again")
                                       : "the game window's pixels cannot be captured: " + reason);
}

bool GameScreen::MakeRoomForGame(LocateState& state, const PageArea& page) {
  WindowSystem& windows = platform_.GetWindows();
  const auto size = [](int w, int h) { return std::to_string(w) + " x " + std::to_string(h); };
  const int W = page.outer.Width();
  const int H = page.outer.Height();
  const int w = page.area.Width();
  const int h = page.area.Height();
  if (w >= page.wantedWidth && h >= page.wantedHeight) {
    if (state.enlargedWindow == gameWindow_) state.enlargeSeen = true;
    SetBrowserTooSmall(state, {});
    return true;
  }
  const std::string pageSize = "its page area is " + size(w, h) + ", the game page " +
                               size(page.wantedWidth, page.wantedHeight);
  const std::uint32_t now = platform_.GetClock().TickCount();
  // A page found drawn larger than first thought needs more room than the
  // window was enlarged for: that is a new request, not the user's choice.
  const bool wantsMore = state.enlargedWindow == gameWindow_ &&
                         (page.wantedWidth > state.enlargedFor.x || page.wantedHeight > state.enlargedFor.y);
  if (state.enlargedWindow == gameWindow_ && !wantsMore) {
    if (state.browserTooSmall) return false;  // told already: refused, or stayed or made small
    // Enlarged once already. Made small again by the user: that is the
    // user's choice, which the finder does not fight by resizing again.
    if (state.enlargeSeen) {
      SetBrowserTooSmall(state, pageSize + "; it was enlarged once and made small again, so it is left as it is");
      return false;
    }
    // Not there yet: the window manager may still be at it.
    if (static_cast<std::uint32_t>(now - state.enlargeTick) < kEnlargeSettleMs) return false;
    SetBrowserTooSmall(state, pageSize + "; it stayed so after the resize to fit the game");
    return false;
  }

  // The page area grows to the game page (and, where the browser's bars are
  // not known yet, by room for them); the frame and bars keep their size.
  const int areaHeight =
      page.barsUnknown ? SnapshotScale().ScreenHeight(kGamePageHeight + kUnknownBarsHeight) : page.wantedHeight;
  const int newW = W + std::max(0, page.wantedWidth - w);
  const int newH = H + std::max(0, areaHeight - h);
  Rect screen;
  if (!windows.OuterRect(windows.DesktopWindow(), screen)) screen = Rect{};
  if (screen.Width() > 0 && (newW > screen.Width() || newH > screen.Height())) {
    SetBrowserTooSmall(state, pageSize + "; the screen (" + size(screen.Width(), screen.Height()) +
                                  ") cannot hold the window at the size that fits the game (" + size(newW, newH) + ")");
    return false;
  }
  state.enlargedWindow = gameWindow_;
  state.enlargedFor = Point{page.wantedWidth, page.wantedHeight};
  state.enlargeTick = now;
  state.enlargeSeen = false;
  if (screen.Width() > 0) {
    // Kept on the screen: where the larger window would reach past the
    // screen's right or bottom edge, it moves left or up as far as needed.
    Point to{page.outer.left, page.outer.top};
    if (to.x + newW > screen.right) to.x = std::max(screen.left, std::min(to.x, screen.right - newW));
    if (to.y + newH > screen.bottom) to.y = std::max(screen.top, std::min(to.y, screen.bottom - newH));
    if ((to.x != page.outer.left || to.y != page.outer.top) && !windows.MoveWindow(gameWindow_, to)) {
      SetBrowserTooSmall(state, pageSize + "; the window system refused to move it to where the larger window fits (" +
                                    std::to_string(to.x) + "," + std::to_string(to.y) + ")");
      return false;
    }
  }
  if (!windows.ResizeWindow(gameWindow_, newW, newH)) {
    SetBrowserTooSmall(state, pageSize + "; the window system refused to resize it to " + size(newW, newH));
    return false;
  }
  Log().Write("finder", "browser window " + std::to_string(gameWindow_) + " enlarged from " + size(W, H) + " to " +
                            size(newW, newH) + ": " + pageSize);
  // A window manager may stack the grown browser over the program's window
  // (one as large as the screen counts as full-screen there): the user
  // must still reach STOP.
  if (settings_.AlwaysOnTop && ownWindow_ != kNoWindow) windows.SetTopmost(ownWindow_, true);
  return false;
}

bool GameScreen::ShapeWindow(const PageArea& page) {
  WindowSystem& windows = platform_.GetWindows();
  const int W = page.outer.Width();
  const int H = page.outer.Height();
  const int w = page.area.Width();
  const int h = page.area.Height();
  if (h != page.wantedHeight) {
    windows.ResizeWindow(gameWindow_, W - w + page.wantedWidth + 5, H - h + page.wantedHeight);
    return true;
  }
  if (w != page.wantedWidth) {
    windows.ResizeWindow(gameWindow_, W - w + page.wantedWidth, H);
    return true;
  }
  return false;
}

bool GameScreen::KeepBrowserInShape(LocateState& state) {
  WindowSystem& windows = platform_.GetWindows();
  const WindowClassLists& lists = windows.ClassLists();
  PageArea page;
  const bool shaped = FindPageArea(state, page);
  bool searchable = true;
  if (shaped) {
    searchable = MakeRoomForGame(state, page);
  } else {
    SetBrowserTooSmall(state, {});
  }
  const std::uint32_t now = platform_.GetClock().TickCount();
  if (state.zoomResetPending && windows.ForegroundWindow() == gameWindow_ &&
      now - state.windowSeenTick >= kZoomResetDelayMs) {
    state.zoomResetPending = false;
    if (IsBrowserOf(gameWindow_, lists.zoomResetClasses)) {
      // The browsers' shortcut for "actual size".
      SendZoomKey(state, KeyCode::Digit0);
      // A capture now still shows the page at its old zoom, which the
      // finder can read at its scale: a click chosen on it would land on
      // the page redrawn at the new one.
      return false;
    }
    return searchable;
  }
  // The zoom search counts only rounds on a browser that keeps its shape: a
  // window being resized may hide the game for a few steps.
  if (searchable && shaped && state.homeIconSeen && ShapeWindow(page)) {
    state.missesAtZoom = 0;
  } else if (searchable && StepZoomForGame(state)) {
    return false;
  }
  return searchable;
}

void GameScreen::SendZoomKey(LocateState& state, KeyCode key) {
  // Misses seen at the old zoom say nothing of the new one.
  state.missesAtZoom = 0;
  // The step that sends it finds nothing on purpose; the next one looks
  // where the game was seen first: the zoom may have left it there.
  state.searchWhereSeen = state.located;
  InputSynth& input = platform_.GetInput();
  input.SendKey(KeyCode::Control, true);
  input.SendKey(key, true);
  input.SendKey(key, false);
  input.SendKey(KeyCode::Control, false);
}

bool GameScreen::StepZoomForGame(LocateState& state) {
  // A game that draws its canvas at the display's pixel ratio, smoothed, is
  // never 1:1 at 100 % on a scaled display and repeats no pixels either; at
  // the zoom whose product with the display's scale is 1 it is drawn 1:1
  // again. Tried once per window, in a browser whose zoom is reset, in front.
  if (state.zoomSearchDone || state.zoomResetPending || state.missesAtZoom < kZoomStepMisses) return false;
  WindowSystem& windows = platform_.GetWindows();
  if (windows.ForegroundWindow() != gameWindow_ || !IsBrowserOf(gameWindow_, windows.ClassLists().zoomResetClasses))
    return false;
  if (state.zoomOutSteps < kZoomOutStepsMax) {
    ++state.zoomOutSteps;
    SendZoomKey(state, KeyCode::Minus);
    LogLine("finder", [&] {
      return "the game is not seen in the browser window at " +
             (state.zoomOutSteps == 1 ? std::string("100 %") : "the zoom " + std::to_string(state.zoomOutSteps - 1) +
                                                                   " steps below 100 %") +
             ": trying one zoom step further out (a game drawn at the display's scale shows 1:1 where the zoom "
             "undoes the scale)";
    });
    return true;
  }
  state.zoomSearchDone = true;
  state.zoomSearchFailed = true;
  SendZoomKey(state, KeyCode::Digit0);
  Log().Write("finder",
              "the game is not seen in the browser window at 100 % nor at any zoom down to 50 %, so the zoom is back "
              "at 100 % and nothing is clicked. A game drawn at the display's scale is read where a browser zoom "
              "brings it to 1:1 (display scales 125, 150 and 200 %): at other scales set the display to 100 %, or "
              "start Chromium with --force-device-scale-factor=1 or set Firefox's layout.css.devPixelsPerPx to 1");
  return true;
}

bool GameScreen::PanelConfirmed(Point m) {
  const WindowId w = gameWindow_;
  const auto count = [&](Colour c, int l, int t, int r, int b, int tolerance) {
    return CountColourInRegion(platform_, w, c, l, t, r, b, tolerance);
  };
  // The dark band that holds the PLAY AGAIN text, beside the frame.
  const bool band = count(MakeColour(0x21, 0x21, 0x21), m.x + 35, m.y - 8, m.x + 140, m.y + 10, 5) >= 50 ||
                    count(MakeColour(0, 0, 0), m.x + 35, m.y - 8, m.x + 140, m.y + 10, 5) >= 50;
  if (!band) return false;
  // The orange frame below or above the anchor.
  const Colour orange = MakeColour(0xFF, 0x96, 0x00);
  return count(orange, m.x + 20, m.y + 12, m.x + 30, m.y + 28, 35) >= 10 ||
         count(orange, m.x + 20, m.y - 23, m.x + 30, m.y - 7, 35) >= 10;
}

void GameScreen::TakePageScale(const PageScale& scale) {
  if (scale == SnapshotScale()) return;
  SetSnapshotScale(scale);
  LogLine("screen", [&] {
    if (scale.IsOne()) return std::string("searching the game drawn at 1:1");
    return "the window's pixels repeat as a page drawn at " + ScaleText(scale) + " (" + std::to_string(scale.num) +
           " screen pixels for " + std::to_string(scale.den) + " page pixels across, " + std::to_string(scale.NumY()) +
           " for " + std::to_string(scale.DenY()) + " down, phase " + std::to_string(scale.phaseX) + "," +
           std::to_string(scale.phaseY) + "): searching the game at that scale";
  });
}

Rect GameScreen::VisiblePart() const {
  // Off the screen the capture is black, and its edge where the screen ends
  // falls anywhere in a run of repeated pixels.
  WindowSystem& windows = platform_.GetWindows();
  Rect outer;
  Rect screen;
  if (!windows.OuterRect(gameWindow_, outer) || !windows.OuterRect(windows.DesktopWindow(), screen)) return Rect{};
  return Rect{std::max(outer.left, screen.left) - outer.left, std::max(outer.top, screen.top) - outer.top,
              std::min(outer.right, screen.right) - outer.left - 1, std::min(outer.bottom, screen.bottom) - outer.top - 1};
}

bool GameScreen::DrawnAsSeen(Point m) const {
  const Bitmap* screen = ScreenSnapshot();
  if (screen == nullptr) return true;
  const PageScale& seen = SnapshotScale();
  const Point at = seen.ToScreen(m);
  const Rect visible = VisiblePart();
  const Rect area{std::max(at.x - kScaleCheckReach, visible.left), std::max(at.y - kScaleCheckReach, visible.top),
                  std::min(at.x + kScaleCheckReach, visible.right), std::min(at.y + kScaleCheckReach, visible.bottom)};
  const ScaleFit fit = FitPageScale(*screen, area, kGamePageWidth, kGamePageHeight);
  // The tiles around the find have the say: at 1:1 a majority of them must
  // not repeat; at a scale, it is refused only where several tiles deny it
  // and hardly any repeat (a page's flat parts say nothing either way).
  const bool repeats = seen.IsOne() ? fit.Holds() : !(fit.oneToOne >= 2 && fit.votes < 2 && fit.votes < fit.oneToOne);
  // Nor may they agree on another scale (the page drawn anew at a zoom just
  // reset, read at the old one).
  const bool otherScale = !seen.IsOne() && fit.votes >= 2 && std::abs(fit.scale.Factor() - seen.Factor()) > 0.02;
  if (repeats != seen.IsOne() && !otherScale) return true;
  LogLine("screen", [&] {
    return "an anchor matched at " + std::to_string(at.x) + "," + std::to_string(at.y) + " at " +
           (seen.IsOne() ? std::string("1:1") : ScaleText(seen)) + ", but the pixels around it repeat as at " +
           (repeats ? ScaleText(fit.scale) : std::string("1:1")) + " (" + std::to_string(fit.votes) + " tiles for " +
           ScaleText(fit.scale) + ", " + std::to_string(fit.oneToOne) + " against): not taken";
  });
  return false;
}

int GameScreen::SearchAnchors(LocateState& state, const Rect& region, int width) {
  Point m;
  {
    ScopedMatchTolerance tolerance(kPanelTolerance);
    state.leftThirdFlag = false;
    for (const int id : kPanelAnchors) {
      if (!FindTemplateInRegion(platform_, gameWindow_, id, m, region.left, region.top, region.right, region.bottom))
        continue;
      state.lastMatch = m;
      if (PanelConfirmed(m)) {
        if (m.x < width / 3) state.leftThirdFlag = true;
        return kPanelKind;
      }
      break;  // a panel look-alike: the other screens are searched next
    }
  }
  for (const Anchor& a : kScreenAnchors) {
    ScopedMatchTolerance tolerance(a.tolerance);
    if (FindTemplateInRegion(platform_, gameWindow_, a.id, m, region.left, region.top, region.right, region.bottom)) {
      state.lastMatch = m;
      return a.kind;
    }
  }
  return 0;
}

bool GameScreen::LocateGame() {
  const bool wasLocated = GameLocateState().located;
  const WindowId wasWindow = gameWindow_;
  const bool located = LocateGameStep();
  // Only the changes: a located game is looked at several times a second.
  if (located != wasLocated || (located && gameWindow_ != wasWindow)) {
    LogLine("screen", [&] {
      if (located) {
        const PageScale& scale = SnapshotScale();
        const Point screen = WindowToScreen(platform_.GetWindows(), gameWindow_, origin_);
        return "game found in window " + std::to_string(gameWindow_) + " at " + std::to_string(origin_.x) + "," +
               std::to_string(origin_.y) + " (screen kind " + std::to_string(GameLocateState().screenKind) +
               "; on the screen at " + std::to_string(screen.x) + "," + std::to_string(screen.y) + ", drawn at " +
               (scale.IsOne() ? std::string("1:1") : ScaleText(scale)) + ")";
      }
      return std::string(gameWindow_ == kNoWindow ? "game lost: no browser window to look in"
                                                  : "game lost: none of its screens is seen in the browser window");
    });
  }
  return located;
}

bool GameScreen::LocateGameStep() {
  WindowSystem& windows = platform_.GetWindows();
  LocateState& state = GameLocateState();
  state.screenKind = 0;
  if (IsPrimaryButtonDown(platform_.GetInput())) return state.located;

  if (!FindGameWindow()) {
    state.located = false;
    origin_ = Point{0, 0};
    SetBrowserTooSmall(state, {});
    std::string note = windows.UnseenWindowsNote();
    if (note != state.unseenNote && !note.empty()) Log().Write("finder", "no game window: " + note);
    state.unseenNote = std::move(note);
    return false;
  }
  state.unseenNote.clear();

  const std::uint32_t now = platform_.GetClock().TickCount();
  if (!windows.OuterRect(gameWindow_, state.currentWindowRect)) state.currentWindowRect = Rect{};
  if (state.currentWindowRect.Width() != state.previousWindowRect.Width() ||
      state.currentWindowRect.Height() != state.previousWindowRect.Height()) {
    state.located = false;
    state.missesAtZoom = 0;
  }
  state.previousWindowRect = state.currentWindowRect;
  if (!state.started) {
    state.started = true;
    state.windowSeenTick = now;
  }
  if (gameWindow_ != state.previousGameWindow) {
    state.located = false;
    state.homeIconKnown = false;
    state.zoomOutSteps = 0;
    state.missesAtZoom = 0;
    state.zoomSearchDone = false;
    state.zoomSearchFailed = false;
    if (gameWindow_ != kNoWindow) {
      state.zoomResetPending = true;
      state.windowSeenTick = now;
    }
  }

  const bool searchable = KeepBrowserInShape(state);

  state.previousGameWindow = gameWindow_;
  if (!searchable) {
    // Part of the game may show, but a click there could land anywhere.
    origin_ = Point{0, 0};
    state.located = false;
    return false;
  }
  if (++state.searchPhase >= 7) state.searchPhase = 1;
  if (state.located || std::exchange(state.searchWhereSeen, false)) state.searchPhase = 7;

  if (!CaptureFrameSnapshot(platform_, gameWindow_)) {
    // Nothing is searched in no picture; where the screen itself cannot be
    // read, the user is told why.
    SetScreenUnreadable(state, platform_.GetScreen().CaptureFailure());
    origin_ = Point{0, 0};
    state.located = false;
    return false;
  }
  SetScreenUnreadable(state, {});
  // A game not located may be drawn at another scale than the last one:
  // the capture's repetition tells which, before anything is searched.
  bool repeats = false;
  if (!state.located && ScreenSnapshot() != nullptr) {
    const ScaleFit fit = FitPageScale(*ScreenSnapshot(), VisiblePart(), kGamePageWidth, kGamePageHeight);
    repeats = fit.Suggests();
    TakePageScale(repeats ? fit.scale : kUnitScale);
  }
  const bool scaled = !SnapshotScale().IsOne();

  // The window's size in page pixels (the snapshot is one pixel larger).
  int W = 0;
  int H = 0;
  const auto measure = [&] {
    const PictureSize snapshot = BitmapSize(FrameSnapshot());
    W = std::max(snapshot.width - 1, 0);
    H = std::max(snapshot.height - 1, 0);
  };
  measure();
  // At a scale just seen the whole window is searched at once: the phases
  // spread the cost of a search that may go on for long, and this one
  // either finds the game now or gives the window back to the 1:1 search.
  const Rect region = scaled && !state.located ? Rect{0, 0, W, H} : PhaseRegion(state.searchPhase, W, H, state.lastMatch);

  {
    ScopedMatchTolerance tolerance(kHomeIconTolerance);
    Point icon;
    state.homeIconSeen =
        FindTemplateLooseInRegion(platform_, gameWindow_, kHomeIcon, icon, W - 55, 70, W, 375, kHomeIconMismatchPercent);
    if (state.homeIconSeen) {
      state.homeIconPos = icon;
      state.homeIconKnown = true;
    }
  }

  const Point matchBefore = state.lastMatch;
  int kind = SearchAnchors(state, region, W);
  // A new find counts only where the pixels around it repeat as at the
  // scale it was found at: smooth anchors also match a page drawn a little
  // larger or smaller.
  if (kind != 0 && scaled && !state.located && !DrawnAsSeen(state.lastMatch)) kind = 0;
  if (kind == 0 && scaled && !state.located) {
    // Not at the scale the repetition suggested: searched as drawn 1:1.
    TakePageScale(kUnitScale);
    measure();
    kind = SearchAnchors(state, PhaseRegion(state.searchPhase, W, H, state.lastMatch), W);
  }
  SetMatchTolerance(0);
  if (kind != 0 && !state.located && SnapshotScale().IsOne() && !DrawnAsSeen(state.lastMatch)) kind = 0;
  // A located game whose anchor moved: the page scrolled, or was drawn anew
  // at another scale, where a smooth anchor still matches near its old
  // place. Checked as a new find; lost, it is searched at the scale the
  // capture shows.
  if (kind != 0 && state.located && state.lastMatch != matchBefore && !DrawnAsSeen(state.lastMatch)) kind = 0;
  if (kind == 0) {
    origin_ = Point{0, 0};
    state.located = false;
    // Only a window whose pixels repeat at no scale may show a game drawn
    // smoothed at the display's scale; one that repeats is played at 100 %
    // once it shows the game (it may still be growing to hold it).
    state.missesAtZoom = repeats ? 0 : state.missesAtZoom + 1;
    return false;
  }
  state.missesAtZoom = 0;
  if (!state.zoomSearchDone) {
    state.zoomSearchDone = true;
    if (state.zoomOutSteps > 0) {
      LogLine("finder", [&] {
        return "the game shows 1:1 at the browser's zoom " + std::to_string(state.zoomOutSteps) +
               " steps below 100 % (it draws itself at the display's scale): the zoom is kept there";
      });
    }
  }
  origin_ = state.lastMatch;
  ComputeControlRects();
  state.screenKind = kind;
  state.located = true;
  return true;
}

}  // namespace trufflo
