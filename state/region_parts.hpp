// One region's share of a state, shared by EvaluateState, the full state and
// the lanes: the derivative sums of the region's equation, computed once, and
// every property formed from them by the same code, written once over the
// number type (engine/numbers.hpp), so that all of them agree bit for bit.
#pragma once

#include "engine/properties.hpp"
#include "engine/region1.hpp"
#include "engine/region2.hpp"
#include "engine/region3.hpp"
#include "transport/transport.hpp"

namespace vapomatic::detail {

// The six thermodynamic outputs of the window, in its units.
template <typename V>
struct ThermodynamicsOf {
  V cp;
  V cv;
  V density;
  V u;
  V h;
  V s;
};
using Thermodynamics = ThermodynamicsOf<double>;

// What the full state adds from the same derivatives.
template <typename V>
struct MechanicsOf {
  V volume;           // m^3/kg
  V speedOfSound;     // m/s
  V expansion;        // alpha_v, 1/K
  V compressibility;  // kappa_T, 1/MPa
};
using Mechanics = MechanicsOf<double>;

template <typename V>
struct RegionPartOf {
  ThermodynamicsOf<V> thermo;
  // The two derivatives of the conductivity's critical enhancement.
  Enhancement<V> enhancement;
  MechanicsOf<V> mechanics;  // only with Extent::Full
};
using RegionPart = RegionPartOf<double>;

// How much of a part to form: the ten outputs, or everything.
enum class Extent { TenOutputs, Full };

inline constexpr RegionPart kNoRegion{
    {-1.0, -1.0, -1.0, -1.0, -1.0, -1.0}, {0.0, 0.0}, {-1.0, -1.0, -1.0, -1.0}};

// The part of region 1 at (T, p) from its derivatives at (tau, pi), with the
// conductivity's enhancement already taken.
template <Extent E, typename V>
inline RegionPartOf<V> Region1Part(V T, V p, V tau, V pi, const Region1DerivativesOf<V>& g,
                                   const Enhancement<V>& enhancement) {
  RegionPartOf<V> part{
      {Region1CpOf(tau, g.gammaTauTau),
       Region1CvOf(tau, g.gammaTauTau, g.gammaPi, g.gammaPiTau, g.gammaPiPi),
       1.0 / Region1VolumeOf(T, p, pi, g.gammaPi),
       Region1InternalEnergyOf(T, tau, pi, g.gammaTau, g.gammaPi),
       Region1EnthalpyOf(T, tau, g.gammaTau), Region1EntropyOf(tau, g.gammaTau, g.gamma)},
      enhancement,
      {}};
  if constexpr (E == Extent::Full) {
    part.mechanics = {
        Region1VolumeOf(T, p, pi, g.gammaPi),
        Region1SpeedOfSoundOf(T, tau, g.gammaPi, g.gammaPiPi, g.gammaTauTau, g.gammaPiTau),
        Region1ExpansionOf(T, tau, g.gammaPi, g.gammaPiTau),
        Region1CompressibilityOf(g.gammaPi, g.gammaPiPi)};
  }
  return part;
}

// The thermodynamics and mechanics of a Gibbs equation in region 2's form
// (regions 2 and 5).
template <typename V>
inline ThermodynamicsOf<V> Region2FormThermodynamics(V T, V p, V tau, V pi,
                                                     const Region2DerivativesOf<V>& g) {
  return {Region2CpOf(tau, g.gammaTauTau),
          Region2CvOf(tau, pi, g.gammaTauTau, g.residualPi, g.residualPiTau, g.residualPiPi),
          Region2DensityOf(T, p, pi, g.residualPi),
          Region2InternalEnergyOf(T, tau, pi, g.gammaTau, g.residualPi),
          Region2EnthalpyOf(T, tau, g.gammaTau),
          Region2EntropyOf(tau, g.gammaTau, g.gamma)};
}

template <typename V>
inline MechanicsOf<V> Region2FormMechanics(V T, V p, V tau, V pi,
                                           const Region2DerivativesOf<V>& g) {
  return {Region2VolumeOf(T, p, pi, g.residualPi),
          Region2SpeedOfSoundOf(T, tau, pi, g.gammaTauTau, g.residualPi, g.residualPiTau,
                                g.residualPiPi),
          Region2ExpansionOf(T, tau, pi, g.residualPi, g.residualPiTau),
          Region2CompressibilityOf(pi, g.residualPi, g.residualPiPi)};
}

template <Extent E, typename V>
inline RegionPartOf<V> Region2Part(V T, V p, V tau, V pi, const Region2DerivativesOf<V>& g,
                                   const Enhancement<V>& enhancement) {
  RegionPartOf<V> part{Region2FormThermodynamics(T, p, tau, pi, g), enhancement, {}};
  if constexpr (E == Extent::Full) part.mechanics = Region2FormMechanics(T, p, tau, pi, g);
  return part;
}

// The part of region 3 at (T, rho) from its derivatives at (tau, delta).
template <Extent E, typename V>
inline RegionPartOf<V> Region3Part(V T, V rho, V tau, V delta, const Region3DerivativesOf<V>& f,
                                   const Enhancement<V>& enhancement) {
  RegionPartOf<V> part{
      {Region3CpOf(tau, delta, f.phiTauTau, f.phiDelta, f.phiDeltaTau, f.phiDeltaDelta),
       Region3CvOf(tau, f.phiTauTau), rho, Region3InternalEnergyOf(T, tau, f.phiTau),
       Region3EnthalpyOf(T, tau, delta, f.phiTau, f.phiDelta),
       Region3EntropyOf(tau, f.phiTau, f.phi)},
      enhancement,
      {}};
  if constexpr (E == Extent::Full) {
    part.mechanics = {1.0 / rho,
                      Region3SpeedOfSoundOf(T, tau, delta, f.phiDelta, f.phiDeltaDelta, f.phiTauTau,
                                            f.phiDeltaTau),
                      Region3ExpansionOf(T, tau, delta, f.phiDelta, f.phiDeltaDelta, f.phiDeltaTau),
                      Region3CompressibilityOf(T, rho, delta, f.phiDelta, f.phiDeltaDelta)};
  }
  return part;
}

// Regions 1 and 2 at (T, p); region 3 at (T, rho).
template <Extent E>
RegionPart InRegion1(double T, double p);
template <Extent E>
RegionPart InRegion2(double T, double p);
template <Extent E>
RegionPart InRegion3AtDensity(double T, double rho);

// The part of the region that the region test found, region 3 with the
// density of Region3StateDensity; kNoRegion for Region::None and for a
// region 3 state without a density.
template <Extent E>
RegionPart InRegion(Region region, double T, double p);

// Region 5 at (T, p), in full. Above 1073.15 K there is no conductivity,
// so the enhancement is left 0.
RegionPart InRegion5(double T, double p);

template <typename V>
struct TransportOfState {
  V conductivity;  // W/(m K), or -1
  V viscosity;     // Pa s, or -1
};
using Transport = TransportOfState<double>;

// Both transport properties from a state's density and enhancement; -1
// outside their range (273.15 K to 1073.15 K, above 0 up to 1000 bar) and
// where the state has no density. Such a state goes through at the
// reference density.
template <typename V>
inline TransportOfState<V> TransportAt(V T, V p, V rho, const Enhancement<V>& enhancement) {
  const auto valid = And(InTransportRange(T, p), rho > 0.0);
  if (!Any(valid)) return {V(-1.0), V(-1.0)};
  const V tau = TransportTau(T);
  const V delta = TransportDelta(Select(valid, rho, V(kReferenceDensity)));
  const TransportRatios<V> ratios = TransportRatiosOf(tau, delta, enhancement);
  const V conductivity =
      Select(ratios.conductivity < 0.0, V(-1.0), ratios.conductivity * V(kReferenceConductivity));
  return {Select(valid, conductivity, V(-1.0)),
          Select(valid, ratios.viscosity * V(kReferenceViscosity), V(-1.0))};
}

// The same from a part.
Transport TransportOf(double T, double p, const RegionPart& part);

extern template RegionPart InRegion1<Extent::TenOutputs>(double, double);
extern template RegionPart InRegion1<Extent::Full>(double, double);
extern template RegionPart InRegion2<Extent::TenOutputs>(double, double);
extern template RegionPart InRegion2<Extent::Full>(double, double);
extern template RegionPart InRegion3AtDensity<Extent::TenOutputs>(double, double);
extern template RegionPart InRegion3AtDensity<Extent::Full>(double, double);
extern template RegionPart InRegion<Extent::TenOutputs>(Region, double, double);
extern template RegionPart InRegion<Extent::Full>(Region, double, double);

}  // namespace vapomatic::detail
