// The functions of state: the region test with its ties, the values it leads
// to, and the states without a value.
#include "engine/properties.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

#include "support/digits.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using detail::Region;
using test::SameDigits;

// Runs the public functions of (T, p) through a table of states on, beside and beyond the region
// boundaries, then through non-finite arguments and pressures down to the smallest subnormal.
// Other tests require bit-for-bit agreement between each function and the equation of the region
// it should pick. The boundary tests walk a common boundary, gather the largest mismatch between
// the two regions' equations in a Differences, and compare it with the published figures. Region
// 3's equations take density instead of pressure, so both kinds of test solve Region3Density
// first.
constexpr double kNone = -1.0;
constexpr double kAny = 0.0;  // a value of the region, not checked here

// One row of the table. A row with Region::None expects -1 from all six functions, so its density
// and enthalpy are not read.
struct Case {
  const char* name;
  double T, p;
  Region region;
  double density;   // kg/m^3, kAny or kNone
  double enthalpy;  // kJ/kg, kAny or kNone
};

// Boundary rows call SaturationPressure or B23Pressure instead of quoting a rounded pressure, so
// the state lies exactly on the line and tests the tie itself. A tie on the saturation line goes
// to region 1 and one on the B23 line to region 2; 1e-3 bar more than the latter already gives
// region 3.
const Case kCases[] = {
    {"liquid", 300.0, 30.0, Region::One, 997.852940, 115.331273},
    {"vapour below Psat(300 K)", 300.0, 0.035, Region::Two, 0.0253219774, 2549.91145},
    {"vapour below B23p(700 K)", 700.0, 300.0, Region::Two, 184.180169, kAny},
    {"saturation line to region 1", 500.0, SaturationPressure(500.0), Region::One, 831.317959,
     kAny},
    {"B23 line to region 2", 700.0, B23Pressure(700.0), Region::Two, 191.562169, kAny},
    {"just above the B23 line", 700.0, B23Pressure(700.0) + 1e-3, Region::Three, kAny, kAny},
    {"623.15 K on the saturation line", 623.15, SaturationPressure(623.15), Region::One, kAny,
     kAny},
    {"623.15 K at 1000 bar", 623.15, 1000.0, Region::One, kAny, kAny},
    {"623.15 K below saturation", 623.15, 100.0, Region::Two, kAny, kAny},
    {"863.15 K at 1000 bar", 863.15, 1000.0, Region::Two, kAny, kAny},
    // B23Pressure(863.15 K) is 1000.00000000027 bar: above the range.
    {"863.15 K at B23p(863.15 K)", 863.15, B23Pressure(863.15), Region::None, kNone, kNone},
    {"863.15 K one ulp above 1000 bar", 863.15, 1000.0000000000001, Region::None, kNone, kNone},
    {"hottest and densest", 1073.15, 1000.0, Region::Two, 230.653497, kAny},
    {"critical point", 647.096, 220.64, Region::Three, kAny, kAny},
    {"too hot", 1073.16, 1000.0, Region::None, kNone, kNone},
    {"too dense", 400.0, 1000.0001, Region::None, kNone, kNone},
    {"zero pressure", 400.0, 0.0, Region::None, kNone, kNone},
    {"negative pressure", 400.0, -1.0, Region::None, kNone, kNone},
    {"too cold", 273.14, 1.0, Region::None, kNone, kNone},
    {"sliver below 165.292 bar", 623.1501, 165.2918, Region::None, kNone, kNone},
};

double (*const kSixFunctions[])(double, double) = {
    Density, InternalEnergy, Entropy, Enthalpy, IsobaricHeatCapacity, IsochoricHeatCapacity};

