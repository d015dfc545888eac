// One calculation request of the window, apart from the widgets: the two
// inputs read and converted to kelvin and bar. The ten engine functions it
// then calls, in the order the window fills its boxes, are app::kOutputs.
#pragma once

#include <QLocale>
#include <QString>
#include <array>
#include <variant>

#include "number_text.hpp"

namespace vapomatic::window {

// A state as the engine takes it: temperature in K, pressure in bar.
struct StatePoint {
  double temperature = 0.0;
  double pressure = 0.0;
};

// The text of an input box together with the text of its unit box.
struct QuantityInput {
  QString text;
  QString unit;
};

enum class InputField { kTemperature, kPressure };

// An input that cannot be computed with. A unit text that names none of the
// window's units sets unknownUnit (problem is then kNone); otherwise kNone
// never occurs here, and a finite number that overflows once the unit factor
// is applied shows as kTooLarge with convertedOverflow set.
struct InputError {
  InputField field = InputField::kPressure;
  NumberProblem problem = NumberProblem::kNotANumber;
  QuantityInput input;
  bool convertedOverflow = false;
  bool unknownUnit = false;
};

using StateReading = std::variant<StatePoint, InputError>;

// The pressure is read and converted first, then the temperature, so that
// with both inputs wrong the pressure is the one reported; of each, the unit
// is looked up before its number is read.
StateReading ReadStatePoint(const QuantityInput& temperature, const QuantityInput& pressure,
                            const QLocale& locale);

// What the user is told about a wrong input: which field, the text quoted,
// and why it cannot be used; then what to do about it.
QString InputErrorText(const InputError& error);
QString InputErrorAdvice(const InputError& error, const QLocale& locale);

}  // namespace vapomatic::window
