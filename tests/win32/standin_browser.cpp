// A stand-in web browser for the Windows tests: real Win32 windows with the
// classes and nesting of a browser family, whose page area shows the
// stand-in game 1:1 at page coordinates (scaled at other zooms by the same
// code the simulated browser uses), passes primary-button clicks to the game
// at page coordinates, lets game time pass with a timer, and zooms with
// Ctrl+plus, Ctrl+minus and Ctrl+0.
//
// Like a DPI-aware browser it draws the page at the system's dpi: above 96
// dpi each page pixel is a run of screen pixels, repeated as Chromium does
// (the simulated browser's code again), and clicks are mapped back through
// the same runs.
//
//   standin_browser [--family chrome|mozilla|ie] [--seed N] [--at X Y]
//                   [--page W H] [--zoom P] [--speed K] [--log FILE]
//
// --page sizes the window so that its page area is W x H page pixels
// (dpi / 96 times as many screen pixels); --speed lets game
// time run K times as fast as real time (shorter spins). The log file gets
// the game's click log and state on exit and whenever the frame receives
// kWriteLogMessage (PostMessage from a test).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "standin/bridge/sim_page.h"
#include "platform/sim/page_zoom.h"
#include "platform/sim/pixel_repeat.h"
#include "tests/win32/standin_protocol.h"

namespace {

using trufflo::Bitmap;
using trufflo::BitmapPtr;
using trufflo::Point;
namespace zoom = trufflo::sim;
namespace protocol = trufflo::standin;

struct Family {
  const char* frameClass;
  const char* titleSuffix;
  std::vector<const char*> layers;  // children, outermost first; the last is the page area
};

Family FamilyNamed(const std::string& name) {
  // Titles are 8-bit text in the system's code page (the em dash is 0x97 there).
  if (name == "mozilla") return {"MozillaWindowClass", " \x97 Mozilla Firefox", {"MozillaWindowClass"}};
  if (name == "ie") return {"IEFrame", " - Internet Explorer", {"Shell DocObject View", "Internet Explorer_Server"}};
  return {"Chrome_WidgetWin_1", " - Chromium", {"Chrome_RenderWidgetHostHWND"}};
}

struct Browser {
  std::unique_ptr<grunzel::GamePage> page;
  HWND frame = nullptr;
  std::vector<HWND> layers;
  HWND pageArea = nullptr;
  int zoomPercent = 100;
  int dpi = 96;
  std::string logPath;
  DWORD lastTick = 0;
  int speed = 1;
  std::int64_t startTokens = 0;
  bool spinning = false;
  std::vector<protocol::SpinEnd> spinEnds;
  bool pressedOnPage = false;
  BitmapPtr picture;  // the page area's pixels
  std::uint64_t drawnVersion = ~0ull;
  int drawnZoom = 0;

  /// Draws the page area's picture anew when the page, the zoom or the
  /// area's size changed.
  void Redraw(bool force = false) {
    RECT r;
    GetClientRect(pageArea, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (!force && picture && picture->Width() == w && picture->Height() == h &&
        drawnVersion == page->Version() && drawnZoom == zoomPercent)
      return;
    drawnVersion = page->Version();
    drawnZoom = zoomPercent;
    picture = Bitmap::Create(w, h, 24);
    if (picture) {
      const BitmapPtr rendered = page->Render();
      View().Draw(*rendered, Point{0, 0}, trufflo::MakeColour(0xFF, 0xFF, 0xFF), *picture);
    }
    InvalidateRect(pageArea, nullptr, FALSE);
  }

  /// The page as it shows now: the zoom on the display's scale.
  zoom::PageView View() const {
    const int g = std::gcd(dpi, 96);
    return zoom::PageView{zoomPercent, zoom::ScaleRatio{dpi / g, 96 / g}, zoom::PixelRepeat::Centred};
  }

  void Paint(HDC dc) const {
    if (!picture) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture->Width();
    info.bmiHeader.biHeight = picture->Height();  // bottom-up, as Bitmap stores its rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(picture->Width()), static_cast<DWORD>(picture->Height()), 0, 0, 0,
                      static_cast<UINT>(picture->Height()), picture->Bits().data(), &info, DIB_RGB_COLORS);
  }

  /// Children fill their parents, the outermost one the frame's client area.
  void Layout() {
    for (HWND w : layers) {
      RECT r;
      GetClientRect(GetParent(w), &r);
      MoveWindow(w, 0, 0, r.right - r.left, r.bottom - r.top, TRUE);
    }
    Redraw();
  }

  void Button(LPARAM lParam, bool down) {
    Point p;
    const bool onPage = View().PagePoint(Point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))},
                                         Point{0, 0}, page->PageWidth(), page->PageHeight(), p);
    if (down) {
      pressedOnPage = onPage;
      SetCapture(pageArea);
      return;
    }
    ReleaseCapture();
    const bool click = pressedOnPage && onPage;
    pressedOnPage = false;
    if (click) page->Click(p);
    NoteSpinEnd();
    Redraw();
  }

  void Key(WPARAM vk) {
    if (GetKeyState(VK_CONTROL) >= 0) return;
    if (vk == VK_OEM_PLUS) zoomPercent = zoom::StepZoom(zoomPercent, true);
    if (vk == VK_OEM_MINUS) zoomPercent = zoom::StepZoom(zoomPercent, false);
    if (vk == '0') zoomPercent = 100;
    Redraw();
  }

  void Tick() {
    const DWORD now = GetTickCount();
    page->AdvanceTime(static_cast<std::uint64_t>(now - lastTick) * static_cast<std::uint64_t>(speed));
    lastTick = now;
    NoteSpinEnd();
    Redraw();
  }

  /// Keeps the game's account whenever turning reels have stopped.
  void NoteSpinEnd() {
    const grunzel::GameState s = page->GetGame().State();
    if (spinning && !s.spinning) spinEnds.push_back(protocol::SpinEnd{s.tokens, s.lastResult});
    spinning = s.spinning;
  }

  void WriteLog() const {
    if (logPath.empty()) return;
    const std::string temp = logPath + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) return;
    RECT area;
    GetClientRect(pageArea, &area);
    protocol::WriteLog(f, page->GetGame(), zoomPercent, dpi, area.right - area.left, area.bottom - area.top,
                       startTokens, spinEnds);
    std::fclose(f);
    // Whole files only: a reader never sees one half written.
    MoveFileExA(temp.c_str(), logPath.c_str(), MOVEFILE_REPLACE_EXISTING);
  }
};

