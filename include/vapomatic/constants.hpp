// The constants of water and the limits of the range that Vapomatic serves,
// in the library's units (K, bar, kg/m^3, kJ/(kg K)). IAPWS-IF97, section 2
// (the constants) and section 4 (the range of validity).
#pragma once

namespace vapomatic {

// Specific gas constant of ordinary water.
inline constexpr double kGasConstant = 0.461526;      // kJ/(kg K)
inline constexpr double kGasConstantJoule = 461.526;  // J/(kg K), for pressures in Pa

// The critical point.
inline constexpr double kCriticalTemperature = 647.096;  // K
inline constexpr double kCriticalPressure = 220.64;      // bar
inline constexpr double kCriticalDensity = 322.0;        // kg/m^3

inline constexpr double kPascalPerBar = 100000.0;

// Range of the functions of state and the transport properties: 273.15 K to
// 1073.15 K, above 0 up to 1000 bar.
inline constexpr double kMinimumTemperature = 273.15;   // K
inline constexpr double kMaximumTemperature = 1073.15;  // K
inline constexpr double kMaximumPressure = 1000.0;      // bar

// Region 5 continues region 2 above 1073.15 K, to 2273.15 K up to 500 bar.
inline constexpr double kRegion5MaximumTemperature = 2273.15;  // K
inline constexpr double kRegion5MaximumPressure = 500.0;       // bar

// The saturation line runs from its lowest pressure, at 273.15 K, to the
// critical point.
inline constexpr double kMinimumSaturationPressure = 0.00611213;  // bar

// Region boundaries: regions 1 and 3 meet at 623.15 K; above 863.15 K
// region 2 reaches up to the highest pressure.
inline constexpr double kRegion13Temperature = 623.15;    // K
inline constexpr double kB23MaximumTemperature = 863.15;  // K
inline constexpr double kB23MinimumPressure = 165.292;    // bar

}  // namespace vapomatic
