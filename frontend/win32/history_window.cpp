#include "frontend/win32/history_window.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "app/core/commands.h"
#include "app/history/history_chart.h"

namespace trufflo::win32 {

namespace {

constexpr int kGap = 8, kButtonHeight = 26, kButtonWidth = 96;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrid = RGB(226, 226, 226);
constexpr COLORREF kAxis = RGB(90, 90, 90);
constexpr COLORREF kGain = RGB(60, 160, 70);
constexpr COLORREF kLoss = RGB(200, 70, 60);
constexpr const char* kNoSessionTitle = "Tokens over the spins of the session";

/// A GDI object selected into a DC for one scope, deleted after when owned.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object, bool owned) : dc_(dc), object_(object), owned_(owned) {
    old_ = SelectObject(dc, object);
  }
  ~Selected() {
    SelectObject(dc_, old_);
    if (owned_) DeleteObject(object_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ object_, old_;
  bool owned_;
};

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

void Text(HDC dc, const std::string& text, RECT r, UINT format, COLORREF colour) {
  SetTextColor(dc, colour);
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_SINGLELINE | DT_NOPREFIX);
}

void Frame(HDC dc, const RECT& r, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

RECT ToRect(const ChartRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

/// The chart's plot inside its area.
ChartRect PlotOf(const RECT& area) { return PlotInside(ChartRect{area.left, area.top, area.right, area.bottom}); }

/// The value grid across the plot, the 0 row darker, its labels left of it.
void ValueGrid(HDC dc, const ChartRect& plot, const RECT& area, const std::vector<ChartTick>& ticks) {
  for (const ChartTick& t : ticks) {
    Selected pen(dc, CreatePen(PS_SOLID, 1, t.value == 0 ? kAxis : kGrid), true);
    Line(dc, plot.left, t.at, plot.right, t.at);
    Text(dc, t.label, RECT{area.left, t.at - 8, plot.left - 6, t.at + 8}, DT_RIGHT | DT_VCENTER, kAxis);
  }
}

/// A chart's white ground, its frame and its title above the plot.
void Ground(HDC dc, const RECT& area, const ChartRect& plot, const std::string& title) {
  Fill(dc, area, kWhite);
  Frame(dc, area, GetSysColor(COLOR_BTNSHADOW));
  Text(dc, title, RECT{plot.left, area.top + 2, plot.right, area.top + kChartTop - 2}, DT_LEFT | DT_VCENTER,
       RGB(0, 0, 0));
}

RECT Rc(int left, int top, int right, int bottom) { return RECT{left, top, right, bottom}; }

}  // namespace

HistoryLayout LayOutHistory(int width, int height) {
  HistoryLayout l{};
  const int buttonsTop = height - kGap - kButtonHeight;
  const int inner = std::max(0, buttonsTop - 2 * kGap);
  // Curve 40 %, list and days 30 % each, a gap between.
  const int curveH = inner * 4 / 10, listH = inner * 3 / 10;
  l.curve = Rc(kGap, kGap, width - kGap, kGap + curveH);
  l.list = Rc(kGap, l.curve.bottom + kGap / 2, width - kGap, l.curve.bottom + kGap / 2 + listH);
  l.days = Rc(kGap, l.list.bottom + kGap / 2, width - kGap, buttonsTop - kGap);
  l.close = Rc(width - kGap - kButtonWidth, buttonsTop, width - kGap, buttonsTop + kButtonHeight);
  l.exportButton = Rc(l.close.left - kGap - kButtonWidth, buttonsTop, l.close.left - kGap, l.close.bottom);
  l.refresh = Rc(l.exportButton.left - kGap - kButtonWidth, buttonsTop, l.exportButton.left - kGap, l.close.bottom);
  l.hint = Rc(kGap, buttonsTop + 5, l.refresh.left - kGap, l.close.bottom);
  return l;
}

CHistoryWindow::CHistoryWindow(std::string databasePath) : path_(std::move(databasePath)) {}

CHistoryWindow::~CHistoryWindow() {
  if (hwnd_ != nullptr) DestroyWindow(hwnd_);
  if (font_ != nullptr) DeleteObject(font_);
  if (verticalFont_ != nullptr) DeleteObject(verticalFont_);
}

bool CHistoryWindow::Show(HWND owner, std::string& error) {
  std::unique_ptr<HistoryReader> reader = HistoryReader::Open(path_, error);
  if (!reader) {
    error = "No play history to show: " + path_ + " cannot be read (" + error +
            "). It is written as Trufflo counts spins.";
    return false;
  }
  if (hwnd_ == nullptr && !Create(owner)) {
    error = "The History window could not be made (error " + std::to_string(GetLastError()) + ").";
    return false;
  }
  reader_ = std::move(reader);
  if (!Reload(error)) return false;
  ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_RESTORE : SW_SHOW);
  SetForegroundWindow(hwnd_);
  // The list takes the keys (arrows move the current session) and shows its
  // selection in the selection colour.
  SetFocus(list_);
  return true;
}

bool CHistoryWindow::Create(HWND owner) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  if (GetClassInfoExA(instance, kHistoryWindowClass, &wc) == FALSE) {
    wc = WNDCLASSEXA{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &CHistoryWindow::Proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kHistoryWindowClass;
    wc.hIcon = reinterpret_cast<HICON>(SendMessageA(owner, WM_GETICON, ICON_BIG, 0));
    if (RegisterClassExA(&wc) == 0) return false;
  }
  if (font_ == nullptr) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTA lf{};
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != FALSE) {
      lf = metrics.lfMessageFont;
    } else {
      GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    }
    font_ = CreateFontIndirectA(&lf);
    lf.lfEscapement = lf.lfOrientation = 900;  // the value axis' title, read upwards
    verticalFont_ = CreateFontIndirectA(&lf);
  }
  // The owner keeps the window above the main window and ends it with itself.
  hwnd_ = CreateWindowExA(0, kHistoryWindowClass, kHistoryTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                          CW_USEDEFAULT, CW_USEDEFAULT, 780, 660, owner, nullptr, instance, this);
  return hwnd_ != nullptr;
}

