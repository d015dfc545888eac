/*
 * Turns the arguments of a WATER or saturation call into cells of results. Make resolves the names
 * into a query or returns the first lookup's message, and the Evaluate methods then convert each
 * input to the library's units, compute its state and convert the wanted output back. A bad input
 * or a state without a solution becomes an error inside its own cell, so the rest of a grid is
 * still computed; for a grid, a message in place of all results comes only from mismatched shapes.
 * The single-cell and batch paths of WaterQuery share CellOf, which keeps their errors and
 * conversions alike.
 */
#include "calc/sheet_functions.hpp"

#include <optional>
#include <vapomatic/vapomatic.hpp>

namespace vapomatic::calc {
namespace {

Cell ErrorCell(CellError error) { return Cell{0.0, error, {}}; }

std::string ShapeOf(const InputGrid& grid) {
  return std::to_string(grid.rows) + "x" + std::to_string(grid.columns);
}

bool IsSingle(const InputGrid& grid) { return grid.rows == 1 && grid.columns == 1; }

}  // namespace

std::variant<WaterQuery, std::string> WaterQuery::Make(std::string_view output,
                                                       std::string_view pair,
                                                       std::string_view units) {
  // The names are looked up in the order output, pair, units, and the first failure returns at
  // once. With a wrong pair and wrong units the message speaks of the pair only.
  auto foundOutput = FindOutput(output);
  if (auto* message = std::get_if<std::string>(&foundOutput)) return std::move(*message);
  auto foundPair = FindPair(pair);
  if (auto* message = std::get_if<std::string>(&foundPair)) return std::move(*message);
  auto foundUnits = FindUnits(units);
  if (auto* message = std::get_if<std::string>(&foundUnits)) return std::move(*message);
  return WaterQuery(std::get<OutputChoice>(foundOutput), std::get<PairChoice>(foundPair),
                    std::get<UnitChoice>(foundUnits));
}

namespace {

// The order of the checks matters: a failed state must be caught before it is dereferenced, and
// the phase is a word, so it leaves before output.read is asked for a number. The cell keeps only
// a view of the phase's name.
Cell CellOf(const StateResult& state, const app::StateOutput& output, const UnitChoice& units) {
  if (!state) return ErrorCell(CellError::NoState);
  if (output.kind == app::OutputKind::Phase) return Cell{0.0, {}, app::PhaseName(state->phase)};
  const std::optional<double> value = output.read(*state);
  if (!value) return ErrorCell(CellError::NoProperty);
  return Cell{FromLibrary(units, output, *value), CellError::None, {}};
}

}  // namespace

Cell WaterQuery::Evaluate(Input a, Input b) const {
  if (!a.isNumber || !b.isNumber) return ErrorCell(CellError::NotANumber);
  // The pair fixes the meaning of the inputs: a is converted as the quantity of fields[0] and b as
  // that of fields[1].
  const auto& fields = pair_.info->fields;
  const StateResult state = pair_.info->state(ToLibrary(units_, fields[0].quantity, a.value),
                                              ToLibrary(units_, fields[1].quantity, b.value));
  return CellOf(state, *output_.output, units_);
}

std::variant<CellGrid, std::string> WaterQuery::Evaluate(const InputGrid& a,
                                                         const InputGrid& b) const {
  const bool aRepeats = IsSingle(a);
  // At most one side repeats. When both grids are single cells, a repeats over b's one cell, and
  // the result is 1x1 either way.
  const bool bRepeats = IsSingle(b) && !aRepeats;
  if (!aRepeats && !bRepeats && (a.rows != b.rows || a.columns != b.columns)) {
    return "the ranges of a (" + ShapeOf(a) + ") and b (" + ShapeOf(b) +
           ") differ in shape; give ranges of one shape, or a single value for one of them";
  }
  // The side that does not repeat sets the result's shape: a single a with a 3x2 b gives 3x2
  // cells.
  const InputGrid& shape = aRepeats ? b : a;
  CellGrid result{shape.rows, shape.columns, std::vector<Cell>(shape.cells.size())};
  EvaluateAll(a.cells, b.cells, aRepeats, bRepeats, result.cells);
  return result;
}

void WaterQuery::EvaluateAll(std::span<const Input> a, std::span<const Input> b, bool aRepeats,
                             bool bRepeats, std::span<Cell> out) const {
  const auto& fields = pair_.info->fields;
  const auto first = [&](std::size_t i) { return a[aRepeats ? 0 : i]; };
  const auto second = [&](std::size_t i) { return b[bRepeats ? 0 : i]; };
  // Without a batch function each cell goes through the single-cell Evaluate, which makes the same
  // checks for numbers as the loop below.
  if (pair_.info->states == nullptr) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = Evaluate(first(i), second(i));
    return;
  }
  // A pair with a batch function goes through it: several times faster per
  // state, and the same state bit for bit.
  std::vector<double> firsts;
  std::vector<double> seconds;
  // Maps each batch entry back to its cell, as cells without two numbers are left out of the
  // batch. If cell 1 of cells 0, 1 and 2 holds text, at is {0, 2} and states[1] belongs to out[2].
  std::vector<std::size_t> at;
  firsts.reserve(out.size());
  seconds.reserve(out.size());
  at.reserve(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Input x = first(i);
    const Input y = second(i);
    if (!x.isNumber || !y.isNumber) {
      out[i] = ErrorCell(CellError::NotANumber);
      continue;
    }
    firsts.push_back(ToLibrary(units_, fields[0].quantity, x.value));
    seconds.push_back(ToLibrary(units_, fields[1].quantity, y.value));
    at.push_back(i);
  }
  // The batch function writes into existing elements, so the vector is filled with a placeholder
  // error, one entry for each pair of inputs kept.
  std::vector<StateResult> states(
      firsts.size(), StateResult(StateError(StateError::Kind::NoSolution,
                                            StateError::Input::Temperature, "not evaluated")));
  pair_.info->states(firsts, seconds, states);
  for (std::size_t k = 0; k < states.size(); ++k) {
    out[at[k]] = CellOf(states[k], *output_.output, units_);
  }
}

std::variant<SaturationQuery, std::string> SaturationQuery::Make(Saturation which,
                                                                 std::string_view units) {
  auto found = FindUnits(units);
  if (auto* message = std::get_if<std::string>(&found)) return std::move(*message);
  return SaturationQuery(which, std::get<UnitChoice>(found));
}

Cell SaturationQuery::Evaluate(Input x) const {
  if (!x.isNumber) return ErrorCell(CellError::NotANumber);
  // The single functions mark a value outside their range with -1.
  if (which_ == Saturation::PressureAtTemperature) {
    const double p = SaturationPressure(ToLibrary(units_, units::Quantity::Temperature, x.value));
    // Written as a negated comparison so that a NaN is turned into an error as well as the -1.
    if (!(p > 0.0)) return ErrorCell(CellError::NoState);
    return Cell{PressureFromLibrary(units_, p), CellError::None, {}};
  }
  const double T = SaturationTemperature(ToLibrary(units_, units::Quantity::Pressure, x.value));
  if (!(T > 0.0)) return ErrorCell(CellError::NoState);
  return Cell{TemperatureFromLibrary(units_, T), CellError::None, {}};
}

CellGrid SaturationQuery::Evaluate(const InputGrid& x) const {
  CellGrid result{x.rows, x.columns, std::vector<Cell>(x.cells.size())};
  for (std::size_t i = 0; i < x.cells.size(); ++i) result.cells[i] = Evaluate(x.cells[i]);
  return result;
}

}  // namespace vapomatic::calc
