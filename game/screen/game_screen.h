#pragma once
// GameScreen: the game's browser window and the game inside it. It finds the
// window among the desktop's top-level windows and keeps it from cycle to
// cycle, locates the game in it by small anchor pictures (which also tell
// the kind of screen), derives the rectangles of the game's controls, keeps
// the browser at 100 % zoom and its page area at the game's size, reads the
// board, the symbols, the pick items and the numbers, and plays actions.
//
// Everything runs on the user-interface thread. The locate state, the frame
// snapshot, the match tolerance and the reading state are process-wide, as
// one program has one game window.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "game/pixels/page_scale.h"
#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/input.h"
#include "platform/window_system.h"
#include "recog/model.h"
#include "recog/text_recog.h"

namespace trufflo {

class Platform;
class TimerHost;
struct Settings;

inline constexpr int kControlCount = kBoardLength;
using ControlRectList = std::array<Rect, kControlCount>;

/// The place of entries without a position in the control rectangles.
inline constexpr Rect kUnplacedControl{0, 10, 0, 10};

/// The game page as the program expects it in a browser's page area.
inline constexpr int kGamePageWidth = 848;
inline constexpr int kGamePageHeight = 600;
/// How long a new game window is left alone before its zoom is reset.
inline constexpr std::uint32_t kZoomResetDelayMs = 3000;
/// Zoom steps the finder takes out from 100 % looking for a game that draws
/// itself at the display's scale (smoothed, so nothing repeats): down to
/// 50 % in both browsers' steps (Chromium 90 80 75 67 50, Firefox 90 80 70
/// 60 50), where such a page shows 1:1 on a display at 125, 150 or 200 %.
inline constexpr int kZoomOutStepsMax = 5;
/// Locate steps that find nothing at one zoom before the next zoom step: a
/// whole round of the search phases.
inline constexpr int kZoomStepMisses = 6;
/// How long an enlarged browser window may take to reach its new size
/// before it counts as staying too small (window managers resize later).
inline constexpr std::uint32_t kEnlargeSettleMs = 1500;
/// Room left for a browser's own bars above the page where the window
/// system does not tell their height and the home icon was not seen yet.
inline constexpr int kUnknownBarsHeight = 100;

/// What playing actions needs to know of the rest of the program. Every
/// part may be left empty: no AutoPlay, no move, no message pump, std::rand.
struct PlayContext {
  /// AutoPlay runs (read before every action: STOP may be pressed meanwhile).
  std::function<bool()> autoPlay;
  /// The play was started by Play Hint and plays one move.
  std::function<bool()> oneMoveMode;
  /// The engine's chosen move.
  std::function<Move()> chosenMove;
  /// Dispatches the program's messages while waiting between actions.
  TimerHost* pump = nullptr;
  /// The random source of the click points.
  std::function<int()> random;
};

/// What the finder keeps between two locate steps (zero at start-up).
struct LocateState {
  /// The confirmed game window, reused while it stays usable.
  WindowId cachedGameWindow = kNoWindow;
  /// The game window at the end of the previous locate step.
  WindowId previousGameWindow = kNoWindow;
  /// The game window's outer rectangle at the previous and at this step.
  Rect previousWindowRect;
  Rect currentWindowRect;
  /// A new game window showed up; its zoom reset is still to come.
  bool zoomResetPending = false;
  /// Zoom steps taken out from 100 % in this window to find the game, and
  /// the locate steps that found nothing since the last one.
  int zoomOutSteps = 0;
  int missesAtZoom = 0;
  /// A zoom key was sent to the located game: the next step searches where
  /// it was seen.
  bool searchWhereSeen = false;
  /// The zoom search of this window is over: the game was seen, or it was
  /// not at any of the steps (zoomSearchFailed) and the zoom is back at 100 %.
  bool zoomSearchDone = false;
  bool zoomSearchFailed = false;
  /// Tick count when the current game window appeared.
  std::uint32_t windowSeenTick = 0;
  /// Whether a locate step ran before (the first one starts the tick).
  bool started = false;
  /// The home icon at the window's right edge at the previous step, and its centre.
  bool homeIconSeen = false;
  Point homeIconPos;
  /// The home icon was seen in the current game window at some step
  /// (homeIconPos holds where it was last).
  bool homeIconKnown = false;
  /// The browser window the finder enlarged to hold the game page (each
  /// window once), the tick of that, and whether it was seen large enough since.
  WindowId enlargedWindow = kNoWindow;
  /// The page area's size (screen pixels) that enlargement was for.
  Point enlargedFor;
  std::uint32_t enlargeTick = 0;
  bool enlargeSeen = false;
  /// The game window's page area is smaller than the game page and the
  /// finder cannot or will not enlarge it: nothing is searched or clicked.
  bool browserTooSmall = false;
  /// Why, as last told to the log (told again only when it changes).
  std::string tooSmallReason;
  /// Why the screen could not be read at the last step (the platform's
  /// words); empty while it can.
  std::string screenUnreadable;
  /// The window system's note on windows it does not show, while no game
  /// window is found (empty otherwise).
  std::string unseenNote;
  /// Which part of the window the next origin search covers: 1 to 6 in turn
  /// while the game is not located, 7 (around lastMatch) while it is.
  int searchPhase = 0;
  /// Centre of the last anchor match (window coordinates).
  Point lastMatch;
  /// Result of the last completed locate step.
  bool located = false;
  /// Kind of game screen the last locate step found (0: none).
  int screenKind = 0;
  /// The play-again panel was accepted in the left third of the window.
  bool leftThirdFlag = false;
};

/// The program's one locate state.
LocateState& GameLocateState();

/// What the board reader keeps between readings.
struct ReaderState {
  /// The previous reading, returned again while the user holds the button.
  BoardString lastBoard = DefaultBoard();
  /// The hint picture for the display panel and where it was cut (window coordinates).
  BitmapPtr hintPicture;
  Rect hintRect;
  /// The first picture seen of each control; never replaced.
  std::array<BitmapPtr, kControlCount> controlPictures;
};

/// The program's one reading state.
ReaderState& BoardReaderState();

/// Forgets everything earlier locate steps and readings left behind: the
/// locate state, the reading state, the frame snapshot and the match
/// tolerance, as at start-up. For what runs one program after another in
/// a process (tests, tools).
void ForgetGameScreenState();

class GameScreen {
 public:
  /// A game screen on `platform`, reading `settings` (useall, lines,
  /// betper) and writing the cell list, pick lists and halo point of `model`.
  explicit GameScreen(Platform& platform, const Settings& settings, GameModel& model = SharedGameModel());
  /// Releases the frame snapshot.
  virtual ~GameScreen();
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  /// The program's own main window, which is never taken for the game.
  void SetOwnWindow(WindowId w) { ownWindow_ = w; }

