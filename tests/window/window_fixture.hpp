// A freshly opened calculator window and the ways a test works it: finding a
// control by its name, typing inputs, choosing units, pressing Command1, and
// reading the ten output boxes.
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <string>
#include <vector>

#include "window/form1.hpp"

namespace vapomatic::window::test {

// The output boxes in the order the window fills them.
inline constexpr std::array<const char*, 10> kOutputBoxes = {
    "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text10", "Text11", "Text12"};

// The ten engine results for a state, in the boxes' order, each as C's
// "%.15g" writes it: an oracle for the window's text form in a locale with a
// point as decimal separator.
std::vector<std::string> EngineTexts(double temperature, double pressure);

// The same with the decimal point replaced, for a comma locale.
std::vector<std::string> WithDecimalComma(std::vector<std::string> texts);

// Switches the default locale for one test and restores the previous one.
class DefaultLocale {
 public:
  explicit DefaultLocale(const QLocale& locale) : previous_(QLocale()) {
    QLocale::setDefault(locale);
  }
  ~DefaultLocale() { QLocale::setDefault(previous_); }
  DefaultLocale(const DefaultLocale&) = delete;
  DefaultLocale& operator=(const DefaultLocale&) = delete;

 private:
  QLocale previous_;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The control of that object name; fails the test when there is none.
  template <typename Widget = QWidget>
  Widget* Control(const char* name) {
    auto* widget = form_.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << "no " << name;
    return widget;
  }

  // Types the inputs and picks each unit from its list when it is listed, or
  // types it into the combo box's edit field when it is not.
  void EnterInputs(const char* temperature, const char* temperatureUnit, const char* pressure,
                   const char* pressureUnit);
  void PressCommand1();
  std::vector<std::string> OutputTexts();
  // The message about a wrong input, while it is shown; else nullptr.
  QMessageBox* ShownInputMessage();

  Form1 form_;
};

}  // namespace vapomatic::window::test