TEST(FunctionsOfState, RegionTestTiesAndValues) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(detail::RegionOf(c.T, c.p), c.region);
    if (c.region == Region::None) {
      for (auto f : kSixFunctions) EXPECT_EQ(f(c.T, c.p), -1.0);
      // Skips the finiteness check below, which -1 would pass, and keeps kNone out of SameDigits.
      continue;
    }
    for (auto f : kSixFunctions) EXPECT_TRUE(std::isfinite(f(c.T, c.p)));
    if (c.density != kAny) {
      EXPECT_TRUE(SameDigits(Density(c.T, c.p), c.density));
    }
    if (c.enthalpy != kAny) {
      EXPECT_TRUE(SameDigits(Enthalpy(c.T, c.p), c.enthalpy));
    }
  }
}

// Each function of state evaluates the equation of the region it picks.
TEST(FunctionsOfState, UseTheRegionsEquations) {
  // All four pointers have the same type, but region3 takes (T, rho) where the others take (T, p);
  // the compiler cannot catch a mix-up.
  struct Pair {
    double (*state)(double, double);
    double (*region1)(double, double);
    double (*region2)(double, double);
    double (*region3)(double, double);
  };
  const Pair pairs[] = {
      {InternalEnergy, Region1InternalEnergy, Region2InternalEnergy, Region3InternalEnergy},
      {Entropy, Region1Entropy, Region2Entropy, Region3Entropy},
      {Enthalpy, Region1Enthalpy, Region2Enthalpy, Region3Enthalpy},
      {IsobaricHeatCapacity, Region1Cp, Region2Cp, Region3Cp},
      {IsochoricHeatCapacity, Region1Cv, Region2Cv, Region3Cv},
  };
  // The density that region 3 gives at this temperature and pressure, needed as the second
  // argument of its equations.
  const double rho3 = Region3Density(650.0, 255.837018);
  for (const Pair& f : pairs) {
    // Exact equality is meant: the same equation with the same arguments must give the same bits,
    // whereas a neighbouring region's would differ slightly.
    EXPECT_EQ(f.state(500.0, SaturationPressure(500.0)),
              f.region1(500.0, SaturationPressure(500.0)));
    EXPECT_EQ(f.state(700.0, B23Pressure(700.0)), f.region2(700.0, B23Pressure(700.0)));
    EXPECT_EQ(f.state(650.0, 255.837018), f.region3(650.0, rho3));
  }
  EXPECT_EQ(Density(650.0, 255.837018), rho3);
}

TEST(FunctionsOfState, NonFiniteArgumentsGiveMinusOne) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::pair<double, double> states[] = {{nan, 10.0},  {400.0, nan}, {inf, 10.0},
                                              {-inf, 10.0}, {400.0, inf}, {400.0, -inf},
                                              {nan, nan}};
  for (const auto& [T, p] : states) {
    for (auto f : kSixFunctions) EXPECT_EQ(f(T, p), -1.0) << T << " K, " << p << " bar";
  }
}

// IF97 Table 43: the largest differences between the equations of two
// regions along their common boundary, region 3 at its own density.
struct Differences {
  // Running maxima, hence the zero start. The order volume, enthalpy, cp, entropy matters, because
  // the published figures are given as positional initialisers.
  double volumePercent = 0, enthalpy = 0, cpPercent = 0, entropyJ = 0;
};

// v, h, cp and s come from the neighbouring region at (T, p), which is also the reference for the
// percentages. Region 3 is evaluated at the density it gives for the same pressure, so both sides
// describe one state.
void Accumulate(Differences& d, double v, double h, double cp, double s, double T, double p) {
  const double rho = Region3Density(T, p);
  d.volumePercent = std::max(d.volumePercent, 100.0 * std::fabs(1.0 / rho - v) / v);
  d.enthalpy = std::max(d.enthalpy, std::fabs(Region3Enthalpy(T, rho) - h));
  d.cpPercent = std::max(d.cpPercent, 100.0 * std::fabs(Region3Cp(T, rho) - cp) / cp);
  // The factor 1000 turns kJ/(kg K) into the J/(kg K) of the published figure.
  d.entropyJ = std::max(d.entropyJ, 1000.0 * std::fabs(Region3Entropy(T, rho) - s));
}

