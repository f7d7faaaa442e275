#include "frontend/qt/dialog_template.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <climits>

#include "tests/qt/qt_print.h"

namespace trufflo {
namespace {

TEST(DialogUnitsTest, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    int a, b, c, expected;
  };
  const Case cases[] = {
      {1, 13, 8, 2},    // 1.625
      {1, 12, 8, 2},    // 1.5 rounds up
      {3, 1, 8, 0},     // 0.375
      {-1, 12, 8, -2},  // -1.5 rounds away from zero
      {1, -12, 8, -2},
      {1, 12, -8, -2},
      {-1, -12, 8, 2},
      {2, 1, 3, 1},     // 0.67 with an odd divisor
      {1, 1, 3, 0},     // 0.33
      {214, 6, 4, 321},
      {INT_MAX, 2, 2, INT_MAX},  // the product may exceed 32 bits
      {INT_MAX, 2, 1, -1},       // a result beyond 32 bits
      {5, 5, 0, -1},             // no divisor
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " x " << c.b << " / " << c.c;
  }
}

TEST(DialogUnitsTest, AverageWidthIsTheAlphabetOverFiftyTwoAsTheSystemRoundsIt) {
  struct Case {
    int alphabetWidth, expected;
  };
  // (width / 26 + 1) / 2: the half-width is cut before rounding.
  const Case cases[] = {{0, 0}, {312, 6}, {337, 6}, {338, 7}, {333, 6}, {353, 7}, {51, 1}, {52, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(BaseUnitsFromMetrics(c.alphabetWidth, 13), (DialogBaseUnits{c.expected, 13})) << c.alphabetWidth;
  }
}

TEST(DialogUnitsTest, EachNumberOfARectangleIsScaledOnItsOwn) {
  // Scaling the right edge instead of the width would give (2, 2, 1, 1).
  EXPECT_EQ(MapDialogRect(QRect(1, 1, 1, 1), {6, 13}), QRect(2, 2, 2, 2));
  EXPECT_EQ(MapDialogRect(QRect(23, 204, 50, 14), {6, 13}), QRect(35, 332, 75, 23));
  EXPECT_EQ(MapDialogRect(QRect(7, 95, 198, 28), {4, 8}), QRect(7, 95, 198, 28));
}

// A small template with what the builder has to get right beyond placing:
// two radio groups, unnamed controls, lists, a typed combo.
const char* const kFaces[] = {"Liberation Sans"};
const ControlTemplate kControls[] = {
    {-1, ControlKind::GroupBox, "First", {0, 0, 50, 40}, false, true},
    {10, ControlKind::RadioButton, "a", {4, 10, 40, 10}, false, false},
    {11, ControlKind::RadioButton, "b", {4, 20, 40, 10}, false, false},
    {-1, ControlKind::GroupBox, "Second", {60, 0, 50, 40}, false, true},
    {12, ControlKind::RadioButton, "c", {64, 10, 40, 10}, false, false},
    {13, ControlKind::RadioButton, "d", {64, 20, 40, 10}, false, false},
    {20, ControlKind::DropDownCombo, "", {0, 50, 40, 60}, true, true},
    {21, ControlKind::DropDownList, "", {60, 50, 40, 60}, true, false},
};
const char* const kEntries[] = {"Current", "1", "2"};
const ListEntries kLists[] = {{20, kEntries}, {21, kEntries}};
const DialogTemplate kTemplate{"T", kFaces, 8, QSize(120, 120), kControls, kLists};

TEST(DialogTemplateTest, RadioButtonsExcludeEachOtherWithinTheirGroupOnly) {
  QDialog dialog;
  BuildDialog(dialog, kTemplate);
  auto radio = [&](int id) { return qobject_cast<QRadioButton*>(DialogItem(dialog, id)); };
  radio(10)->click();
  radio(12)->click();
  radio(11)->click();
  EXPECT_FALSE(radio(10)->isChecked());
  EXPECT_TRUE(radio(11)->isChecked());
  EXPECT_TRUE(radio(12)->isChecked());
  EXPECT_FALSE(radio(13)->isChecked());
}

TEST(DialogTemplateTest, UnnamedControlsAreFoundFirstInTemplateOrder) {
  QDialog dialog;
  const std::vector<QWidget*> built = BuildDialog(dialog, kTemplate);
  EXPECT_EQ(DialogControls(dialog), built);
  EXPECT_EQ(DialogItem(dialog, -1), built[0]);
  EXPECT_EQ(ControlText(*DialogItem(dialog, -1)), "First");
  EXPECT_EQ(DialogItem(dialog, 99), nullptr);
}

TEST(DialogTemplateTest, ListsStartWithoutASelection) {
  QDialog dialog;
  BuildDialog(dialog, kTemplate);
  for (int id : {20, 21}) {
    auto* list = qobject_cast<QComboBox*>(DialogItem(dialog, id));
    EXPECT_EQ(list->count(), 3) << id;
    EXPECT_EQ(list->currentIndex(), -1) << id;
    EXPECT_EQ(list->currentText(), "") << id;
  }
}

TEST(DialogTemplateTest, TypingIntoADropDownComboDropsItsSelectionButKeepsTheText) {
  QDialog dialog;
  BuildDialog(dialog, kTemplate);
  dialog.show();
  auto* combo = qobject_cast<QComboBox*>(DialogItem(dialog, 20));
  combo->setCurrentIndex(1);
  int selectionChanges = 0;
  QObject::connect(combo, &QComboBox::currentIndexChanged, [&] { ++selectionChanges; });

  combo->lineEdit()->setFocus();
  combo->lineEdit()->end(false);
  QTest::keyClicks(combo->lineEdit(), "2");
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(combo->lineEdit()->text(), "12");
  EXPECT_EQ(combo->count(), 3);  // typed text never becomes an entry
  EXPECT_EQ(selectionChanges, 0);

  // Text that matches an entry still is no selection until it is picked.
  combo->lineEdit()->clear();
  QTest::keyClicks(combo->lineEdit(), "Current");
  EXPECT_EQ(combo->currentIndex(), -1);
  EXPECT_EQ(combo->lineEdit()->text(), "Current");
}

}  // namespace
}  // namespace trufflo
