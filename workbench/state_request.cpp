/*
 * Turns the two field texts of a request into a water state or into one worded problem. Compute
 * has ReadField parse and convert each text, passes both numbers in the library's units to the
 * pair's state function, and maps a failure of that function back to a field through FieldOf. A
 * problem carries the field's index and a message that opens with a label, so a caller can mark
 * the field and show the text as it stands. Nothing is kept between calls.
 */
#include "state_request.hpp"

#include <cmath>

#include "library.hpp"
#include "number_text.hpp"

namespace vapomatic::workbench {
namespace {

QString Quoted(const QString& text) { return QStringLiteral("\u201C%1\u201D").arg(text); }

QString ProblemText(NumberProblem problem, const QString& text, const QLocale& locale) {
  switch (problem) {
    case NumberProblem::Empty:
      return QStringLiteral("the field is empty");
    case NumberProblem::NotANumber:
      return QStringLiteral("%1 is not a number").arg(Quoted(text.trimmed()));
    case NumberProblem::OtherSeparator:
      // Both texts go in through one arg call: with two chained calls, a "%2" typed by the user
      // would itself be replaced by the separator.
      return QStringLiteral("%1 is not a number here: the decimal separator is %2")
          .arg(Quoted(text.trimmed()), Quoted(locale.decimalPoint()));
    case NumberProblem::NotFinite:
      return QStringLiteral("%1 is not a finite number").arg(Quoted(text.trimmed()));
    case NumberProblem::TooLarge:
      return QStringLiteral("%1 is beyond the range of a double").arg(Quoted(text.trimmed()));
    case NumberProblem::None:
      break;
  }
  return {};
}

// The field a state error is about: the one of the input it names.
int FieldOf(const app::InputPairInfo& pair, StateError::Input input) {
  std::string_view name;
  switch (input) {
    case StateError::Input::Temperature:
      name = app::kTemperatureField.name;
      break;
    case StateError::Input::Pressure:
      name = app::kPressureField.name;
      break;
    case StateError::Input::Quality:
      name = app::kQualityField.name;
      break;
    case StateError::Input::Enthalpy:
      name = app::kEnthalpyField.name;
      break;
    case StateError::Input::Entropy:
      name = app::kEntropyField.name;
      break;
    case StateError::Input::Density:
      name = app::kDensityField.name;
      break;
    case StateError::Input::Volume:
      name = app::kVolumeField.name;
      break;
    case StateError::Input::InternalEnergy:
      name = app::kEnergyField.name;
      break;
    default:
      // An error that names none of these inputs has no field of its own; Compute then labels it
      // "Inputs".
      return -1;
  }
  // An input the pair does not take falls through to -1 too, so the result is 0, 1 or -1.
  for (int i = 0; i < 2; ++i) {
    if (pair.fields[static_cast<std::size_t>(i)].name == name) return i;
  }
  return -1;
}

}  // namespace

QString FieldLabel(const app::PairField& field) {
  // A name "internal_energy" becomes "Internal energy". The State tab looks up its mnemonics by
  // this exact text.
  QString name = QString::fromUtf8(library::FieldName(field).data(),
                                   static_cast<qsizetype>(library::FieldName(field).size()));
  name.replace(QLatin1Char('_'), QLatin1Char(' '));
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return name;
}

std::variant<double, InputProblem> ReadField(const app::InputPairInfo& pair, int field,
                                             const FieldInput& input, const QLocale& locale) {
  const app::PairField& quantity = pair.fields[static_cast<std::size_t>(field)];
  const QString label = FieldLabel(quantity);
  const NumberReading reading = ReadNumber(input.text, locale);
  if (reading.problem != NumberProblem::None) {
    return InputProblem{
        field, label + QStringLiteral(": ") + ProblemText(reading.problem, input.text, locale)};
  }
  const app::StateOutput* output = library::OutputOf(quantity);
  double value = reading.value;
  // A quantity without an output, or whose output has no kind, offers no choice of unit: its
  // number passes unchanged and input.unit is not looked at.
  if (const auto kind = output != nullptr ? library::KindOf(*output) : std::nullopt) {
    const auto unit = library::FindUnit(*kind, input.unit);
    if (!unit) {
      return InputProblem{field, label + QStringLiteral(": ") +
                                     Quoted(QString::fromStdString(input.unit)) +
                                     QStringLiteral(" is not a unit of ") + label.toLower()};
    }
    value = library::ToLibraryUnit(*kind, *unit, value);
    // A finite number can still overflow in the conversion: 1e306 in a unit a thousand times the
    // library's would be 1e309, above the largest double of about 1.8e308.
    if (!std::isfinite(value)) {
      return InputProblem{
          field,
          label + QStringLiteral(": ") + Quoted(input.text.trimmed()) +
              QStringLiteral(" is beyond the range of a double in ") +
              QString::fromUtf8(library::LibraryUnit(*output).data(),
                                static_cast<qsizetype>(library::LibraryUnit(*output).size()))};
    }
  }
  return value;
}

StateOutcome Compute(const StateRequest& request, const QLocale& locale) {
  // The request's pair must be set by now: it is null in a fresh StateRequest and is dereferenced
  // here.
  const app::InputPairInfo& pair = *request.pair;
  std::array<double, 2> inputs{};
  for (int i = 0; i < 2; ++i) {
    auto read = ReadField(pair, i, request.fields[static_cast<std::size_t>(i)], locale);
    if (auto* problem = std::get_if<InputProblem>(&read)) return *problem;
    inputs[static_cast<std::size_t>(i)] = std::get<double>(read);
  }
  const StateResult result = library::StateOf(pair, inputs[0], inputs[1]);
  if (!result) {
    const StateError& error = result.error();
    const int field = FieldOf(pair, error.input());
    const QString message =
        QString::fromUtf8(error.message().data(), static_cast<qsizetype>(error.message().size()));
    const QString label = field >= 0 ? FieldLabel(pair.fields[static_cast<std::size_t>(field)])
                                     : QStringLiteral("Inputs");
    return InputProblem{field, label + QStringLiteral(": ") + message};
  }
  // The inputs go along as converted to the library's units, not as typed.
  return ComputedState{*result, inputs};
}

}  // namespace vapomatic::workbench
