#include "calculation.hpp"

#include <cmath>
#include <string>
#include <vapomatic/vapomatic.hpp>

#include "app/units.hpp"

namespace vapomatic::window {

namespace {

// Reads one input and applies its unit: the value in the engine's unit, or
// the reason it cannot be used. The unit text may differ from the list's in
// letter case and blanks around it, or be another common name of the unit
// ("mmHg", "torr", "C"); a unit the window does not list (MPa) is refused as
// any other text is, so that nothing is computed in a unit the user did not
// mean.
template <typename Unit>
std::variant<double, InputError> ReadQuantity(InputField field, const QuantityInput& input,
                                              const Unit* (*findUnit)(std::string_view),
                                              double (*convert)(double, const Unit&),
                                              const QLocale& locale) {
  const Unit* unit = findUnit(input.unit.toStdString());
  if (unit == nullptr || !unit->inWindow) {
    return InputError{field, NumberProblem::kNone, input, false, true};
  }
  const NumberReading reading = ReadNumber(input.text, locale);
  if (reading.problem != NumberProblem::kNone) return InputError{field, reading.problem, input};

  const double converted = convert(reading.value, *unit);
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

QString UnitNames(InputField field) {
  const std::string names = field == InputField::kPressure ? units::WindowPressureNames()
                                                           : units::WindowTemperatureNames();
  return QString::fromStdString(names);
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
  const auto bar = ReadQuantity(InputField::kPressure, pressure, &units::FindPressureUnit,
                                &units::ToBar, locale);
  if (const auto* error = std::get_if<InputError>(&bar)) return *error;

  const auto kelvin = ReadQuantity(InputField::kTemperature, temperature,
                                   &units::FindTemperatureUnit, &units::ToKelvin, locale);
  if (const auto* error = std::get_if<InputError>(&kelvin)) return *error;

  return StatePoint{std::get<double>(kelvin), std::get<double>(bar)};
}

QString InputErrorText(const InputError& error) {
  if (error.unknownUnit) {
    return QStringLiteral("%1 unit: %2 is not one of %3")
        .arg(FieldName(error.field), Quoted(error.input.unit), UnitNames(error.field));
  }
  return QStringLiteral("%1: %2").arg(FieldName(error.field), ProblemText(error));
}

QString InputErrorAdvice(const InputError& error, const QLocale& locale) {
  if (error.unknownUnit) {
    return QStringLiteral(
        "Pick a unit from the list, or type one of its names, and press the button again. "
        "Nothing was calculated: the results shown are those of the last calculation.");
  }
  const QString example = locale.toString(1.5, 'g', 2);
  return QStringLiteral(
             "Type a number such as %1, without digit grouping, and press the button again. "
             "Nothing was calculated: the results shown are those of the last calculation.")
      .arg(example);
}

}  // namespace vapomatic::window
