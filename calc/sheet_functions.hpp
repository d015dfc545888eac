// What the spreadsheet functions compute, free of UNO: WATER(output; pair;
// a; b [; units]) and the two saturation values, over one cell or a grid of
// cells. The add-in (addin.cpp) only converts Calc's arguments to these
// types and the results back.
//
// Every name is looked up once per call, in the tables of app/ (outputs,
// input pairs, units); a name that names nothing gives a message listing the
// valid names instead of a query. Each cell's state is made once, by the
// library's own state functions, so a cell holds the very double that the
// library, the batch tool and the Python package give for that state.
//
// Nothing here holds mutable state: a query may be evaluated on any number
// of threads at once.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "calc/sheet_knowledge.hpp"

namespace vapomatic::calc {

// Why a cell holds no number. Calc shows them as its own error values.
enum class CellError {
  None,
  NoState,     // no state has these inputs: #NUM!
  NoProperty,  // the state has no such property (cp of a mixture): #N/A
  NotANumber,  // an input cell holds text or nothing: #VALUE!
};

struct Cell {
  double value = 0.0;
  CellError error = CellError::None;
  // The output is a word (the phase): value is unused.
  std::string_view text;
};

// A grid of cells, row by row, as Calc passes a range.
template <class T>
struct Grid {
  std::size_t rows = 0;
  std::size_t columns = 0;
  std::vector<T> cells;  // rows * columns, row-major
};

// An input cell: a number, or no number (text, an empty cell).
struct Input {
  double value = 0.0;
  bool isNumber = false;
};

using InputGrid = Grid<Input>;
using CellGrid = Grid<Cell>;

// One WATER call's output, pair and units, looked up once for all its cells.
class WaterQuery {
 public:
  // The query, or the message that names the valid names.
  static std::variant<WaterQuery, std::string> Make(std::string_view output, std::string_view pair,
                                                    std::string_view units);

  // a and b in the query's units; the output in them too.
  [[nodiscard]] Cell Evaluate(Input a, Input b) const;

  // Element by element; a or b may be a single cell, which then pairs with
  // every cell of the other. Grids of other shapes give a message.
  [[nodiscard]] std::variant<CellGrid, std::string> Evaluate(const InputGrid& a,
                                                             const InputGrid& b) const;

 private:
  WaterQuery(const OutputChoice& output, const PairChoice& pair, const UnitChoice& units)
      : output_(output), pair_(pair), units_(units) {}

  void EvaluateAll(std::span<const Input> a, std::span<const Input> b, bool aRepeats, bool bRepeats,
                   std::span<Cell> out) const;

  OutputChoice output_;
  PairChoice pair_;
  UnitChoice units_;
};

// Which saturation value: the pressure at a temperature, or the reverse.
enum class Saturation { PressureAtTemperature, TemperatureAtPressure };

class SaturationQuery {
 public:
  static std::variant<SaturationQuery, std::string> Make(Saturation which, std::string_view units);

  [[nodiscard]] Cell Evaluate(Input x) const;
  [[nodiscard]] CellGrid Evaluate(const InputGrid& x) const;

 private:
  SaturationQuery(Saturation which, const UnitChoice& units) : which_(which), units_(units) {}

  Saturation which_;
  UnitChoice units_;
};

}  // namespace vapomatic::calc
