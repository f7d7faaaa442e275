#pragma once
// CHistoryWindow: the History window on the Win32 API, a top-level window
// owned by the main window. It shows what the Qt one does: the current
// session's tokens over its spins with the best win marked (GDI), every
// session with its figures (a report ListView, several may be selected),
// the results of all sessions day by day, and the selected sessions
// exported as CSV. The database is read afresh each time it is shown; the
// curve asks it for one column per pixel of the chart, never every spin.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/history/history_store.h"

namespace trufflo::win32 {

inline constexpr const char* kHistoryWindowClass = "TruffloHistory";
inline constexpr const char* kExportTitle = "Export sessions as CSV";
/// The window's controls.
inline constexpr int kHistoryListId = 201;
inline constexpr int kHistoryRefreshId = 202;
inline constexpr int kHistoryExportId = 203;
inline constexpr int kHistoryCloseId = 204;
/// The colours of the tokens curve and of the best win's mark (what a look
/// at the chart finds them by).
inline constexpr COLORREF kCurveColour = RGB(30, 110, 200);
inline constexpr COLORREF kBestColour = RGB(230, 140, 0);

/// Where the parts sit in a client area of width x height.
struct HistoryLayout {
  RECT curve, list, days, hint, refresh, exportButton, close;
};
HistoryLayout LayOutHistory(int width, int height);

class CHistoryWindow {
 public:
  explicit CHistoryWindow(std::string databasePath);
  ~CHistoryWindow();
  CHistoryWindow(const CHistoryWindow&) = delete;
  CHistoryWindow& operator=(const CHistoryWindow&) = delete;

  /// Reads the history and shows the window in front (made on the first
  /// call, or after it was closed); false with the reason in `error` when
  /// the database cannot be read, and no window is shown.
  bool Show(HWND owner, std::string& error);
  /// Null while the window is closed.
  HWND Window() const { return hwnd_; }
  /// The session the curve shows (0: none) and what it drew.
  std::int64_t ShownSession() const { return shown_; }
  const SessionCurve& Curve() const { return curve_; }
  /// Writes the selected sessions' spins, oldest first; false with the reason in error.
  bool ExportSelected(const std::string& path, std::string& error);

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  bool Create(HWND owner);
  bool Reload(std::string& error);
  void ShowSession(std::int64_t id);
  void Layout();
  void Paint(HDC dc, const RECT& client);
  void PaintCurve(HDC dc, const RECT& area);
  void PaintDays(HDC dc, const RECT& area);
  void OnExport();
  int CurveColumns() const;

  std::string path_;
  std::unique_ptr<HistoryReader> reader_;
  std::vector<SessionRow> sessions_;
  std::vector<DayResult> days_;
  SessionCurve curve_;
  std::string curveTitle_;
  std::int64_t shown_ = 0;
  int curveColumns_ = 0;
  HWND hwnd_ = nullptr;
  HWND list_ = nullptr;
  HWND hint_ = nullptr;
  HWND refresh_ = nullptr;
  HWND export_ = nullptr;
  HWND close_ = nullptr;
  HFONT font_ = nullptr;
  HFONT verticalFont_ = nullptr;
};

}  // namespace trufflo::win32