LRESULT CALLBACK CHistoryWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<CHistoryWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<CHistoryWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = self->list_ = self->hint_ = self->refresh_ = self->export_ = self->close_ = nullptr;
    self->curveColumns_ = 0;
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  return self->Handle(message, wParam, lParam);
}

LRESULT CHistoryWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const HINSTANCE instance = GetModuleHandleA(nullptr);
      const auto control = [&](const char* cls, const char* text, DWORD style, int id) {
        HWND h = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        return h;
      };
      list_ = CreateWindowExA(WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 10, 10,
                              hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kHistoryListId)), instance, nullptr);
      SendMessageA(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
      SendMessageA(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
      int column = 0;
      for (const char* name : kSessionColumns) {
        LVCOLUMNA c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        c.fmt = column >= 2 ? LVCFMT_RIGHT : LVCFMT_LEFT;
        c.cx = column == 0 ? 124 : column == 1 ? 66 : 62;
        c.pszText = const_cast<char*>(name);
        SendMessageA(list_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(column++), reinterpret_cast<LPARAM>(&c));
      }
      hint_ = control("STATIC", "Select sessions to export them; the chart shows the current one.", SS_LEFT, -1);
      refresh_ = control("BUTTON", "Refresh", WS_TABSTOP | BS_PUSHBUTTON, kHistoryRefreshId);
      export_ = control("BUTTON", "Export CSV...", WS_TABSTOP | BS_PUSHBUTTON, kHistoryExportId);
      close_ = control("BUTTON", "Close", WS_TABSTOP | BS_PUSHBUTTON, kHistoryCloseId);
      return 0;
    }
    case WM_SIZE:
      Layout();
      return 0;
    case WM_GETMINMAXINFO:
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{520, 480};
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(hwnd_, &ps);
      RECT client;
      GetClientRect(hwnd_, &client);
      // Drawn off screen first: the charts do not flicker as they are resized.
      const HDC memory = CreateCompatibleDC(dc);
      const HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
      {
        Selected keep(memory, bitmap, false);
        Paint(memory, client);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
      }
      DeleteObject(bitmap);
      DeleteDC(memory);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: {
      RECT client;
      GetClientRect(hwnd_, &client);
      Paint(reinterpret_cast<HDC>(wParam), client);
      return 0;
    }
    case WM_CTLCOLORSTATIC:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->idFrom == kHistoryListId && header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
        // The focused row is the current one: the curve follows it.
        if ((change->uNewState & LVIS_FOCUSED) != 0 && (change->uOldState & LVIS_FOCUSED) == 0)
          ShowSession(static_cast<std::int64_t>(change->lParam));
        if (((change->uNewState ^ change->uOldState) & LVIS_SELECTED) != 0)
          EnableWindow(export_, SendMessageA(list_, LVM_GETSELECTEDCOUNT, 0, 0) > 0);
      }
      return 0;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kHistoryRefreshId: {
          std::string error;
          if (!Reload(error)) MessageBoxA(hwnd_, error.c_str(), kHistoryTitle, MB_OK | MB_ICONWARNING);
          return 0;
        }
        case kHistoryExportId: OnExport(); return 0;
        case kHistoryCloseId:
        case IDCANCEL: DestroyWindow(hwnd_); return 0;
        default: break;
      }
      break;
    default: break;
  }
  return DefWindowProcA(hwnd_, message, wParam, lParam);
}

