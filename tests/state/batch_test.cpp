// EvaluateStates against EvaluateState and StatesFromTP against StateFromTP,
// bit for bit, each on every one of its paths: state after state, four lanes
// (AVX2) and eight (AVX-512).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "engine/region1.hpp"
#include "engine/region3.hpp"
#include "state/batch_paths.hpp"
#include "transport/transport.hpp"
#include "vapomatic/state.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {
namespace {

using detail::BatchPath;

struct States {
  std::vector<double> T;
  std::vector<double> p;
  void Add(double t, double q) {
    T.push_back(t);
    p.push_back(q);
  }
};

// The grid of the EvaluateState test: every region, their boundaries
// crossed at many points, and states of no region on all sides, in an order
// that mixes the regions within every few states.
States Grid() {
  States s;
  for (double T = 263.15; T <= 1083.15; T += 2.5) {
    for (double p = -5.0; p <= 1010.0; p += 3.7) s.Add(T, p);
  }
  return s;
}

// The boundary and odd states of the EvaluateState test: the lines between
// regions, the critical point, region 3 states that need the density
// solver's safeguard, NaN and infinities.
States OddStates() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  States s;
  for (const auto& [T, p] : std::vector<std::pair<double, double>>{{623.1501, 165.2918},
                                                                   {647.096, 220.64},
                                                                   {630.0, 900.0},
                                                                   {648.0, 200.0},
                                                                   {863.15, B23Pressure(863.15)},
                                                                   {1073.15, 1000.0},
                                                                   {273.15, 1000.0},
                                                                   {273.15, 0.00611213},
                                                                   {0.0, 0.0},
                                                                   {nan, 1.0},
                                                                   {1.0, nan},
                                                                   {inf, -inf},
                                                                   {373.15, 1.0132500000164}}) {
    s.Add(T, p);
  }
  for (double T = 273.15; T <= 623.15; T += 7.0) s.Add(T, SaturationPressure(T));
  for (double T = 623.15; T <= 863.15; T += 4.0) {
    s.Add(T, B23Pressure(T));
    s.Add(T, B23Pressure(T) * (1.0 + 1e-12));
  }
  // Region 3 just below Tc, where the solver finds the vapour root above
  // rho_c, next to ordinary region 3 states in the same group of four.
  for (double T = 647.0; T < 647.096; T += 0.01) {
    s.Add(T, SaturationPressure(T) * (1.0 - 1e-9));
    s.Add(700.0, 400.0 + T - 647.0);
  }
  return s;
}

constexpr std::array<double StateProperties::*, 10> kFields = {
    &StateProperties::isobaricHeatCapacity,
    &StateProperties::isochoricHeatCapacity,
    &StateProperties::density,
    &StateProperties::internalEnergy,
    &StateProperties::enthalpy,
    &StateProperties::entropy,
    &StateProperties::saturationPressure,
    &StateProperties::thermalConductivity,
    &StateProperties::saturationTemperature,
    &StateProperties::dynamicViscosity};

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Every result equals EvaluateState of its own state, in every bit.
void ExpectEachIsEvaluateState(std::span<const double> T, std::span<const double> p,
                               std::span<const StateProperties> out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const StateProperties alone = EvaluateState(T[i], p[i]);
    for (std::size_t f = 0; f < kFields.size(); ++f) {
      ASSERT_TRUE(SameBits(out[i].*kFields[f], alone.*kFields[f]))
          << "output " << f << " of state " << i << " at " << T[i] << " K, " << p[i]
          << " bar: " << out[i].*kFields[f] << " vs " << alone.*kFields[f];
    }
  }
}

constexpr double kUntouched = 12345.678;
constexpr StateProperties kSentinel{kUntouched, kUntouched, kUntouched, kUntouched, kUntouched,
                                    kUntouched, kUntouched, kUntouched, kUntouched, kUntouched};

