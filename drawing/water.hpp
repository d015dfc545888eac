// Where the chart takes its states from: the state API itself
// (vapomatic/state.hpp, vapomatic/pairs.hpp), so that every line on a chart
// is exactly what the library computes for it.
#pragma once

#include "vapomatic/constants.hpp"
#include "vapomatic/pairs.hpp"
#include "vapomatic/state.hpp"

namespace vapomatic::drawing::water {

using vapomatic::SaturatedLiquidAtPressure;
using vapomatic::SaturatedLiquidAtTemperature;
using vapomatic::SaturatedVapourAtPressure;
using vapomatic::SaturatedVapourAtTemperature;
using vapomatic::StateFromHS;
using vapomatic::StateFromPH;
using vapomatic::StateFromPS;
using vapomatic::StateFromPX;
using vapomatic::StateFromTP;
using vapomatic::StateFromTS;
using vapomatic::StateFromTV;
using vapomatic::StateFromTX;

// The highest temperature served at a pressure: 2273.15 K up to 500 bar
// (region 5), 1073.15 K above.
[[nodiscard]] constexpr double MaximumTemperatureAt(double p) noexcept {
  return p <= kRegion5MaximumPressure ? kRegion5MaximumTemperature : kMaximumTemperature;
}

}  // namespace vapomatic::drawing::water
