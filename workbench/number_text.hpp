// Numbers as the user types and reads them: in the locale's decimal
// separator (never its digit grouping), written to the chosen number of
// significant digits. Files are the batch tool's and use the C locale.
#pragma once

#include <QLocale>
#include <QString>

namespace vapomatic::workbench {

enum class NumberProblem {
  None,
  Empty,           // nothing but blanks
  NotANumber,      // not a number in the locale
  OtherSeparator,  // a number with the other decimal separator ("1,5" where "." is used)
  NotFinite,       // "nan", "inf"
  TooLarge,        // a number beyond the largest double ("1e999")
};

struct NumberReading {
  double value = 0.0;  // meaningful only without a problem
  NumberProblem problem = NumberProblem::None;
};

// Blanks around the text are ignored; a grouped number ("1,000" in English)
// is refused rather than taken as a thousand, as the calculator does.
[[nodiscard]] NumberReading ReadNumber(const QString& text, const QLocale& locale);

// The value to digits significant digits (library::WithDigits) with the
// locale's decimal separator and minus sign.
[[nodiscard]] QString FormatNumber(double value, int digits, const QLocale& locale);

// A number read back as FormatNumber wrote it, or typed in the fields:
// the locale's text of a C-locale number.
[[nodiscard]] QString Localised(const std::string& number, const QLocale& locale);

}  // namespace vapomatic::workbench