bool IsSentinel(const StateProperties& s) {
  return std::ranges::all_of(kFields, [&s](auto field) { return SameBits(s.*field, kUntouched); });
}

}  // namespace
}  // namespace vapomatic

namespace vapomatic::detail {

const char* NameOf(BatchPath path) {
  switch (path) {
    case BatchPath::Plain:
      return "Plain";
    case BatchPath::Avx2:
      return "Avx2";
    case BatchPath::Avx512:
      return "Avx512";
  }
  return "?";
}

void PrintTo(BatchPath path, std::ostream* os) { *os << NameOf(path); }

}  // namespace vapomatic::detail

namespace vapomatic {
namespace {

class EvaluateStatesOnPath : public testing::TestWithParam<BatchPath> {
 protected:
  void SetUp() override {
    if (GetParam() == BatchPath::Avx2 && !detail::PathAvailable(BatchPath::Avx2)) {
      GTEST_SKIP() << "this CPU (or build) has no AVX2: its path would be the plain one";
    }
    if (GetParam() == BatchPath::Avx512 && !detail::PathAvailable(BatchPath::Avx512)) {
      GTEST_SKIP() << "this CPU (or build) has no AVX-512F/DQ: its path would be the plain one";
    }
  }

  static void Evaluate(std::span<const double> T, std::span<const double> p,
                       std::span<StateProperties> out) {
    detail::EvaluateStatesWith(GetParam(), T, p, out);
  }

