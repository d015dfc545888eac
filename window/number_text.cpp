#include "number_text.hpp"

#include <cmath>

namespace vapomatic::window {

namespace {

// Results carry 15 significant digits: all that a double holds for certain.
constexpr int kSignificantDigits = 15;

NumberProblem ClassifyUnreadable(double value) {
  // QLocale reports an overflowing number as unreadable but hands back an
  // infinity, which tells "too large" apart from "not a number at all".
  return std::isinf(value) ? NumberProblem::kTooLarge : NumberProblem::kNotANumber;
}

}  // namespace

NumberReading ReadNumber(const QString& text, const QLocale& locale) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {0.0, NumberProblem::kEmpty};

  QLocale strict = locale;
  strict.setNumberOptions(strict.numberOptions() | QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = strict.toDouble(trimmed, &ok);
  if (!ok) return {0.0, ClassifyUnreadable(value)};
  if (!std::isfinite(value)) return {0.0, NumberProblem::kNotFinite};
  return {value, NumberProblem::kNone};
}

QString FormatNumber(double value, const QLocale& locale) {
  QLocale ungrouped = locale;
  ungrouped.setNumberOptions(ungrouped.numberOptions() | QLocale::OmitGroupSeparator);
  QString text = ungrouped.toString(value, 'g', kSignificantDigits);
  // Most locales write the exponent with a capital E; the window shows the
  // small e of "1.22693e-05" in every locale, which QLocale reads back alike.
  if (ungrouped.exponential() == QStringLiteral("E"))
    text.replace(QLatin1Char('E'), QLatin1Char('e'));
  return text;
}

}  // namespace vapomatic::window
