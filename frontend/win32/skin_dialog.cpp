#include "frontend/win32/skin_dialog.h"

#include <utility>

namespace trufflo::win32 {

namespace {

/// A window's rectangle in its parent's client coordinates.
Rect RectInParent(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return Rect{r.left, r.top, r.right, r.bottom};
}

/// Each button's picture set at start.
ButtonPictures StartLook(int id) {
  switch (id) {
    case kAutoPlayButton: return kAutoPlayLook;
    case kPlayHintButton: return kPlayHintLook;
    case kShowHintButton: return kShowHintLook;
    default: return kCollapseLook;
  }
}

}  // namespace

CSkinDialog::CSkinDialog(int skinId)
    : buttons_{CBitmapBtn(kAutoPlayButton), CBitmapBtn(kPlayHintButton), CBitmapBtn(kShowHintButton),
               CBitmapBtn(kCollapseButton)},
      skin_(LoadBitmapResource(skinId)) {
  BITMAP info{};
  if (skin_ && GetObjectA(skin_.get(), sizeof info, &info) != 0) skinSize_ = SIZE{info.bmWidth, info.bmHeight};
}

void CSkinDialog::InitSkin(HWND dialog, int panelId, CDisplayPanel::Paint paint) {
  expanded_ = true;
  for (CBitmapBtn& b : buttons_) {
    // Pictures first: taking them puts the light out, which the default
    // button's start-up light must follow.
    b.SetBitmaps(StartLook(b.Id()));
    b.Attach(dialog);
  }
  panel_.Attach(dialog, panelId, std::move(paint));
}

void CSkinDialog::FitClientToSkin() {
  const HWND hwnd = SkinWindow();
  RECT outer{0, 0, skinSize_.cx, skinSize_.cy};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)), GetMenu(hwnd) != nullptr,
                     static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)));
  SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client;
  GetClientRect(hwnd, &client);
  if (client.bottom != skinSize_.cy) {
    // A menu bar that wrapped onto two lines: grow by what is missing.
    SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top + skinSize_.cy - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetClientRect(hwnd, &client);
  }
  LayOutStatus(client.right, client.bottom);
}

void CSkinDialog::LayOutStatus(int width, int height) {
  if (height <= 0) return;  // minimised: keep the old places
  rects_ = StatusRects(width, height);
}

void CSkinDialog::PaintSkin(HICON icon) {
  const HWND hwnd = SkinWindow();
  const PaintScope paint(hwnd);
  const HDC dc = paint.Dc();
  RECT client;
  GetClientRect(hwnd, &client);
  if (IsIconic(hwnd)) {
    const int cx = GetSystemMetrics(SM_CXICON);
    const int cy = GetSystemMetrics(SM_CYICON);
    DrawIcon(dc, (client.right - cx + 1) / 2, (client.bottom - cy + 1) / 2, icon);
    return;
  }
  const MemoryDc skinDc(CreateCompatibleDC(dc));
  {
    const Selection skin(skinDc.get(), skin_.get());
    BitBlt(dc, 0, 0, client.right, client.bottom, skinDc.get(), 0, expanded_ ? 0 : collapseOffset_, SRCCOPY);
  }
  if (!font_) {
    font_.reset(CreateFontA(-StatusFontPixels(kStatusFontPoints), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, kStatusFontFace));
  }
  const Selection font(dc, font_.get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  for (std::size_t i = 0; i < texts_.size(); ++i) {
    RECT r{rects_[i].left, rects_[i].top, rects_[i].right, rects_[i].bottom};
    DrawTextA(dc, texts_[i].c_str(), static_cast<int>(texts_[i].size()), &r, DT_SINGLELINE);
  }
}

void CSkinDialog::DrawButton(const DRAWITEMSTRUCT& item) {
  if (const CBitmapBtn* b = FindButton(static_cast<int>(item.CtlID))) b->Draw(item);
}

CBitmapBtn* CSkinDialog::FindButton(int id) {
  for (CBitmapBtn& b : buttons_)
    if (b.Id() == id) return &b;
  return nullptr;
}

const CBitmapBtn* CSkinDialog::FindButton(int id) const {
  for (const CBitmapBtn& b : buttons_)
    if (b.Id() == id) return &b;
  return nullptr;
}

HWND CSkinDialog::ButtonWindow(int id) const {
  const CBitmapBtn* b = FindButton(id);
  return b == nullptr ? nullptr : b->Window();
}

int CSkinDialog::ShownPicture(int id) const {
  const CBitmapBtn* b = FindButton(id);
  return b == nullptr ? 0 : b->ShownPicture();
}

const std::string& CSkinDialog::StatusText(int field) const {
  static const std::string kNone;
  return field >= 0 && field < 5 ? texts_[static_cast<std::size_t>(field)] : kNone;
}

Rect CSkinDialog::StatusRect(int field) const {
  return field >= 0 && field < 5 ? rects_[static_cast<std::size_t>(field)] : Rect{};
}

bool CSkinDialog::SetStatusText(int field, const std::string& text, bool repaint) {
  if (field < 0 || field > 4) return false;
  texts_[static_cast<std::size_t>(field)] = text;
  // The rectangle, not the text, is repainted: a shorter text replaces a longer one.
  const HWND hwnd = SkinWindow();
  if (repaint && hwnd != nullptr) {
    const Rect& r = rects_[static_cast<std::size_t>(field)];
    const RECT area{r.left, r.top, r.right, r.bottom};
    InvalidateRect(hwnd, &area, TRUE);
  }
  return true;
}

void CSkinDialog::Repaint() {
  const HWND hwnd = SkinWindow();
  UpdateWindow(hwnd);
  RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CSkinDialog::ShowAutoPlayState(bool running) {
  FindButton(kAutoPlayButton)->SetBitmaps(running ? kStopLook : kAutoPlayLook);
  EnableWindow(ButtonWindow(kShowHintButton), !running && expanded_);
  EnableWindow(ButtonWindow(kPlayHintButton), !running);
  Repaint();
}

void CSkinDialog::ShowExpandedState(bool expanded) {
  FindButton(kCollapseButton)->SetBitmaps(expanded ? kCollapseLook : kExpandLook);
  Repaint();
}

Rect CSkinDialog::WindowRect() {
  RECT r{};
  GetWindowRect(SkinWindow(), &r);
  return Rect{r.left, r.top, r.right, r.bottom};
}

void CSkinDialog::SetWindowRect(const Rect& r) {
  SetWindowPos(SkinWindow(), nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect CSkinDialog::ButtonRect(int buttonId) {
  const HWND b = ButtonWindow(buttonId);
  return b == nullptr ? Rect{} : RectInParent(b);
}

void CSkinDialog::MoveButton(int buttonId, const Rect& r) {
  if (HWND b = ButtonWindow(buttonId)) MoveWindow(b, r.left, r.top, r.Width(), r.Height(), TRUE);
}

void CSkinDialog::EnableButton(int buttonId, bool enabled) {
  if (HWND b = ButtonWindow(buttonId)) EnableWindow(b, enabled);
}

void CSkinDialog::SetButtonText(int buttonId, const std::string& text) {
  // The captions are part of the pictures; the text names the button for
  // assistive tools.
  if (HWND b = ButtonWindow(buttonId)) SetWindowTextA(b, text.c_str());
}

void CSkinDialog::ShowDisplayPanel(bool visible) { panel_.Show(visible); }

}  // namespace trufflo::win32
