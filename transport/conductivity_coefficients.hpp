// The coefficients and constants of the IAPS 1985 thermal conductivity in
// its industrial form, for the conductivity of a single state and on lanes
// (transport.hpp).
#pragma once

#include <array>

namespace vapomatic::detail {

// L0 ... L3 of the dilute-gas term (IAPS 1985 thermal conductivity release,
// industrial form).
inline constexpr std::array<double, 4> kConductivityDiluteCoefficients = {1.0, 6.978267, 2.599096,
                                                                          -0.998254};

// b_ij of the residual term (the same release), i the exponent of (tau - 1),
// j that of (delta - 1); zeros included.
inline constexpr std::array<std::array<double, 6>, 5> kConductivityResidualCoefficients = {{
    {1.3293046, -0.40452437, 0.2440949, 0.018660751, -0.12961068, 0.044809953},
    {1.7018363, -2.2156845, 1.6511057, -0.76736002, 0.37283344, -0.1120316},
    {5.2246158, -10.124111, 4.9874687, -0.27297694, -0.43083393, 0.13333849},
    {8.7127675, -9.5000611, 4.3786606, -0.91783782, 0.0, 0.0},
    {-1.8525999, 0.9340469, 0.0, 0.0, 0.0, 0.0},
}};

struct ConductivityRow {
  int I;
  int J;
  double n;
};

// The same table as rows (i outer, j inner); a zero entry adds exactly
// nothing, so it is left out of the unrolled sum.
inline constexpr std::array<ConductivityRow, 30> kConductivityResidualRows = [] {
  std::array<ConductivityRow, 30> rows{};
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 6; ++j) rows[i * 6 + j] = {i, j, kConductivityResidualCoefficients[i][j]};
  }
  return rows;
}();

// Constants of the critical enhancement term, as the release gives them: its
// coefficient, the exponent of the reduced isothermal compressibility and the
// factor of the temperature exponential.
inline constexpr double kEnhancementCoefficient = 0.0013848;
inline constexpr double kCompressibilityExponent = 0.4678;
inline constexpr double kTemperatureExponentFactor = -18.66;

// Reference pressure p* = 22.115 MPa, in bar and in Pa.
inline constexpr double kReferencePressureBar = 221.15;
inline constexpr double kReferencePressurePa = 22115000.0;

// The products of constants, each one double product.
inline constexpr double kRegion1PressureTimesT = 165.3 * 647.226;
inline constexpr double kRegion2PressureTimesT = 10.0 * 647.226;
inline constexpr double kDensityTimesR = 317.763 * 461.526;
inline constexpr double kRTimesT = 461.526 * 647.226;
inline constexpr double kPressureTimesDensity = 22115000.0 * 322.0;

}  // namespace vapomatic::detail
