// Reading the two input numbers and writing the ten results as text, both in
// the user's locale (its decimal separator, never its digit grouping).
#pragma once

#include <QLocale>
#include <QString>

namespace vapomatic::window {

// Why a text could not be taken as a number to compute with.
enum class NumberProblem {
  kNone,
  kEmpty,       // nothing but blanks
  kNotANumber,  // not a number in the locale (grouped digits included)
  kNotFinite,   // "nan", "inf" and the like
  kTooLarge,    // a number, but beyond the largest double
};

struct NumberReading {
  double value = 0.0;  // meaningful only when problem is kNone
  NumberProblem problem = NumberProblem::kNone;
};

// Surrounding blanks are ignored; "1,000" in English or "1.000" in German is
// rejected rather than read as a thousand, since a grouped input is more
// likely a mistyped decimal separator than an intended grouping.
NumberReading ReadNumber(const QString& text, const QLocale& locale);

// 15 significant digits, rounded, without trailing zeros or digit grouping;
// exponent notation (with a small e) below 1e-4 and from 1e15 on, as C's
// "%.15g" writes.
QString FormatNumber(double value, const QLocale& locale);

}  // namespace vapomatic::window
