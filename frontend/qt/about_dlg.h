#pragma once
// CAboutDlg, "About Trufflo": the program's line, its notices and two links
// (the maker's website and its support address) that open in the browser.
#include <QDialog>
#include <QRect>

#include "app/core/support_library.h"
#include "platform/shell.h"

namespace trufflo::qt {

class CAboutDlg final : public QDialog {
 public:
  CAboutDlg(Shell& shell, const SupportPages& pages, QWidget* parent = nullptr);

  /// The two link areas (controls 1062 and 1063) in client coordinates.
  QRect WebsiteLinkRect() const { return website_; }
  QRect ContactLinkRect() const { return contact_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  Shell& shell_;
  SupportPages pages_;
  QRect website_;
  QRect contact_;
};

}  // namespace trufflo::qt
