/*
 * Finds and words the rows of kInputPairs, so that names and field order come from that one table.
 */
#include "app/input_pairs.hpp"

#include <algorithm>

namespace vapomatic::app {

const InputPairInfo* FindInputPair(std::string_view name) noexcept {
  const auto* const at = std::ranges::find(kInputPairs, name, &InputPairInfo::name);
  // The end iterator has no row behind it, so it is tested before the address is taken.
  return at == kInputPairs.end() ? nullptr : &*at;
}

std::string InputPairNames() {
  std::string names;
  for (const InputPairInfo& info : kInputPairs) {
    if (!names.empty()) names += ", ";
    names += info.name;
  }
  return names;
}

std::string PairFields(InputPair pair, char delimiter) {
  // A raw tab would look like blanks in a message, so it is spelled out.
  const std::string shown = delimiter == '\t' ? std::string("<TAB>") : std::string(1, delimiter);
  const InputPairInfo& info = InfoOf(pair);
  return std::string(info.fields[0].name) + shown + std::string(info.fields[1].name);
}

}  // namespace vapomatic::app
