// The coefficients of the IAPS 1985 viscosity in its industrial form: for
// the viscosity itself (viscosity.cpp), and for the thermal conductivity's
// lanes (conductivity.cpp), which take the viscosity's residual sum side by
// side with their own.
#pragma once

#include <array>

namespace vapomatic::detail {

// H0 ... H3 of the dilute-gas term (IAPS 1985 viscosity release).
inline constexpr std::array<double, 4> ViscosityDiluteCoefficients = {1.0, 0.978197, 0.579829,
                                                                      -0.202354};

struct ViscosityRow {
  int I;  // exponent of (tau - 1)
  int J;  // exponent of (delta - 1)
  double n;
};

// The 19 non-zero H_ij of the residual term (the same release), by ascending
// j and, within one j, ascending i.
inline constexpr std::array<ViscosityRow, 19> ViscosityResidualCoefficients = {{
    {0, 0, 0.5132047},  {1, 0, 0.3205656},   {4, 0, -0.7782567},   {5, 0, 0.1885447},
    {0, 1, 0.2151778},  {1, 1, 0.7317883},   {2, 1, 1.241044},     {3, 1, 1.476783},
    {0, 2, -0.2818107}, {1, 2, -1.070786},   {2, 2, -1.263184},    {0, 3, 0.1778064},
    {1, 3, 0.460504},   {2, 3, 0.2340379},   {3, 3, -0.4924179},   {0, 4, -0.0417661},
    {3, 4, 0.1600435},  {1, 5, -0.01578386}, {3, 6, -0.003629481},
}};

}  // namespace vapomatic::detail
