// The units the user has chosen: a unit system and, for some quantities, a
// unit of their own that holds whatever the system. A plain value, shared by
// every tab; the tables of units themselves are app/'s (library.hpp).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "library.hpp"

namespace vapomatic::workbench {

class UnitSelection {
 public:
  [[nodiscard]] const std::string& System() const { return system_; }
  // An unknown name leaves the system as it was; returns whether it was known.
  bool SetSystem(std::string_view system);

  // The unit of a kind: its override, else the system's.
  [[nodiscard]] std::string_view UnitOf(library::UnitKind kind) const;
  [[nodiscard]] std::optional<std::string_view> OverrideOf(library::UnitKind kind) const;
  // A unit that is not one of the kind's is refused (returns false).
  bool SetOverride(library::UnitKind kind, std::string_view unit);
  void ClearOverride(library::UnitKind kind);
  void ClearOverrides() { overrides_.clear(); }

  // The symbol written after a value of the output ("K", "kJ/kg", a
  // derivative's "°F/psi"; "" where it has none) and the value in that unit,
  // from the library's unit. A derivative's unit is its numerator's kind's
  // over its denominator's.
  [[nodiscard]] std::string SymbolOf(const app::StateOutput& output) const;
  [[nodiscard]] double Shown(const app::StateOutput& output, double value) const;

  // A value given in the output's unit, in the library's unit.
  [[nodiscard]] double ToLibrary(const app::StateOutput& output, double value) const;

  bool operator==(const UnitSelection&) const = default;

 private:
  std::string system_{library::kDefaultUnitSystem};
  std::map<library::UnitKind, std::string> overrides_;
};

}  // namespace vapomatic::workbench
