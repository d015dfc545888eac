// What the workbench takes from the library and from app/: the input pairs
// and the state function of each, the units a quantity may be shown in, the
// unit systems, and numbers written to a number of significant digits. The
// rest of the workbench asks only these functions, so that the knowledge
// stays in app/ and a change there reaches every tab at once.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vapomatic/state.hpp>
#include <vector>

#include "app/input_pairs.hpp"
#include "app/state_outputs.hpp"

namespace vapomatic::workbench::library {

// ---- Input pairs ---------------------------------------------------------

// Every pair the library serves, in the order the tools list them.
[[nodiscard]] std::span<const app::InputPairInfo> Pairs() noexcept;

// The pair of that name ("tp", "ph", ...), or nullptr.
[[nodiscard]] const app::InputPairInfo* FindPair(std::string_view name) noexcept;

// "temperature", "pressure", ...
[[nodiscard]] std::string_view FieldName(const app::PairField& field) noexcept;

// The output that holds the same quantity as an input field (the "enthalpy"
// of a pair's enthalpy), whose unit the field takes; nullptr for none.
[[nodiscard]] const app::StateOutput* OutputOf(const app::PairField& field) noexcept;

// The state of the pair's two inputs, in the library's units.
[[nodiscard]] StateResult StateOf(const app::InputPairInfo& pair, double first,
                                  double second) noexcept;

// ---- Units ---------------------------------------------------------------

// A quantity whose unit the user chooses: an index into UnitKinds().
using UnitKind = std::size_t;

struct UnitKindInfo {
  std::string_view name;  // "specific energy", as a label names it
  std::string_view key;   // "energy", as the settings and the batch tool's --unit name it
};

[[nodiscard]] std::span<const UnitKindInfo> UnitKinds() noexcept;

// The units of a kind, by their symbols ("K", "°C"), in the order a list
// offers them.
[[nodiscard]] std::vector<std::string_view> UnitNames(UnitKind kind);

// The symbol of the unit a text names (its symbol, name or an alias, in any
// letter case), or nullopt.
[[nodiscard]] std::optional<std::string_view> FindUnit(UnitKind kind, std::string_view text);

// The units as app/ passes them on (to the drawing of a chart): the unit of
// each kind that unitOf names.
[[nodiscard]] units::UnitChoice ChoiceOf(const std::function<std::string_view(UnitKind)>& unitOf);

// How the unit is written after a number and in a column's header.
[[nodiscard]] std::string_view UnitSymbol(UnitKind kind, std::string_view unit);

// From the library's unit (K, bar, ...) to the named unit and back.
[[nodiscard]] double FromLibraryUnit(UnitKind kind, std::string_view unit, double value);
[[nodiscard]] double ToLibraryUnit(UnitKind kind, std::string_view unit, double value);

// How an output is shown: a number, the phase as a word, the region as a
// digit.
enum class OutputForm { Number, Phase, Region };
[[nodiscard]] OutputForm FormOf(const app::StateOutput& output) noexcept;

// "liquid", "vapour", "supercritical", "two-phase".
[[nodiscard]] std::string_view PhaseWord(Phase phase) noexcept;

// The library's unit of an output ("kJ/kg"; "" for none).
[[nodiscard]] std::string_view LibraryUnit(const app::StateOutput& output) noexcept;

// The kind of an output or an input field; nullopt where its unit is fixed
// (or there is none).
[[nodiscard]] std::optional<UnitKind> KindOf(const app::StateOutput& output) noexcept;

// A partial derivative's unit ("°F/psi") and its value from the library's
// unit (K/bar) and back, in the units unitOf names for the kinds of its
// numerator and denominator; for any other output its library unit and the
// value as it is.
[[nodiscard]] std::string DerivativeUnit(const app::StateOutput& output,
                                         const std::function<std::string_view(UnitKind)>& unitOf);
[[nodiscard]] double DerivativeFromLibrary(const app::StateOutput& output,
                                           const std::function<std::string_view(UnitKind)>& unitOf,
                                           double value);
[[nodiscard]] double DerivativeToLibrary(const app::StateOutput& output,
                                         const std::function<std::string_view(UnitKind)>& unitOf,
                                         double value);

// The unit systems: "si", "si-celsius", "us".
[[nodiscard]] std::span<const std::string_view> UnitSystems() noexcept;
inline constexpr std::string_view kDefaultUnitSystem = "si";

// The unit a system gives a kind.
[[nodiscard]] std::string_view SystemUnit(std::string_view system, UnitKind kind);

// ---- Numbers -------------------------------------------------------------

inline constexpr int kMinimumDigits = 1;
inline constexpr int kMaximumDigits = 17;
inline constexpr int kDefaultDigits = 6;

// The value correctly rounded to digits significant digits, without
// trailing zeros, in the C locale ("2675.58", "1.22693e-05").
[[nodiscard]] std::string WithDigits(double value, int digits);

// The shortest text that reads back to the same double, as the batch tool
// writes its files.
[[nodiscard]] std::string Shortest(double value);

}  // namespace vapomatic::workbench::library
