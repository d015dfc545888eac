// Inputs the window cannot compute with: nothing is computed, the results
// stay, a message names the field and quotes the text, and the focus goes back
// to that field with its text selected.
#include <QApplication>
#include <QTest>

#include "window_fixture.hpp"

namespace vapomatic::window::test {
namespace {

struct BadInput {
  const char* name;
  const char* temperature;
  const char* temperatureUnit;
  const char* pressure;
  const char* pressureUnit;
  const char* field;    // the box that is wrong
  const char* message;  // what the message must say, in order
  const char* reason;
  bool whole = false;  // the message is exactly message followed by reason
};

constexpr const char* kPressureUnits = "is not one of Bar, atm, mm Hg, kPa, psi, torrs";
constexpr const char* kTemperatureUnits = "is not one of Kelvin, Celsius, Fahrenheit, Rankine";

const BadInput kBadInputs[] = {
    {"empty pressure", "100", "Celsius", "", "Bar", "Text2", "Pressure", "empty"},
    {"blank temperature", "  ", "Celsius", "1", "Bar", "Text1", "Temperature", "empty"},
    {"letters", "100", "Celsius", "abc", "Bar", "Text2", "Pressure: \"abc\"",
     "cannot be read as a number"},
    {"number and unit in one box", "100 C", "Celsius", "1", "Bar", "Text1",
     "Temperature: \"100 C\"", "cannot be read as a number"},
    {"digit grouping", "1,000", "Kelvin", "1", "Bar", "Text1", "Temperature: \"1,000\"",
     "cannot be read as a number"},
    {"nan", "100", "Celsius", "nan", "Bar", "Text2", "Pressure: \"nan\"", "not a finite number"},
    {"inf", "inf", "Kelvin", "1", "Bar", "Text1", "Temperature: \"inf\"", "not a finite number"},
    {"-inf", "-inf", "Celsius", "1", "Bar", "Text1", "Temperature: \"-inf\"",
     "not a finite number"},
    {"beyond the doubles", "1e999", "Kelvin", "1", "Bar", "Text1", "Temperature: \"1e999\"",
     "too large"},
    {"overflow by the unit factor", "100", "Celsius", "1.78e308", "atm", "Text2",
     "Pressure: \"1.78e308\" atm", "too large once converted to bar"},
    {"pasted paragraph, quoted in part",
     "The temperature was about a hundred degrees Celsius that day", "Celsius", "1", "Bar", "Text1",
     "Temperature: \"The temperature was about a hundred deg\u2026\"",
     "cannot be read as a number"},
    {"both wrong: pressure is read first", "x", "Kelvin", "y", "Bar", "Text2", "Pressure: \"y\"",
     "cannot be read as a number"},
    // A unit text that names none of the list's units is not taken as bar
    // or kelvin: the user is told, and the unit's box gets the focus.
    {"MPa is not in the list", "300", "Kelvin", "1", "MPa", "Combo2", "Pressure unit: \"MPa\" ",
     kPressureUnits, true},
    {"Pa is not in the list", "300", "Kelvin", "1e5", "Pa", "Combo2", "Pressure unit: \"Pa\" ",
     kPressureUnits, true},
    {"misspelt celsius", "100", "celsiuss", "1", "Bar", "Combo1", "Temperature unit: \"celsiuss\" ",
     kTemperatureUnits, true},
    {"empty temperature unit", "100", "", "1", "Bar", "Combo1", "Temperature unit: \"\" ",
     kTemperatureUnits, true},
    {"unit before number: both wrong", "100", "Kelvin", "abc", "furlongs", "Combo2",
     "Pressure unit: \"furlongs\" ", kPressureUnits, true},
    {"pressure unit before temperature number", "x", "Kelvin", "1", "MPa", "Combo2",
     "Pressure unit: \"MPa\" ", kPressureUnits, true},
    {"temperature unit after the pressure", "100", "Celsius", "1", "kbar", "Combo2",
     "Pressure unit: \"kbar\" ", kPressureUnits, true},
    {"temperature unit checked once pressure is good", "100", "Centigrade", "1", "atm", "Combo1",
     "Temperature unit: \"Centigrade\" ", kTemperatureUnits, true},
};

// The box that is wrong, and the line edit that holds its text: a combo
// box's own edit field for a unit.
struct WrongBox {
  QWidget* box;
  QLineEdit* text;
};

class BadInputTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    EnterInputs("100", "Celsius", "1", "atm");
    PressCommand1();
    resultsBefore_ = OutputTexts();
    ASSERT_NE(resultsBefore_, std::vector<std::string>(10, "0"));
  }

  WrongBox Box(const char* name) {
    auto* box = Control<QWidget>(name);
    if (auto* combo = qobject_cast<QComboBox*>(box)) return {combo, combo->lineEdit()};
    return {box, qobject_cast<QLineEdit*>(box)};
  }

  std::vector<std::string> resultsBefore_;
};

TEST_F(BadInputTest, NothingIsComputedAndTheUserIsToldWhichFieldAndWhy) {
  for (const BadInput& c : kBadInputs) {
    SCOPED_TRACE(c.name);
    EnterInputs(c.temperature, c.temperatureUnit, c.pressure, c.pressureUnit);
    PressCommand1();

    EXPECT_EQ(OutputTexts(), resultsBefore_);
    QMessageBox* message = ShownInputMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->icon(), QMessageBox::Warning);
    EXPECT_EQ(message->windowModality(), Qt::WindowModal);
    const QString text = message->text();
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.message))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(c.reason))) << text.toStdString();
    if (c.whole) {
      EXPECT_EQ(text.toStdString(), std::string(c.message) + c.reason);
    }

    const WrongBox field = Box(c.field);
    ASSERT_NE(field.text, nullptr);
    EXPECT_EQ(form_.focusWidget(), field.box);
    EXPECT_EQ(field.text->selectedText(), field.text->text());

    QTest::mouseClick(message->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_EQ(ShownInputMessage(), nullptr);
    EXPECT_EQ(form_.focusWidget(), field.box);
    EXPECT_EQ(field.text->selectedText(), field.text->text());
    EXPECT_EQ(OutputTexts(), resultsBefore_);
  }
}

TEST_F(BadInputTest, AfterTheMessageTheFieldHasTheKeyboardFocusWithItsTextSelected) {
  form_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  EnterInputs("100", "Celsius", "12,5", "Bar");
  PressCommand1();
  QMessageBox* message = ShownInputMessage();
  ASSERT_NE(message, nullptr);
  message->done(QMessageBox::Ok);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));

  auto* text2 = Control<QLineEdit>("Text2");
  EXPECT_EQ(QApplication::focusWidget(), text2);
  EXPECT_EQ(text2->selectedText(), QStringLiteral("12,5"));
  // Typing replaces the wrong text, and the corrected input computes.
  QTest::keyClicks(text2, QStringLiteral("12.5"));
  EXPECT_EQ(text2->text(), QStringLiteral("12.5"));
  PressCommand1();
  EXPECT_EQ(ShownInputMessage(), nullptr);
  EXPECT_EQ(OutputTexts(), EngineTexts(373.15, 12.5));
}

}  // namespace
}  // namespace vapomatic::window::test