  // ---- Finding the game ------------------------------------------------------

  /// One locate step: chooses the game window, keeps the browser in shape,
  /// captures the frame snapshot and searches the anchors of the current
  /// search phase. On success the window, origin, control rectangles and
  /// screen kind are set; on failure the origin is (0, 0) and the kind 0.
  /// While the user holds the primary button: the previous result, nothing done.
  bool LocateGame();
  /// LocateGame without telling the log of what changed.
  bool LocateGameStep();
  /// Chooses the game window; true when one was chosen.
  bool FindGameWindow();
  /// A game window is held and the origin is known.
  bool IsGameValid() const;
  /// IsGameValid() and the game window is the foreground window.
  bool IsGameForeground();
  /// Asks the window manager to make the game window the foreground window.
  void BringGameToFront();
  /// Fills the control rectangles and the halo point from the origin.
  void ComputeControlRects();
  bool HasGameWindow() const { return gameWindow_ != kNoWindow; }
  /// While no game window is found: why the window system may not show the
  /// browser at all, and what to do (empty where it shows every window).
  const std::string& UnseenBrowserNote() const;
  bool IsZoomResetPending() const;
  /// The game was not seen in the browser at 100 % nor at any zoom below it
  /// down to 50 %, and the zoom went back to 100 %.
  bool IsGameUnseenAtAnyZoom() const;
  /// The game's browser window is too small for the game page and is not
  /// enlarged (the screen cannot hold it, the resize was refused or undone).
  bool IsBrowserTooSmall() const;
  /// Why the game window's pixels could not be captured at the last locate
  /// step (the window system refuses to read the screen); empty while they can.
  const std::string& ScreenUnreadable() const;

  WindowId GameWindow() const { return gameWindow_; }
  Point Origin() const { return origin_; }
  const ControlRectList& ControlRects() const { return controlRects_; }
  /// The screen kind of the last locate step (0 to 7).
  int ScreenKind() const;
  bool LeftThirdFlag() const;

  // ---- Reading the board ---------------------------------------------------------

  /// Locates the game and reads the screen into a 16-character board
  /// string, refilling the model's cell list, pick lists and halo point.
  /// Not located: 16 '.'. Button held: the previous string.
  BoardString ReadBoard();
  /// Classifies the fifteen symbol cells into the model's cell list.
  void ReadCells();
  /// Whether the halo pattern search finds a move on the current cell list.
  bool HasHaloMove() const;
  /// The control check of board position 0, 1, 2, 4, 5, 6, 7, 8, 11, 12 or
  /// 13 ('X' found, '.' not; '.' for other positions).
  char CheckControl(int position);
  /// Check 9: the play-again button, confirmed by its panel's colours.
  char CheckPlayAgain();
  /// Every item of a pick screen in the rectangle, each once, at its centre.
  void ReadPickList(std::span<const int> templateIds, int tolerance, const Rect& rect, PointList& list);
  /// Stores a capture of the rectangle as the hint picture.
  void CaptureHintPicture(const Rect& rect);
  /// Fills the empty control-picture slots of the controls the board shows.
  void CaptureControlPictures(const BoardString& board);