  void ExpectEqualsEvaluateState(const States& states) {
    std::vector<StateProperties> out(states.T.size(), kSentinel);
    Evaluate(states.T, states.p, out);
    ExpectEachIsEvaluateState(states.T, states.p, out);
  }
};

TEST_P(EvaluateStatesOnPath, EqualsEvaluateStateOnTheGridOfEveryRegion) {
  ExpectEqualsEvaluateState(Grid());
}

TEST_P(EvaluateStatesOnPath, EqualsEvaluateStateOnBoundariesAndOddStates) {
  ExpectEqualsEvaluateState(OddStates());
}

// Every length from 0 to 13 from several starting points, so that each
// region's last group of four is short by 0 to 3 states in many ways. The
// results fill exactly their span: the elements around it stay as they were.
TEST_P(EvaluateStatesOnPath, FillsSpansOfEveryLengthExactly) {
  const States odd = OddStates();
  for (const std::size_t first : {0, 1, 5, 30, 71}) {
    for (std::size_t length = 0; length <= 13; ++length) {
      ASSERT_LE(first + length, odd.T.size());
      const std::span<const double> T = std::span(odd.T).subspan(first, length);
      const std::span<const double> p = std::span(odd.p).subspan(first, length);
      std::vector<StateProperties> out(length + 2, kSentinel);
      Evaluate(T, p, std::span(out).subspan(1, length));
      ASSERT_TRUE(IsSentinel(out.front()) && IsSentinel(out.back()))
          << length << " states from " << first << " wrote outside their span";
      ExpectEachIsEvaluateState(T, p, std::span(out).subspan(1, length));
      if (HasFatalFailure()) return;
    }
  }
}

// Runs of one region, long and short, one after another: whole chunks of a
// region go to its queue at once, filling it across the ends of its batches
// and of the chunks, and every result still lands at its own state.
TEST_P(EvaluateStatesOnPath, EqualsEvaluateStateOnRunsOfOneRegion) {
  States s;
  const auto run = [&s](std::size_t length, double T0, double T1, double p0, double p1) {
    for (std::size_t k = 0; k < length; ++k) {
      const double x = static_cast<double>(k) / static_cast<double>(length);
      s.Add(T0 + (T1 - T0) * x, p0 + (p1 - p0) * (1.0 - x));
    }
  };
  for (const std::size_t length : {200, 1, 64, 63, 130, 65, 3}) {
    run(length, 280.0, 620.0, 200.0, 1000.0);  // liquid (region 1)
    run(length, 700.0, 1070.0, 1.0, 150.0);    // vapour (region 2)
    run(length, 630.0, 700.0, 350.0, 990.0);   // dense fluid (region 3)
  }
  ExpectEqualsEvaluateState(s);
}

// The conductivity takes its derivatives at its own pi (region 1) or
// density (region 3), which round apart from the properties' own for many
// states; where the variable that the sums see (7.1 - pi, or delta) still
// rounds to the same double the lanes reuse the properties' sums. States of
// both kinds and of neither, side by side in every group.
TEST_P(EvaluateStatesOnPath, EqualsEvaluateStateWhereTheConductivitysVariableRoundsApart) {
  States same;
  States apart;
  States equal;
  for (double T = 280.0; T <= 620.0; T += 13.7) {
    for (double p = 0.5; p <= 1000.0; p += 0.731) {
      const double pi = detail::Region1Pi(p);
      const double piC = detail::ConductivityRegion1Pi(p);
      States& kind = piC == pi                                                         ? equal
                     : detail::Region1PiDistance(piC) == detail::Region1PiDistance(pi) ? same
                                                                                       : apart;
      kind.Add(T, p);
    }
  }
  for (double T = 630.0; T <= 700.0; T += 3.3) {
    for (double p = 400.0; p <= 1000.0; p += 7.9) {
      const double rho = Region3Density(T, p);
      if (!(rho > 0.0)) continue;
      const double rhoC = detail::ConductivityRegion3Density(detail::TransportDelta(rho));
      States& kind = rhoC == rho                                               ? equal
                     : detail::Region3Delta(rhoC) == detail::Region3Delta(rho) ? same
                                                                               : apart;
      kind.Add(T, p);
    }
  }
  ASSERT_GT(same.T.size(), 100U);
  ASSERT_GT(apart.T.size(), 100U);
  ASSERT_GT(equal.T.size(), 100U);
  States mixed;
  for (std::size_t i = 0; i < std::max({same.T.size(), apart.T.size(), equal.T.size()}); ++i) {
    for (const States* kind : {&same, &apart, &equal}) {
      if (i < kind->T.size()) mixed.Add(kind->T[i], kind->p[i]);
    }
  }
  ExpectEqualsEvaluateState(mixed);
}

TEST_P(EvaluateStatesOnPath, DoesNothingWithEmptySpans) {
  Evaluate({}, {}, {});
  const std::array<double, 2> T = {300.0, 700.0};
  std::array<StateProperties, 2> out = {kSentinel, kSentinel};
  Evaluate(std::span(T).first(0), std::span(T).first(0), std::span(out).first(0));
  EXPECT_TRUE(IsSentinel(out[0]) && IsSentinel(out[1]));
}

// Lengths that differ are a caller's mistake: nothing is evaluated, and no
// element of out is left looking like a result.
TEST_P(EvaluateStatesOnPath, SetsEveryFieldToMinusOneWhenTheLengthsDiffer) {
  const std::array<double, 3> T = {300.0, 700.0, 650.0};
  const std::array<double, 3> p = {30.0, 1.0, 500.0};
  struct Case {
    std::size_t temperatures;
    std::size_t pressures;
    std::size_t outputs;
  };
  for (const Case c : {Case{3, 3, 2}, Case{3, 2, 3}, Case{2, 3, 3}, Case{0, 3, 3}, Case{3, 3, 0}}) {
    std::vector<StateProperties> out(c.outputs + 1, kSentinel);
    Evaluate(std::span(T).first(c.temperatures), std::span(p).first(c.pressures),
             std::span(out).first(c.outputs));
    for (std::size_t i = 0; i < c.outputs; ++i) {
      for (const auto field : kFields) {
        EXPECT_EQ(out[i].*field, -1.0) << c.temperatures << " T, " << c.pressures << " p, "
                                       << c.outputs << " outputs: element " << i;
      }
    }
    EXPECT_TRUE(IsSentinel(out.back())) << "wrote past the end of out";
  }
}

// No region reaches above 1000 bar, not even where the B23 line ends a hair
// above it: every output there is -1, as each single function gives it.
TEST_P(EvaluateStatesOnPath, ServesNoStateAbove1000Bar) {
  const std::array<double, 4> T = {863.15, 863.15, 863.15, 700.0};
  const std::array<double, 4> p = {B23Pressure(863.15), 1000.0000000000002, 1000.0,
                                   1000.0000000000002};
  std::array<StateProperties, 4> out{};
  Evaluate(T, p, out);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!(p[i] > 1000.0)) continue;
    for (const auto field : kFields) {
      EXPECT_EQ(out[i].*field, -1.0) << T[i] << " K, " << p[i] << " bar";
    }
  }
  EXPECT_GT(out[2].density, 0.0);
}

