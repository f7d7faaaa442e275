#pragma once
// CSkinDialog on the Win32 API: the look of a dialog whose whole client
// area is one picture (the skin), with four picture buttons, the display
// panel and five white status texts drawn onto it; it is the main window
// as the play controller drives it (MainWindowPort). The dialog itself (its
// template, messages and life) is the derived class's.
#include <windows.h>

#include <array>
#include <string>

#include "app/control/ports.h"
#include "frontend/win32/bitmap_btn.h"
#include "frontend/win32/display_panel.h"
#include "frontend/win32/win_handles.h"
#include "ui/forms/skin_looks.h"

namespace trufflo::win32 {

class CSkinDialog : public MainWindowPort {
 public:
  CSkinDialog(const CSkinDialog&) = delete;
  CSkinDialog& operator=(const CSkinDialog&) = delete;

  HWND ButtonWindow(int id) const;
  HWND PanelWindow() const { return panel_.Window(); }
  /// The picture a button shows now.
  int ShownPicture(int id) const;
  /// Status text `field` (empty for others) and its rectangle in client coordinates.
  const std::string& StatusText(int field) const;
  Rect StatusRect(int field) const;

  // MainWindowPort
  bool SetStatusText(int field, const std::string& text, bool repaint) override;
  void ShowAutoPlayState(bool running) override;
  void ShowExpandedState(bool expanded) override;
  bool IsExpanded() override { return expanded_; }
  void SetExpanded(bool expanded) override { expanded_ = expanded; }
  void SetCollapseOffset(int rows) override { collapseOffset_ = rows; }
  Rect WindowRect() override;
  void SetWindowRect(const Rect& screenRect) override;
  Rect ButtonRect(int buttonId) override;
  void MoveButton(int buttonId, const Rect& clientRect) override;
  void EnableButton(int buttonId, bool enabled) override;
  void SetButtonText(int buttonId, const std::string& text) override;
  void ShowDisplayPanel(bool visible) override;

 protected:
  /// A skin of picture `skinId`.
  explicit CSkinDialog(int skinId);
  ~CSkinDialog() override = default;

  /// The dialog window the skin is drawn on (null when it has none).
  virtual HWND SkinWindow() const = 0;

  /// Expanded, the buttons of `dialog` with their picture sets, and the
  /// display panel of `panelId` painted by `paint`: what initialisation does
  /// for the look.
  void InitSkin(HWND dialog, int panelId, CDisplayPanel::Paint paint);
  /// Sizes the window so that its client area is the skin's size, whatever
  /// the dialog font made of the template (its metrics differ between
  /// systems), and lays the status texts out for it.
  void FitClientToSkin();
  /// Sets the status rectangles from the client size (skipped at height 0).
  void LayOutStatus(int width, int height);
  /// Paints the skin and the texts (WM_PAINT); minimised, `icon` instead.
  void PaintSkin(HICON icon);
  /// Draws a picture button (WM_DRAWITEM).
  void DrawButton(const DRAWITEMSTRUCT& item);

  SIZE SkinSize() const { return skinSize_; }
  CDisplayPanel& Panel() { return panel_; }

 private:
  CBitmapBtn* FindButton(int id);
  const CBitmapBtn* FindButton(int id) const;
  void Repaint();

  std::array<CBitmapBtn, 4> buttons_;
  CDisplayPanel panel_;
  BitmapHandle skin_;
  SIZE skinSize_{227, 328};
  FontHandle font_;
  std::array<std::string, 5> texts_;
  std::array<Rect, 5> rects_{};
  bool expanded_ = true;
  int collapseOffset_ = 0;
};

}  // namespace trufflo::win32
