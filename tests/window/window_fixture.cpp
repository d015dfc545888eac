/*
 * Drives the calculator's form through its real widgets and supplies the texts its output boxes
 * should show. A test enters two inputs with their units, presses the button and reads the boxes;
 * the expected texts come from calling the engine directly and formatting with C's printf, so they
 * don't pass through the window's own number formatting. Expected and shown texts are matched by
 * position, so both lists must keep the same order. The form is shown before each test, and an
 * input message left open is closed after it.
 */
#include "window_fixture.hpp"

#include <QTest>
#include <cstdio>
#include <vapomatic/vapomatic.hpp>

namespace vapomatic::window::test {

namespace {

// The longest text "%.15g" gives for a finite double has 22 characters, such as
// -1.23456789012345e-300, so 64 bytes are enough.
std::string PrintfText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// findText gives -1 for a unit that is not in the list. The final check catches a combo box that
// did not take the text; as a fatal assertion in a helper it leaves only this function, and the
// calling test runs on, marked as failed.
void SelectUnit(QComboBox* combo, const char* unit) {
  const int listed =
      combo->findText(QString::fromUtf8(unit), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (listed >= 0) {
    combo->setCurrentIndex(listed);
  } else {
    combo->setEditText(QString::fromUtf8(unit));
  }
  ASSERT_EQ(combo->currentText(), QString::fromUtf8(unit));
}

}  // namespace

std::vector<std::string> EngineTexts(double temperature, double pressure) {
  const double t = temperature;
  const double p = pressure;
  // Eight results depend on both inputs, but the saturation pressure takes only the temperature
  // and the saturation temperature only the pressure.
  return {PrintfText(IsobaricHeatCapacity(t, p)),
          PrintfText(IsochoricHeatCapacity(t, p)),
          PrintfText(Density(t, p)),
          PrintfText(InternalEnergy(t, p)),
          PrintfText(Enthalpy(t, p)),
          PrintfText(Entropy(t, p)),
          PrintfText(SaturationPressure(t)),
          PrintfText(ThermalConductivity(t, p)),
          PrintfText(SaturationTemperature(p)),
          PrintfText(DynamicViscosity(t, p))};
}

std::vector<std::string> WithDecimalComma(std::vector<std::string> texts) {
  for (std::string& text : texts) {
    for (char& c : text) {
      if (c == '.') c = ',';
    }
  }
  return texts;
}

void WindowTest::SetUp() {
  form_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
}

void WindowTest::TearDown() {
  // A test may end with the message still open, for instance after a failed assertion, so it is
  // closed here.
  if (QMessageBox* message = ShownInputMessage()) message->done(QMessageBox::Ok);
}

void WindowTest::EnterInputs(const char* temperature, const char* temperatureUnit,
                             const char* pressure, const char* pressureUnit) {
  Control<QLineEdit>("Text1")->setText(QString::fromUtf8(temperature));
  SelectUnit(Control<QComboBox>("Combo1"), temperatureUnit);
  Control<QLineEdit>("Text2")->setText(QString::fromUtf8(pressure));
  SelectUnit(Control<QComboBox>("Combo2"), pressureUnit);
}

void WindowTest::PressCommand1() {
  QTest::mouseClick(Control<QPushButton>("Command1"), Qt::LeftButton);
}

std::vector<std::string> WindowTest::OutputTexts() {
  std::vector<std::string> texts;
  for (const char* name : kOutputBoxes)
    texts.push_back(Control<QLineEdit>(name)->text().toStdString());
  return texts;
}

QMessageBox* WindowTest::ShownInputMessage() {
  auto* message = form_.findChild<QMessageBox*>(QStringLiteral("InputMessage"));
  // The message object can still be a child of the form after it was closed, so being found is not
  // enough; it must also be visible.
  return message != nullptr && message->isVisible() ? message : nullptr;
}

}  // namespace vapomatic::window::test