INSTANTIATE_TEST_SUITE_P(EveryPath, EvaluateStatesOnPath,
                         testing::Values(BatchPath::Plain, BatchPath::Avx2, BatchPath::Avx512),
                         [](const testing::TestParamInfo<BatchPath>& info) {
                           return std::string(detail::NameOf(info.param));
                         });

// What users call takes the fastest path this CPU has, with the same results.
TEST(EvaluateStates, EqualsEvaluateStateOnAMixOfRegions) {
  const States odd = OddStates();
  std::vector<StateProperties> out(odd.T.size(), kSentinel);
  EvaluateStates(odd.T, odd.p, out);
  ExpectEachIsEvaluateState(odd.T, odd.p, out);
}

// The full state's states: those of the grid and the odd states, and region
// 5, the errors around it, and pressures of a few subnormal units.
States FullStates() {
  States s = Grid();
  const States odd = OddStates();
  s.T.insert(s.T.end(), odd.T.begin(), odd.T.end());
  s.p.insert(s.p.end(), odd.p.begin(), odd.p.end());
  for (double T = 1000.0; T <= 2300.0; T += 11.3) {
    for (double p = -3.0; p <= 560.0; p += 7.1) s.Add(T, p);
  }
  for (const double p : {4.9e-324, 1e-320, 1e-300, 1e-10}) {
    s.Add(300.0, p);
    s.Add(700.0, p);
    s.Add(1500.0, p);
  }
  s.Add(623.2, 160.0);  // just above B23 below 165.292 bar: region 3, scalar only
  return s;
}

::testing::AssertionResult SameOptional(const char* name, const std::optional<double>& a,
                                        const std::optional<double>& b) {
  if (a.has_value() != b.has_value()) {
    return ::testing::AssertionFailure() << name << " present in one state only";
  }
  if (a && !SameBits(*a, *b))
    return ::testing::AssertionFailure() << name << ": " << *a << " vs " << *b;
  return ::testing::AssertionSuccess();
}

// Every field of the state, or the error's kind, input and text.
::testing::AssertionResult SameResult(const StateResult& a, const StateResult& b) {
  if (a.has_value() != b.has_value()) {
    return ::testing::AssertionFailure() << "a state in one, an error in the other";
  }
  if (!a) {
    const StateError& x = a.error();
    const StateError& y = b.error();
    if (x.kind() == y.kind() && x.input() == y.input() && x.message() == y.message()) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "errors \"" << x.message() << "\" and \"" << y.message() << "\"";
  }
  const WaterState& x = *a;
  const WaterState& y = *b;
  if (x.region != y.region || x.phase != y.phase) {
    return ::testing::AssertionFailure() << "region or phase differ";
  }
  for (const auto field : {&WaterState::temperature, &WaterState::pressure, &WaterState::density,
                           &WaterState::specificVolume, &WaterState::internalEnergy,
                           &WaterState::enthalpy, &WaterState::entropy}) {
    if (!SameBits(x.*field, y.*field)) {
      return ::testing::AssertionFailure() << x.*field << " vs " << y.*field;
    }
  }
  const std::pair<const char*, std::optional<double> WaterState::*> optionals[] = {
      {"quality", &WaterState::quality},
      {"cp", &WaterState::isobaricHeatCapacity},
      {"cv", &WaterState::isochoricHeatCapacity},
      {"speed of sound", &WaterState::speedOfSound},
      {"expansion", &WaterState::expansion},
      {"compressibility", &WaterState::compressibility},
      {"isentropic exponent", &WaterState::isentropicExponent},
      {"viscosity", &WaterState::dynamicViscosity},
      {"conductivity", &WaterState::thermalConductivity},
      {"kinematic viscosity", &WaterState::kinematicViscosity},
      {"thermal diffusivity", &WaterState::thermalDiffusivity},
      {"Prandtl number", &WaterState::prandtlNumber},
      {"surface tension", &WaterState::surfaceTension},
      {"saturation pressure", &WaterState::saturationPressure},
      {"saturation temperature", &WaterState::saturationTemperature}};
  for (const auto& [name, field] : optionals) {
    if (auto same = SameOptional(name, x.*field, y.*field); !same) return same;
  }
  return ::testing::AssertionSuccess();
}

