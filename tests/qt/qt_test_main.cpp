// The tests' entry: one QApplication for all tests, on the offscreen
// platform unless another one is asked for.
#include <gtest/gtest.h>

#include <QApplication>

/// Runs every test under one application object.
int main(int argc, char** argv) {
  // Without a display the toolkit aborts at start; the tests need none.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
