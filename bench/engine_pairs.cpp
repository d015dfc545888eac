// The engine functions that are timed against the plain evaluation.
#include <string>

#include "app/outputs.hpp"
#include "inputs.hpp"
#include "pairs.hpp"
#include "reference.hpp"

namespace vapomatic::bench {

namespace ref = vapomatic::reference;

// Makes one separate call per entry of app::kOutputs, all with the same T and p, and writes each
// result through the entry's member pointer; no call receives anything from the one before.
// StatePairs() times this as the fast side against the reference request, and
// RegisterEvaluateState then uses that same timing as the baseline EvaluateState has to beat.
StateProperties EngineTenCallRequest(double T, double p) {
  StateProperties out{};
  for (const app::Output& output : app::kOutputs) out.*output.field = output.function(T, p);
  return out;
}

namespace {

// The engine function and the reference function of the same name.
#define VAPOMATIC_PAIR(Function, ...) MakePair<&vapomatic::Function, &ref::Function>(__VA_ARGS__)
// The label is the function's own name, and IsDerivativeSum reads it to pick the target:
// Region1GammaPi starts with "Region" and contains "Gamma", so it gets 20 with aim 40, while
// Region1Volume gets 0. Renaming a function can therefore change its target.
#define VAPOMATIC_SUM(Function, states) VAPOMATIC_PAIR(Function, #Function, states)
// Both sides are wrapped alike, so a function of one variable fits the two-argument shape of the
// inputs; the second number of each input has no effect on the result.
#define VAPOMATIC_OF_ONE(Function, states)                                                \
  MakePair<&FirstArgumentOnly<&vapomatic::Function>, &FirstArgumentOnly<&ref::Function>>( \
      #Function, states)

// These take reduced variables, not (T, p), hence the Reduced inputs. Of the 24 entries, 21 carry
// the speed target; Region2Gamma0Pi, Region2Gamma0PiPi and Region2Gamma0PiTau are timed and
// registered with target 0.
std::vector<PairedScalar> DerivativeSums() {
  using namespace inputs;
  return {
      VAPOMATIC_SUM(Region1Gamma, Region1Reduced()),
      VAPOMATIC_SUM(Region1GammaPi, Region1Reduced()),
      VAPOMATIC_SUM(Region1GammaPiPi, Region1Reduced()),
      VAPOMATIC_SUM(Region1GammaTau, Region1Reduced()),
      VAPOMATIC_SUM(Region1GammaTauTau, Region1Reduced()),
      VAPOMATIC_SUM(Region1GammaPiTau, Region1Reduced()),
      VAPOMATIC_SUM(Region2Gamma0, Region2Reduced()),
      VAPOMATIC_SUM(Region2Gamma0Pi, Region2Reduced()),
      VAPOMATIC_SUM(Region2Gamma0PiPi, Region2Reduced()),
      VAPOMATIC_SUM(Region2Gamma0Tau, Region2Reduced()),
      VAPOMATIC_SUM(Region2Gamma0TauTau, Region2Reduced()),
      VAPOMATIC_SUM(Region2Gamma0PiTau, Region2Reduced()),
      VAPOMATIC_SUM(Region2GammaR, Region2Reduced()),
      VAPOMATIC_SUM(Region2GammaRPi, Region2Reduced()),
      VAPOMATIC_SUM(Region2GammaRPiPi, Region2Reduced()),
      VAPOMATIC_SUM(Region2GammaRTau, Region2Reduced()),
      VAPOMATIC_SUM(Region2GammaRTauTau, Region2Reduced()),
      VAPOMATIC_SUM(Region2GammaRPiTau, Region2Reduced()),
      VAPOMATIC_SUM(Region3Phi, Region3Reduced()),
      VAPOMATIC_SUM(Region3PhiDelta, Region3Reduced()),
      VAPOMATIC_SUM(Region3PhiDeltaDelta, Region3Reduced()),
      VAPOMATIC_SUM(Region3PhiTau, Region3Reduced()),
      VAPOMATIC_SUM(Region3PhiTauTau, Region3Reduced()),
      VAPOMATIC_SUM(Region3PhiDeltaTau, Region3Reduced()),
  };
}

// Regions 1 and 2 are evaluated at (T, p), but region 3's equation has density as a variable, so
// its entries need Region3Densities() and there is no volume among them. No label contains "Gamma"
// or "Phi", so none of these has a target.
std::vector<PairedScalar> RegionProperties() {
  using namespace inputs;
  return {
      VAPOMATIC_SUM(Region1Volume, Region1States()),
      VAPOMATIC_SUM(Region1InternalEnergy, Region1States()),
      VAPOMATIC_SUM(Region1Entropy, Region1States()),
      VAPOMATIC_SUM(Region1Enthalpy, Region1States()),
      VAPOMATIC_SUM(Region1Cp, Region1States()),
      VAPOMATIC_SUM(Region1Cv, Region1States()),
      VAPOMATIC_SUM(Region2Volume, Region2States()),
      VAPOMATIC_SUM(Region2InternalEnergy, Region2States()),
      VAPOMATIC_SUM(Region2Entropy, Region2States()),
      VAPOMATIC_SUM(Region2Enthalpy, Region2States()),
      VAPOMATIC_SUM(Region2Cp, Region2States()),
      VAPOMATIC_SUM(Region2Cv, Region2States()),
      VAPOMATIC_SUM(Region3InternalEnergy, Region3Densities()),
      VAPOMATIC_SUM(Region3Entropy, Region3Densities()),
      VAPOMATIC_SUM(Region3Enthalpy, Region3Densities()),
      VAPOMATIC_SUM(Region3Cp, Region3Densities()),
      VAPOMATIC_SUM(Region3Cv, Region3Densities()),
  };
}

// The six functions of state and the two transport properties at states of
// one region; each label ends in "/" and the region's name.
std::vector<PairedScalar> FunctionsOfState(const std::string& region, const Inputs& states) {
  // The suffix keeps the labels of the three calls apart: Density becomes "Density/region1", later
  // timed as "Density/region1/fast" and "Density/region1/reference". The comparisons find their
  // timings by these names, so they must stay unique.
  const std::string at = "/" + region;
  return {
      VAPOMATIC_PAIR(Density, "Density" + at, states),
      VAPOMATIC_PAIR(InternalEnergy, "InternalEnergy" + at, states),
      VAPOMATIC_PAIR(Entropy, "Entropy" + at, states),
      VAPOMATIC_PAIR(Enthalpy, "Enthalpy" + at, states),
      VAPOMATIC_PAIR(IsobaricHeatCapacity, "IsobaricHeatCapacity" + at, states),
      VAPOMATIC_PAIR(IsochoricHeatCapacity, "IsochoricHeatCapacity" + at, states),
      VAPOMATIC_PAIR(DynamicViscosity, "DynamicViscosity" + at, states),
      VAPOMATIC_PAIR(ThermalConductivity, "ThermalConductivity" + at, states),
  };
}

// Each function needs the inputs of its own argument: SaturationPressure takes temperatures and
// its inverse takes pressures, and likewise for B23. The Region3Density labels start with "Region"
// but name no potential, so they get no speed target.
std::vector<PairedScalar> BoundariesAndSolver() {
  using namespace inputs;
  return {
      VAPOMATIC_OF_ONE(SaturationPressure, SaturationTemperatures()),
      VAPOMATIC_OF_ONE(SaturationTemperature, SaturationPressures()),
      VAPOMATIC_OF_ONE(B23Pressure, B23Temperatures()),
      VAPOMATIC_OF_ONE(B23Temperature, B23Pressures()),
      VAPOMATIC_PAIR(Region3Density, "Region3Density/typical", TypicalRegion3State()),
      // On the flat critical isotherm the pressure fixes the density only to
      // about 1e-7 relative: rounding in the last digit of phi_d moves the
      // point where the steps fall below the tolerance. Timed, not compared.
      VAPOMATIC_PAIR(Region3Density, "Region3Density/critical", CriticalState(), false),
      // The bare iteration ends on a false root near 960.6 kg/m^3 here; the
      // engine does not, so only the time is compared.
      VAPOMATIC_PAIR(Region3Density, "Region3Density/safeguarded", SafeguardedState(), false),
  };
}

#undef VAPOMATIC_OF_ONE
#undef VAPOMATIC_SUM
#undef VAPOMATIC_PAIR

// Keeps the order of both lists. The two arguments must be different vectors, because inserting a
// vector's own range into itself is undefined.
void Append(std::vector<PairedScalar>& to, const std::vector<PairedScalar>& pairs) {
  to.insert(to.end(), pairs.begin(), pairs.end());
}

}  // namespace

const std::vector<PairedScalar>& ScalarPairs() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid; benchmarks are registered in the order of the appends below.
  static const std::vector<PairedScalar> pairs = [] {
    std::vector<PairedScalar> all = DerivativeSums();
    Append(all, RegionProperties());
    Append(all, FunctionsOfState("region1", inputs::Region1States()));
    Append(all, FunctionsOfState("region2", inputs::Region2States()));
    Append(all, FunctionsOfState("region3", inputs::Region3States()));
    Append(all, BoundariesAndSolver());
    return all;
  }();
  return pairs;
}

// RegisterEvaluateState takes these labels apart: from "TenCallRequest/region3" it cuts "region3"
// after the first slash for its own label, and that ending selects the target 4 instead of 2. A
// new label needs the same form.
const std::vector<PairedState>& StatePairs() {
  using namespace inputs;
  static const std::vector<PairedState> pairs = {
      MakePair<&EngineTenCallRequest, &ref::TenCallRequest>("TenCallRequest/region1",
                                                            Region1States()),
      MakePair<&EngineTenCallRequest, &ref::TenCallRequest>("TenCallRequest/region2",
                                                            Region2States()),
      MakePair<&EngineTenCallRequest, &ref::TenCallRequest>("TenCallRequest/region3",
                                                            Region3States()),
  };
  return pairs;
}

}  // namespace vapomatic::bench
