#pragma once
// A window that shows the simulated desktop live, pointer included, so that
// a person can watch the program play without any browser.
#include <QTimer>
#include <QWidget>

#include "platform/sim/sim_desktop.h"

namespace trufflo::qt {

class SimScreenView final : public QWidget {
 public:
  /// Shows `desktop` at half size, refreshed ten times a second.
  explicit SimScreenView(sim::SimDesktop& desktop, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  sim::SimDesktop& desktop_;
  QTimer refresh_;
};

}  // namespace trufflo::qt