// The comparison is two-sided: a maximum that comes out too small fails as well as one too large.
void ExpectPublished(const char* boundary, const Differences& d, const Differences& published) {
  std::cout << boundary << ": |dv|/v " << d.volumePercent << " %, |dh| " << d.enthalpy
            << " kJ/kg, |dcp|/cp " << d.cpPercent << " %, |ds| " << d.entropyJ << " J/(kg K)\n";
  // Within one unit of the last printed digit (0.001 of each quantity).
  EXPECT_NEAR(d.volumePercent, published.volumePercent, 0.001);
  EXPECT_NEAR(d.enthalpy, published.enthalpy, 0.001);
  EXPECT_NEAR(d.cpPercent, published.cpPercent, 0.001);
  EXPECT_NEAR(d.entropyJ, published.entropyJ, 0.001);
}

// Intervals, not points: the loops run to k = kSamples inclusive, so both ends of a boundary are
// among the 2001 states.
constexpr int kSamples = 2000;

TEST(BoundaryConsistency, Regions1And3Along623K) {
  const double T = 623.15;
  const double p0 = SaturationPressure(T);
  Differences d;
  for (int k = 0; k <= kSamples; ++k) {
    // k = 0 gives the saturation pressure, k = 1000 the midpoint and k = 2000 the upper end of
    // 1000 bar.
    const double p = p0 + (1000.0 - p0) * k / kSamples;
    Accumulate(d, Region1Volume(T, p), Region1Enthalpy(T, p), Region1Cp(T, p), Region1Entropy(T, p),
               T, p);
  }
  ExpectPublished("regions 1/3", d, {0.004, 0.031, 0.195, 0.042});
}

TEST(BoundaryConsistency, Regions2And3AlongB23) {
  // From just above 623.15 K to where the B23 line reaches 1000 bar.
  const double T0 = 623.15 + 1e-6;
  // Taken from the inverse equation because B23Pressure(863.15) is slightly above 1000 bar,
  // outside the range.
  const double T1 = B23Temperature(1000.0);
  Differences d;
  for (int k = 0; k <= kSamples; ++k) {
    const double T = T0 + (T1 - T0) * k / kSamples;
    const double p = B23Pressure(T);
    Accumulate(d, Region2Volume(T, p), Region2Enthalpy(T, p), Region2Cp(T, p), Region2Entropy(T, p),
               T, p);
  }
  ExpectPublished("regions 2/3", d, {0.018, 0.134, 0.353, 0.177});
}

}  // namespace
}  // namespace vapomatic

namespace vapomatic {
namespace {

// Down to the smallest subnormal pressure every value stays a number: the
// ideal-gas parts of region 2 are taken in forms that do not overflow.
TEST(FunctionsOfState, TinyPressuresStayFinite) {
  const double smallest = std::numeric_limits<double>::denorm_min();
  for (double p : {smallest, 1e-320, 1e-310, 1e-300, 1e-160, 1e-100, 1e-10}) {
    for (double T : {273.15, 300.0, 700.0, 1073.15}) {
      SCOPED_TRACE(::testing::Message() << T << " K, " << p << " bar");
      for (auto f : kSixFunctions) {
        const double value = f(T, p);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_NE(value, -1.0);
      }
      // The smallest subnormal is left out because density may round to zero there: at 1073.15 K
      // an ideal gas has about 0.2 kg/m^3 per bar, and a fifth of that pressure is not
      // representable. At 1e-320 bar the result, about 2e-321, still is.
      if (p >= 1e-320) {
        EXPECT_GT(Density(T, p), 0.0);
        EXPECT_GT(ThermalConductivity(T, p), 0.0);
        EXPECT_GT(DynamicViscosity(T, p), 0.0);
      }
    }
  }
}

}  // namespace
}  // namespace vapomatic
