#pragma once
// CHistoryDlg: the History window. The present session's tokens over its
// spins with the best win marked, every session with its figures, the
// results of all sessions day by day, and the selected sessions exported as
// CSV. It reads the database afresh each time it is shown; the charts get
// one row per drawn column from the database, never every spin.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "app/history/history_store.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace trufflo::qt {

/// Columns the curve asks the database for: about one per pixel of a wide window.
inline constexpr int kCurveColumns = 800;

class CurveChart;
class DaysChart;

class CHistoryDlg final : public QDialog {
  Q_OBJECT
 public:
  CHistoryDlg(std::string databasePath, QWidget* parent = nullptr);
  ~CHistoryDlg() override;

  /// Reads the sessions and the days again and shows the newest session.
  void Reload();
  /// Writes the selected sessions' spins to `path`; false with the reason in *error.
  bool ExportSelected(const QString& path, QString* error);

  QTreeWidget* SessionList() { return list_; }
  /// The session the curve shows (0: none) and the columns it drew.
  std::int64_t ShownSession() const { return shown_; }
  const SessionCurve& Curve() const;
  const std::vector<DayResult>& Days() const;
  /// What the window says instead of charts ("no history yet", a database that cannot be read).
  QString Note() const;

 private:
  void ShowSession(std::int64_t id);
  void OnExport();

  std::string path_;
  std::unique_ptr<HistoryReader> reader_;
  std::vector<SessionRow> sessions_;
  std::int64_t shown_ = 0;
  CurveChart* curve_;
  DaysChart* days_;
  QTreeWidget* list_;
  QLabel* note_;
  QPushButton* export_;
};

}  // namespace trufflo::qt