Browser* g_browser = nullptr;

LRESULT CALLBACK WindowProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  Browser* b = g_browser;
  if (b == nullptr || b->frame == nullptr) return DefWindowProcA(w, message, wParam, lParam);
  const bool isPage = w == b->pageArea;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(w, &ps);
      if (isPage) b->Paint(dc);
      EndPaint(w, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      if (w != b->frame) return 1;  // the page area paints every pixel
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      if (isPage) b->Button(lParam, message == WM_LBUTTONDOWN);
      return 0;
    case WM_KEYDOWN:
      b->Key(wParam);
      return 0;
    case WM_ACTIVATE:
      if (w == b->frame && LOWORD(wParam) != WA_INACTIVE) SetFocus(b->frame);
      break;
    case WM_SIZE:
      if (w == b->frame) b->Layout();
      return 0;
    case WM_TIMER:
      b->Tick();
      return 0;
    case protocol::kWriteLogMessage:
      b->WriteLog();
      return 0;
    case WM_CLOSE:
      b->WriteLog();
      DestroyWindow(b->frame);
      return 0;
    case WM_DESTROY:
      if (w == b->frame) PostQuitMessage(0);
      return 0;
    default: break;
  }
  return DefWindowProcA(w, message, wParam, lParam);
}

/// Draws in screen pixels, as a DPI-aware browser does, rather than letting
/// the system stretch a 96-dpi picture. Per monitor where the system has it.
void DeclareDpiAware() {
  using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  // Through void (*)(), the type GCC takes for "any function".
  const auto setContext = reinterpret_cast<SetContext>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleA("user32.dll"), "SetProcessDpiAwarenessContext")));
  if (setContext != nullptr && setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) return;
  SetProcessDPIAware();
}

}  // namespace

int main(int argc, char** argv) {
  std::string familyName = "chrome";
  std::uint64_t seed = 1;
  int x = 40, y = 30, pageW = 900, pageH = 640;
  Browser b;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--family") familyName = next();
    else if (a == "--seed") seed = std::strtoull(next().c_str(), nullptr, 10);
    else if (a == "--at") { x = std::atoi(next().c_str()); y = std::atoi(next().c_str()); }
    else if (a == "--page") { pageW = std::atoi(next().c_str()); pageH = std::atoi(next().c_str()); }
    else if (a == "--zoom") b.zoomPercent = zoom::ClampZoom(std::atoi(next().c_str()));
    else if (a == "--log") b.logPath = next();
    else if (a == "--speed") b.speed = std::max(1, std::atoi(next().c_str()));
    else {
      std::fprintf(stderr, "unknown argument: %s\n", a.c_str());
      return 2;
    }
  }
  const Family family = FamilyNamed(familyName);
  DeclareDpiAware();
  {
    const HDC screen = GetDC(nullptr);
    b.dpi = std::max(96, GetDeviceCaps(screen, LOGPIXELSX));  // a display scale is at least 1
    ReleaseDC(nullptr, screen);
  }
  b.page = std::make_unique<grunzel::GamePage>(seed);
  b.startTokens = b.page->GetGame().State().tokens;
  g_browser = &b;

  const HINSTANCE instance = GetModuleHandleA(nullptr);
  std::vector<std::string> classes{family.frameClass};
  for (const char* c : family.layers) classes.emplace_back(c);
  for (const std::string& c : classes) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = c.c_str();
    RegisterClassA(&wc);  // a class used twice is registered once
  }
  const zoom::ScaleRatio scale = b.View().scale;
  RECT outer{0, 0, zoom::ScaleRounded(pageW, scale), zoom::ScaleRounded(pageH, scale)};
  AdjustWindowRectEx(&outer, WS_OVERLAPPEDWINDOW, FALSE, 0);
  const std::string title = std::string("Grunzel - Vossa") + family.titleSuffix;
  HWND frame = CreateWindowExA(0, family.frameClass, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y,
                               outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
  if (frame == nullptr) return 1;
  HWND parent = frame;
  const char* layerTitle = familyName == "chrome" ? "Chrome Legacy Window" : "";
  for (const char* c : family.layers) {
    parent = CreateWindowExA(0, c, layerTitle, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 10, 10, parent, nullptr,
                             instance, nullptr);
    b.layers.push_back(parent);
  }
  b.pageArea = parent;
  b.frame = frame;
  b.lastTick = GetTickCount();
  b.Layout();
  ShowWindow(frame, SW_SHOWNORMAL);
  SetForegroundWindow(frame);
  SetTimer(frame, 1, 20, nullptr);

  MSG m;
  while (GetMessageA(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  g_browser = nullptr;
  return 0;
}
