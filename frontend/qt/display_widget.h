#pragma once
// The display panel on the main window: shows what PalloDisplay composes,
// copied to the screen in one piece at every paint.
#include <QWidget>
#include <functional>

#include "platform/bitmap.h"

namespace trufflo::qt {

class DisplayWidget final : public QWidget {
 public:
  /// `paint` composes the panel at the given size (one paint of the panel's rules).
  DisplayWidget(std::function<BitmapPtr(int width, int height)> paint, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<BitmapPtr(int, int)> paint_;
};

}  // namespace trufflo::qt