  // ---- Playing ---------------------------------------------------------------------

  /// Plays the action list with synthesised mouse input, paced by the play
  /// speed, giving way at once to the user's held button, a stopped
  /// AutoPlay or another window in front. Reports true.
  bool PlayActions(const ActionList& actions);
  /// Presses made into the game so far, a running count.
  std::uint64_t PressCount() const { return pressCount_; }
  /// Whether a press of PlayActions was refused because the user had taken
  /// the pointer since the last call; clears it.
  bool TakePointerTaken();
  /// What the last ReadBoard saw of the game: equal pictures, equal
  /// fingerprints (the region the readers look at, with the origin and the
  /// screen kind). 0 when it located nothing.
  std::uint64_t PictureFingerprint() const { return pictureFingerprint_; }
  void SetPlayContext(PlayContext context) { play_ = std::move(context); }

  // ---- Reading numbers --------------------------------------------------------

  /// The number shown in the rectangle (lines and bet displays); 0 when unreadable.
  int ReadNumberIn(const Rect& rect);
  /// The token counter.
  int ReadTokenCount();
  /// The result of the last spin.
  int ReadLastWin();
  /// The amount of the bonus-complete screen.
  int ReadAward();
  /// Captures the located game again for the number readers; false when it
  /// is not located or cannot be captured.
  bool RecaptureGame();

 private:
  /// A shaped browser's outer rectangle, page area (both on the screen) and
  /// the height its page area should have.
  struct PageArea {
    Rect outer;
    Rect area;
    /// The game page's size on the screen at the page's scale.
    int wantedWidth = kGamePageWidth;
    int wantedHeight = kGamePageHeight;
    /// The area holds the browser's bars above the page, of a height not known yet.
    bool barsUnknown = false;
  };
  /// Room for the game (enlarging a small browser), then the zoom reset
  /// (when due) or else page-area shaping of the game window. False while
  /// the game is not to be searched: the browser is too small or still
  /// growing.
  bool KeepBrowserInShape(LocateState& state);
  /// The page area of the game window if it is a browser that is shaped.
  bool FindPageArea(const LocateState& state, PageArea& page);
  /// Enlarges a browser whose page area cannot hold the game page, once per
  /// window; false while it is too small (or growing).
  bool MakeRoomForGame(LocateState& state, const PageArea& page);
  /// Sends Control with `key` to the game window (the browsers' zoom keys).
  void SendZoomKey(LocateState& state, KeyCode key);
  /// Takes the next step of the zoom search when a round of the search at
  /// this zoom found nothing: one zoom step out, or after the last back to
  /// 100 %. True when a key was sent (the capture then shows the old zoom).
  bool StepZoomForGame(LocateState& state);
  /// Marks the browser too small (a reason) or not (empty), telling the log of changes.
  void SetBrowserTooSmall(LocateState& state, const std::string& reason);
  /// Notes why the screen cannot be read (empty: it can), logged on change.
  static void SetScreenUnreadable(LocateState& state, const std::string& reason);
  /// Sizes the page area of a shaped browser to the game page; true when it
  /// asked for a new size.
  bool ShapeWindow(const PageArea& page);
  /// Searches the anchors in `region` of a window `width` page pixels wide;
  /// the screen kind found, or 0.
  int SearchAnchors(LocateState& state, const Rect& region, int width);
  /// Sees the frame snapshot at `scale` from now on, telling the log of a change.
  void TakePageScale(const PageScale& scale);
  /// Whether the capture's pixels around a new find at `m` (window
  /// coordinates at the snapshot's scale) repeat as at that scale: as a page
  /// drawn larger where the scale is above 1:1, not so at 1:1.
  bool DrawnAsSeen(Point m) const;
  /// The part of the game window's capture that the screen shows (capture
  /// coordinates, inclusive); empty when the window or screen is unknown.
  Rect VisiblePart() const;
  /// Whether a play-again panel anchored at `m` shows its dark band and orange frame.
  bool PanelConfirmed(Point m);
  /// Searches `ids` in turn in the control rectangle at `tolerance`; true with the centre of the first found.
  bool FindInRect(std::span<const int> ids, int tolerance, const Rect& rect, Point& centre);
  /// Reads a number with the game's digit glyphs.
  int ReadNumber(const Rect& rect, Colour digit, Colour background, int tolerance);
  /// Whether the window is a browser of `classes`, or the store-app browser.
  bool IsBrowserOf(WindowId w, const std::vector<std::string>& classes);

  Platform& platform_;
  const Settings& settings_;
  PlayContext play_;
  GameModel& model_;
  WindowId ownWindow_ = kNoWindow;

  WindowId gameWindow_ = kNoWindow;
  TextRecog textRecog_;
  Point origin_{0, 0};
  ControlRectList controlRects_{};
  std::uint64_t pressCount_ = 0;
  bool pointerTaken_ = false;
  std::uint64_t pictureFingerprint_ = 0;
};

}  // namespace trufflo
