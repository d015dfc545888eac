// Where the chart takes its states from: the functions of the state API
// (vapomatic/state.hpp) under the same names and signatures, so that every
// line on a chart is exactly what the library computes for it.
#pragma once

#include "vapomatic/state.hpp"

namespace vapomatic::chart::water {

// The state at (T, p), the saturated states at a temperature or a pressure,
// the two-phase states of a quality, and the states of a pressure and an
// enthalpy or an entropy, with the ranges and errors of the state API.
[[nodiscard]] StateResult StateFromTP(double T, double p) noexcept;
[[nodiscard]] StateResult SaturatedLiquidAtTemperature(double T) noexcept;
[[nodiscard]] StateResult SaturatedVapourAtTemperature(double T) noexcept;
[[nodiscard]] StateResult SaturatedLiquidAtPressure(double p) noexcept;
[[nodiscard]] StateResult SaturatedVapourAtPressure(double p) noexcept;
[[nodiscard]] StateResult StateFromTX(double T, double x) noexcept;
[[nodiscard]] StateResult StateFromPX(double p, double x) noexcept;
[[nodiscard]] StateResult StateFromPH(double p, double h) noexcept;
[[nodiscard]] StateResult StateFromPS(double p, double s) noexcept;

// The highest temperature served at a pressure: 2273.15 K up to 500 bar
// (region 5), 1073.15 K above.
[[nodiscard]] double MaximumTemperatureAt(double p) noexcept;

}  // namespace vapomatic::chart::water