void CHistoryWindow::Layout() {
  RECT client;
  GetClientRect(hwnd_, &client);
  const HistoryLayout l = LayOutHistory(client.right, client.bottom);
  const auto place = [](HWND h, const RECT& r) {
    SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  };
  place(list_, l.list);
  place(hint_, l.hint);
  place(refresh_, l.refresh);
  place(export_, l.exportButton);
  place(close_, l.close);
  // A wider chart asks the database for more columns.
  if (shown_ != 0 && CurveColumns() != curveColumns_) ShowSession(shown_);
  InvalidateRect(hwnd_, nullptr, FALSE);
}

int CHistoryWindow::CurveColumns() const {
  RECT client{};
  if (hwnd_ != nullptr) GetClientRect(hwnd_, &client);
  return std::max(1, PlotOf(LayOutHistory(client.right, client.bottom).curve).Width());
}

bool CHistoryWindow::Reload(std::string& error) {
  std::unique_ptr<HistoryReader> reader = HistoryReader::Open(path_, error);
  if (!reader) {
    error = "No play history to show: " + path_ + " cannot be read (" + error + ").";
    return false;
  }
  reader_ = std::move(reader);
  sessions_ = reader_->Sessions();
  days_ = reader_->Days();
  shown_ = 0;
  curve_ = {};
  curveTitle_ = kNoSessionTitle;
  SendMessageA(list_, LVM_DELETEALLITEMS, 0, 0);
  int row = 0;
  for (const SessionRow& s : sessions_) {
    const std::vector<std::string> texts = SessionTexts(s);
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = row;
    item.pszText = const_cast<char*>(texts[0].c_str());
    item.lParam = static_cast<LPARAM>(s.id);
    SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    for (std::size_t c = 1; c < texts.size(); ++c) {
      LVITEMA sub{};
      sub.iSubItem = static_cast<int>(c);
      sub.pszText = const_cast<char*>(texts[c].c_str());
      SendMessageA(list_, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&sub));
    }
    ++row;
  }
  if (row > 0) {
    // The newest, today's play, current and selected.
    LVITEMA state{};
    state.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    state.state = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageA(list_, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
    if (shown_ == 0) ShowSession(sessions_.front().id);
  }
  EnableWindow(export_, SendMessageA(list_, LVM_GETSELECTEDCOUNT, 0, 0) > 0);
  InvalidateRect(hwnd_, nullptr, FALSE);
  return true;
}

void CHistoryWindow::ShowSession(std::int64_t id) {
  if (!reader_) return;
  shown_ = id;
  curveTitle_ = kNoSessionTitle;
  for (const SessionRow& s : sessions_) {
    if (s.id != id) continue;
    curveTitle_ = "Session of " + FormatLocalMillis(s.startMs).substr(0, 16) + ": " + std::to_string(s.spins) +
                  " spins, best win " + std::to_string(s.best) + ", tokens " + std::to_string(s.tokens);
  }
  curveColumns_ = CurveColumns();
  curve_ = reader_->Curve(id, curveColumns_);
  if (hwnd_ != nullptr) InvalidateRect(hwnd_, nullptr, FALSE);
}

void CHistoryWindow::Paint(HDC dc, const RECT& client) {
  Fill(dc, client, GetSysColor(COLOR_BTNFACE));
  Selected font(dc, font_, false);
  SetBkMode(dc, TRANSPARENT);
  const HistoryLayout l = LayOutHistory(client.right, client.bottom);
  PaintCurve(dc, l.curve);
  PaintDays(dc, l.days);
}

