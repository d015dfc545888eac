#include "calculation.hpp"

#include <cmath>
#include <string>
#include <vapomatic/vapomatic.hpp>

#include "app/units.hpp"

namespace vapomatic::window {

namespace {

using UnitConversion = double (*)(double value, std::string_view unit);

// Reads one input and applies its unit: the value in the engine's unit, or
// the reason it cannot be used.
std::variant<double, InputError> ReadQuantity(InputField field, const QuantityInput& input,
                                              UnitConversion convert, const QLocale& locale) {
  const NumberReading reading = ReadNumber(input.text, locale);
  if (reading.problem != NumberProblem::kNone) return InputError{field, reading.problem, input};

  // The unit text is matched exactly, blanks and letter case included.
  const std::string unit = input.unit.toStdString();
  const double converted = convert(reading.value, unit);
  // A huge number times a factor above 1 (1.78e308 atm) leaves the doubles.
  if (!std::isfinite(converted)) {
    return InputError{field, NumberProblem::kTooLarge, input, true};
  }
  return converted;
}

QString FieldName(InputField field) {
  return field == InputField::kPressure ? QStringLiteral("Pressure")
                                        : QStringLiteral("Temperature");
}

QString EngineUnitName(InputField field) {
  return field == InputField::kPressure ? QStringLiteral("bar") : QStringLiteral("kelvin");
}

// A pasted paragraph would stretch the message across the screen; the start
// of the text is enough to recognise it.
QString Quoted(const QString& text) {
  constexpr qsizetype kLongestQuote = 40;
  const QString shown =
      text.size() <= kLongestQuote ? text : text.left(kLongestQuote - 1) + QChar(0x2026);
  return QStringLiteral("\"%1\"").arg(shown);
}

QString ProblemText(const InputError& error) {
  switch (error.problem) {
    case NumberProblem::kEmpty:
      return QStringLiteral("the box is empty.");
    case NumberProblem::kNotFinite:
      return QStringLiteral("%1 is not a finite number.").arg(Quoted(error.input.text));
    case NumberProblem::kTooLarge:
      if (error.convertedOverflow) {
        return QStringLiteral("%1 %2 is too large once converted to %3.")
            .arg(Quoted(error.input.text), error.input.unit, EngineUnitName(error.field));
      }
      return QStringLiteral("%1 is too large a number.").arg(Quoted(error.input.text));
    case NumberProblem::kNone:
    case NumberProblem::kNotANumber:
      break;
  }
  return QStringLiteral("%1 cannot be read as a number.").arg(Quoted(error.input.text));
}

}  // namespace

StateReading ReadStatePoint(const QuantityInput& temperature, const QuantityInput& pressure,
                            const QLocale& locale) {
  const auto bar = ReadQuantity(InputField::kPressure, pressure, &units::PressureToBar, locale);
  if (const auto* error = std::get_if<InputError>(&bar)) return *error;

  const auto kelvin =
      ReadQuantity(InputField::kTemperature, temperature, &units::TemperatureToKelvin, locale);
  if (const auto* error = std::get_if<InputError>(&kelvin)) return *error;

  return StatePoint{std::get<double>(kelvin), std::get<double>(bar)};
}

QString InputErrorText(const InputError& error) {
  return QStringLiteral("%1: %2").arg(FieldName(error.field), ProblemText(error));
}

QString InputErrorAdvice(const QLocale& locale) {
  const QString example = locale.toString(1.5, 'g', 2);
  return QStringLiteral(
             "Type a number such as %1, without digit grouping, and press the button again. "
             "Nothing was calculated: the results shown are those of the last calculation.")
      .arg(example);
}

}  // namespace vapomatic::window
