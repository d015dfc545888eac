// One calculation of the State tab, apart from the widgets: the pair, the
// two field texts with their units, read in the user's locale, converted to
// the library's units and handed to the pair's state function. Either the
// state or the problem, naming the field and the reason.
#pragma once

#include <QLocale>
#include <QString>
#include <array>
#include <string>
#include <vapomatic/state.hpp>
#include <variant>

#include "app/input_pairs.hpp"

namespace vapomatic::workbench {

struct FieldInput {
  QString text;
  std::string unit;  // a unit of the field's kind; ignored where the unit is fixed
  bool operator==(const FieldInput&) const = default;
};

struct StateRequest {
  const app::InputPairInfo* pair = nullptr;
  std::array<FieldInput, 2> fields;
  bool operator==(const StateRequest&) const = default;
};

struct ComputedState {
  WaterState state;
  std::array<double, 2> inputs;  // the two fields in the library's units
};

struct InputProblem {
  int field = -1;   // 0 or 1; -1 where the problem is of both together
  QString message;  // "Pressure: pressure 1200 bar is above 1000 bar"
};

using StateOutcome = std::variant<ComputedState, InputProblem>;

// "Temperature", "Quality", ... as the field's label reads.
[[nodiscard]] QString FieldLabel(const app::PairField& field);

// Reads the first field, then the second; the first one wrong is reported.
[[nodiscard]] StateOutcome Compute(const StateRequest& request, const QLocale& locale);

// The field's value in the field's unit, in the library's unit, or the
// problem of its text (field index and message).
[[nodiscard]] std::variant<double, InputProblem> ReadField(const app::InputPairInfo& pair,
                                                           int field, const FieldInput& input,
                                                           const QLocale& locale);

}  // namespace vapomatic::workbench
