#pragma once
// CSkinDialog: a dialog whose whole client area is one picture (the skin),
// with four picture buttons and five white status texts drawn onto it. It
// is the main window's look, as the play controller drives it.
#include <QDialog>
#include <QFont>
#include <QPixmap>
#include <array>
#include <memory>
#include <string>

#include "app/control/ports.h"
#include "frontend/qt/bitmap_btn.h"
#include "ui/forms/skin_looks.h"

class QMenuBar;

namespace trufflo::qt {

/// The client area: where the skin, the buttons and the texts are.
class SkinSurface;

/// `font`, narrowed (down to half its width) where `text` would not fit in
/// `width` pixels: a status text longer than its field is squeezed into it
/// rather than cut off.
QFont FitStatusFont(const QFont& font, const QString& text, int width);

class CSkinDialog : public QDialog, public MainWindowPort {
  Q_OBJECT
 public:
  /// A dialog of the skin picture `skinId`, its client area the skin's size.
  CSkinDialog(int skinId, QWidget* parent = nullptr);
  ~CSkinDialog() override;

  /// Expanded flag 1, the buttons' picture sets; what initialisation does for the look.
  void InitSkin();
  /// Replaces the text font: `points` at a fixed 96 pixels per inch.
  void CreateTextFont(const QString& face, int points, bool bold, bool italic);

  // MainWindowPort
  bool SetStatusText(int field, const std::string& text, bool repaint) override;
  void ShowAutoPlayState(bool running) override;
  void ShowExpandedState(bool expanded) override;
  bool IsExpanded() override { return expanded_ != 0; }
  void SetExpanded(bool expanded) override { expanded_ = expanded ? 1 : 0; }
  void SetCollapseOffset(int rows) override { collapseOffset_ = rows; }
  Rect WindowRect() override;
  void SetWindowRect(const Rect& screenRect) override;
  Rect ButtonRect(int buttonId) override;
  void MoveButton(int buttonId, const Rect& clientRect) override;
  void EnableButton(int buttonId, bool enabled) override;
  void SetButtonText(int buttonId, const std::string& text) override;
  void ShowDisplayPanel(bool visible) override;

  /// The client area (the skinned surface below the menu bar).
  QWidget* Client();
  CBitmapBtn* Button(int id);
  /// Status text `field` (empty for others) and its rectangle in client coordinates.
  QString StatusText(int field) const;
  QRect StatusRect(int field) const;
  const QFont* TextFont() const { return font_.get(); }
  int CollapseOffset() const { return collapseOffset_; }
  /// The display panel, placed by the main window (may be null).
  void SetDisplayPanel(QWidget* panel) { panel_ = panel; }

 protected:
  /// Sets the status rectangles from the client size (skipped at height 0).
  void LayOutStatus(int width, int height);
  /// Paints the skin and the texts onto the client area.
  void PaintSkin(QPainter& p);
  /// Gives a menu bar above the client area.
  void SetMenuBar(QMenuBar* bar);
  /// A click on the STATS strip's counters.
  virtual void OnStatsClicked() {}

 private:
  friend class SkinSurface;
  void Repaint();

  CBitmapBtn* autoPlay_;
  CBitmapBtn* playHint_;
  CBitmapBtn* showHint_;
  CBitmapBtn* collapse_;
  std::unique_ptr<QFont> font_;
  std::array<QString, 5> texts_;
  std::array<QRect, 5> rects_{};
  QPixmap skin_;
  int expanded_ = 1;
  int collapseOffset_ = 0;
  SkinSurface* surface_;
  QWidget* panel_ = nullptr;
};

}  // namespace trufflo::qt
