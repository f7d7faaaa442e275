#pragma once
// The support library's "Send Bug Report" window: the user describes what
// happened and sends it as a mail. It is not modal; while it is open the
// program's monitoring pauses (the heartbeat looks for it by class and title).
#include <QDialog>
#include <functional>
#include <string>

class QPlainTextEdit;
class QPushButton;

namespace trufflo::qt {

class CBugReportDlg final : public QDialog {
 public:
  /// Hands the written report over; false when that failed (the window
  /// then stays open with the text).
  using Send = std::function<bool(const std::string& report)>;

  explicit CBugReportDlg(Send send, QWidget* parent = nullptr);

  QPlainTextEdit* ReportEdit() { return edit_; }
  QPushButton* SendButton() { return send_; }

 private:
  void OnSend();

  Send sendReport_;
  QPlainTextEdit* edit_ = nullptr;
  QPushButton* send_ = nullptr;
};

}  // namespace trufflo::qt