void CHistoryWindow::PaintCurve(HDC dc, const RECT& area) {
  const ChartRect plot = PlotOf(area);
  Ground(dc, area, plot, curveTitle_);
  if (curve_.buckets.empty()) {
    Text(dc, shown_ == 0 ? "No sessions yet" : "No spins in this session", ToRect(plot), DT_CENTER | DT_VCENTER,
         kAxis);
    return;
  }
  const CurveLayout l = LayOutCurve(plot, curve_, [dc](const std::string& text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  });
  ValueGrid(dc, plot, area, l.values);
  {
    Selected pen(dc, CreatePen(PS_SOLID, 1, kGrid), true);
    for (const ChartTick& t : l.spins) {
      Line(dc, t.at, plot.top, t.at, plot.bottom);
      Text(dc, t.label, RECT{t.at - 40, plot.bottom + 2, t.at + 40, plot.bottom + 16}, DT_CENTER | DT_TOP, kAxis);
    }
  }
  Text(dc, "Spins", RECT{plot.left, area.bottom - 15, plot.right, area.bottom - 1}, DT_CENTER | DT_TOP, kAxis);
  {
    // Rotated text is placed by its start, the bottom end of the word.
    Selected vertical(dc, verticalFont_, false);
    SIZE size{};
    GetTextExtentPoint32A(dc, "Tokens", 6, &size);
    SetTextColor(dc, kAxis);
    TextOutA(dc, area.left + 3, (plot.top + plot.bottom) / 2 + size.cx / 2, "Tokens", 6);
  }
  Frame(dc, ToRect(plot), kAxis);
  {
    Selected pen(dc, CreatePen(PS_SOLID, 2, kCurveColour), true);
    std::vector<POINT> line;
    for (const ChartPoint& p : l.line) line.push_back(POINT{p.x, p.y});
    Polyline(dc, line.data(), static_cast<int>(line.size()));
    for (const CurveLayout::Stroke& s : l.strokes) Line(dc, s.x, s.top, s.x, s.bottom);
  }
  if (l.hasBest) {
    {
      Selected pen(dc, GetStockObject(BLACK_PEN), false);
      Selected brush(dc, CreateSolidBrush(kBestColour), true);
      Ellipse(dc, l.best.x - 5, l.best.y - 5, l.best.x + 6, l.best.y + 6);
    }
    const RECT box = ToRect(l.bestBox);
    Fill(dc, box, kWhite);
    Frame(dc, box, kBestColour);
    Text(dc, l.bestText, box, DT_CENTER | DT_VCENTER, RGB(0, 0, 0));
  }
}

void CHistoryWindow::PaintDays(HDC dc, const RECT& area) {
  const ChartRect plot = PlotOf(area);
  Ground(dc, area, plot, "Tokens won or lost per day (all sessions)");
  if (days_.empty()) {
    Text(dc, "No sessions yet", ToRect(plot), DT_CENTER | DT_VCENTER, kAxis);
    return;
  }
  const DaysLayout l = LayOutDays(plot, days_);
  ValueGrid(dc, plot, area, l.values);
  for (std::size_t i = 0; i < l.bars.size(); ++i) {
    const DaysLayout::Bar& bar = l.bars[i];
    Fill(dc, ToRect(bar.box), bar.gain ? kGain : kLoss);
    if (bar.labelled) {
      Text(dc, days_[i].day, RECT{bar.centre - 40, plot.bottom + 2, bar.centre + 40, plot.bottom + 16},
           DT_CENTER | DT_TOP, kAxis);
    }
  }
  Frame(dc, ToRect(plot), kAxis);
}

bool CHistoryWindow::ExportSelected(const std::string& path, std::string& error) {
  std::vector<std::int64_t> ids;
  // Oldest first, as they were played: the list is newest first.
  const int count = static_cast<int>(SendMessageA(list_, LVM_GETITEMCOUNT, 0, 0));
  for (int i = count - 1; i >= 0; --i) {
    if (SendMessageA(list_, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED) == 0) continue;
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = i;
    if (SendMessageA(list_, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) != FALSE)
      ids.push_back(static_cast<std::int64_t>(item.lParam));
  }
  if (!reader_) {
    error = "no history is open";
    return false;
  }
  return reader_->ExportCsv(ids, path, error);
}

void CHistoryWindow::OnExport() {
  char file[MAX_PATH] = "trufflo-history.csv";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = hwnd_;
  ofn.lpstrFilter = "CSV files (*.csv)\0*.csv\0All files (*.*)\0*.*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrTitle = kExportTitle;
  ofn.lpstrDefExt = "csv";
  ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (GetSaveFileNameA(&ofn) == FALSE) return;  // cancelled
  std::string error;
  if (!ExportSelected(file, error)) MessageBoxA(hwnd_, error.c_str(), kHistoryTitle, MB_OK | MB_ICONWARNING);
}

}  // namespace trufflo::win32
