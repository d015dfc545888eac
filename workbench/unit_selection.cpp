/*
 * Holds a unit system's name and a map of overrides by kind, and resolves a kind's unit from them:
 * UnitOf looks in the map first, then asks the library for the system's unit. The symbol and both
 * conversions go through UnitOf, so they agree on the unit.
 */
#include "unit_selection.hpp"

#include <algorithm>

namespace vapomatic::workbench {

bool UnitSelection::SetSystem(std::string_view system) {
  const auto systems = library::UnitSystems();
  if (std::find(systems.begin(), systems.end(), system) == systems.end()) return false;
  system_ = std::string(system);
  return true;
}

std::string_view UnitSelection::UnitOf(library::UnitKind kind) const {
  if (const auto chosen = OverrideOf(kind)) return *chosen;
  return library::SystemUnit(system_, kind);
}

std::optional<std::string_view> UnitSelection::OverrideOf(library::UnitKind kind) const {
  const auto at = overrides_.find(kind);
  if (at == overrides_.end()) return std::nullopt;
  // The view points into the map's string, so it holds only until that override is replaced or
  // cleared.
  return std::string_view(at->second);
}

bool UnitSelection::SetOverride(library::UnitKind kind, std::string_view unit) {
  // A kind is an index into UnitKinds(), so its range is checked before the library looks up the
  // unit.
  if (kind >= library::UnitKinds().size()) return false;
  const auto found = library::FindUnit(kind, unit);
  if (!found) return false;
  overrides_[kind] = std::string(*found);
  return true;
}

void UnitSelection::ClearOverride(library::UnitKind kind) { overrides_.erase(kind); }

std::string UnitSelection::SymbolOf(const app::StateOutput& output) const {
  // An output with a kind of its own uses that kind's unit; any other is handled as a derivative,
  // with UnitOf passed in so that overrides count there too.
  if (const auto kind = library::KindOf(output)) {
    return std::string(library::UnitSymbol(*kind, UnitOf(*kind)));
  }
  return library::DerivativeUnit(output, [this](library::UnitKind kind) { return UnitOf(kind); });
}

double UnitSelection::Shown(const app::StateOutput& output, double value) const {
  if (const auto kind = library::KindOf(output)) {
    return library::FromLibraryUnit(*kind, UnitOf(*kind), value);
  }
  return library::DerivativeFromLibrary(
      output, [this](library::UnitKind kind) { return UnitOf(kind); }, value);
}

double UnitSelection::ToLibrary(const app::StateOutput& output, double value) const {
  if (const auto kind = library::KindOf(output)) {
    return library::ToLibraryUnit(*kind, UnitOf(*kind), value);
  }
  return library::DerivativeToLibrary(
      output, [this](library::UnitKind kind) { return UnitOf(kind); }, value);
}

}  // namespace vapomatic::workbench