void ExpectEachIsStateFromTP(std::span<const double> T, std::span<const double> p,
                             std::span<const StateResult> out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_TRUE(SameResult(out[i], StateFromTP(T[i], p[i])))
        << "state " << i << " at " << T[i] << " K, " << p[i] << " bar";
  }
}

const StateResult kPlaceholder = StateFromTP(0.0, 0.0);

class StatesFromTPOnPath : public EvaluateStatesOnPath {
 protected:
  static void EvaluateFull(std::span<const double> T, std::span<const double> p,
                           std::span<StateResult> out) {
    detail::StatesFromTPWith(GetParam(), T, p, out);
  }
};

TEST_P(StatesFromTPOnPath, EqualsStateFromTPOnGridsOfEveryRegion) {
  const States all = FullStates();
  std::vector<StateResult> out(all.T.size(), kPlaceholder);
  EvaluateFull(all.T, all.p, out);
  ExpectEachIsStateFromTP(all.T, all.p, out);
}

TEST_P(StatesFromTPOnPath, FillsSpansOfEveryLengthExactly) {
  const States odd = OddStates();
  const StateResult sentinel = StateFromTP(-1.0, 1.0);
  for (const std::size_t first : {0, 3, 30, 71}) {
    for (std::size_t length = 0; length <= 13; ++length) {
      const std::span<const double> T = std::span(odd.T).subspan(first, length);
      const std::span<const double> p = std::span(odd.p).subspan(first, length);
      std::vector<StateResult> out(length + 2, sentinel);
      EvaluateFull(T, p, std::span(out).subspan(1, length));
      ASSERT_TRUE(SameResult(out.front(), sentinel) && SameResult(out.back(), sentinel))
          << length << " states from " << first << " wrote outside their span";
      ExpectEachIsStateFromTP(T, p, std::span(out).subspan(1, length));
      if (HasFatalFailure()) return;
    }
  }
}

TEST_P(StatesFromTPOnPath, MakesEveryResultAnErrorWhenTheLengthsDiffer) {
  const std::array<double, 3> T = {300.0, 700.0, 650.0};
  const std::array<double, 2> p = {30.0, 1.0};
  std::vector<StateResult> out(3, StateFromTP(300.0, 30.0));
  EvaluateFull(T, p, out);
  for (const StateResult& result : out) {
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().message(), "the temperatures, pressures and results differ in number");
  }
  EvaluateFull({}, {}, {});
}

INSTANTIATE_TEST_SUITE_P(EveryPath, StatesFromTPOnPath,
                         testing::Values(BatchPath::Plain, BatchPath::Avx2, BatchPath::Avx512),
                         [](const testing::TestParamInfo<BatchPath>& info) {
                           return std::string(detail::NameOf(info.param));
                         });

}  // namespace
}  // namespace vapomatic
