#include "number_text.hpp"

#include <cmath>

#include "library.hpp"

namespace vapomatic::workbench {
namespace {

// Whether the text reads as a number once its decimal separator is taken to
// be the other one: the likely slip of a user between two locales.
bool ReadsWithOtherSeparator(const QString& text, const QLocale& locale) {
  const QLocale other =
      locale.decimalPoint() == QStringLiteral(",") ? QLocale::c() : QLocale(QLocale::German);
  QLocale strict = other;
  strict.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  strict.toDouble(text, &ok);
  return ok;
}

}  // namespace

NumberReading ReadNumber(const QString& text, const QLocale& locale) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {0.0, NumberProblem::Empty};
  QLocale strict = locale;
  strict.setNumberOptions(strict.numberOptions() | QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = strict.toDouble(trimmed, &ok);
  if (!ok) {
    // QLocale hands back an infinity for a number that overflows.
    if (std::isinf(value)) return {0.0, NumberProblem::TooLarge};
    if (ReadsWithOtherSeparator(trimmed, locale)) return {0.0, NumberProblem::OtherSeparator};
    return {0.0, NumberProblem::NotANumber};
  }
  if (!std::isfinite(value)) return {0.0, NumberProblem::NotFinite};
  return {value, NumberProblem::None};
}

QString Localised(const std::string& number, const QLocale& locale) {
  QString text = QString::fromStdString(number);
  const QString point = locale.decimalPoint();
  const QString minus = locale.negativeSign();
  if (point != QStringLiteral(".")) text.replace(QLatin1Char('.'), point);
  if (minus != QStringLiteral("-")) text.replace(QLatin1Char('-'), minus);
  return text;
}

QString FormatNumber(double value, int digits, const QLocale& locale) {
  return Localised(library::WithDigits(value, digits), locale);
}

}  // namespace vapomatic::workbench
