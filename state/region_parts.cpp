// The region parts of a state. The conductivity takes its derivatives at its
// own reduced variables; where they round to the very doubles of the
// properties' own, the sums are the same sums, and are reused.
#include "state/region_parts.hpp"

#include "engine/region1.hpp"
#include "engine/region2.hpp"
#include "engine/region3.hpp"
#include "engine/region5.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic::detail {

// Turns a state point into the reduced variables of its region's equation, takes the derivative
// sums there, and passes them with the conductivity's enhancement to the part builders of the
// header. InRegion picks the function for a region and, for region 3, first finds the density that
// its equation takes in place of pressure. TransportOf comes last, since it reads density and
// enhancement from a finished part.
template <Extent E>
RegionPart InRegion1(double T, double p) {
  const double tau = Region1Tau(T);
  const double pi = Region1Pi(p);
  const auto g = Region1AllDerivatives(tau, pi);
  const double piC = ConductivityRegion1Pi(p);
  // Tau is common to both sums, so equal pi alone allows reuse. The test must stay exact: a
  // tolerance would let g stand in for slightly different sums and change the last bits.
  const auto gC = piC == pi ? g : Region1PressureDerivatives(tau, piC);
  return Region1Part<E>(T, p, tau, pi, g, Region1Enhancement(T, gC));
}

template <Extent E>
RegionPart InRegion2(double T, double p) {
  const double tau = Region2Tau(T);
  const double pi = Region2Pi(p);
  const auto g = Region2AllDerivatives(tau, pi, Region2LogPi(p, pi));
  const double piC = ConductivityRegion2Pi(p);
  const auto gC = piC == pi ? g : Region2PressureDerivatives(tau, piC);
  return Region2Part<E>(T, p, tau, pi, g, Region2Enhancement(T, piC, gC));
}

template <Extent E>
RegionPart InRegion3AtDensity(double T, double rho) {
  const double tau = Region3Tau(T);
  const double delta = Region3Delta(rho);
  const auto f = Region3AllDerivatives(tau, delta);
  const double rhoC = ConductivityRegion3Density(TransportDelta(rho));
  // Equal densities give equal deltas, so comparing rho is enough.
  const auto fC = rhoC == rho ? f : Region3PressureDerivatives(tau, Region3Delta(rhoC));
  return Region3Part<E>(T, rho, tau, delta, f, Region3Enhancement(T, rhoC, fC));
}

template <Extent E>
RegionPart InRegion(Region region, double T, double p) {
  switch (region) {
    case Region::One:
      return InRegion1<E>(T, p);
    case Region::Two:
      return InRegion2<E>(T, p);
    case Region::Three: {
      const double rho = Region3StateDensity(T, p);
      // A density of zero, below zero or NaN fails this test and gives kNoRegion.
      return rho > 0.0 ? InRegion3AtDensity<E>(T, rho) : kNoRegion;
    }
    case Region::None:
      break;
  }
  return kNoRegion;
}

RegionPart InRegion5(double T, double p) {
  const double tau = Region5Tau(T);
  const double pi = Region5Pi(p);
  const auto g = Region5AllDerivatives(tau, pi, Region2LogPi(p, pi));
  return {Region2FormThermodynamics(T, p, tau, pi, g),
          {0.0, 0.0},
          Region2FormMechanics(T, p, tau, pi, g)};
}

Transport TransportOf(double T, double p, const RegionPart& part) {
  // The density of -1 in kNoRegion fails TransportAt's rho > 0 test, so both properties come back
  // as -1.
  return TransportAt(T, p, part.thermo.density, part.enhancement);
}

// The template bodies are only in this file, so each extern template in the header needs its
// instantiation here.
template RegionPart InRegion1<Extent::TenOutputs>(double, double);
template RegionPart InRegion1<Extent::Full>(double, double);
template RegionPart InRegion2<Extent::TenOutputs>(double, double);
template RegionPart InRegion2<Extent::Full>(double, double);
template RegionPart InRegion3AtDensity<Extent::TenOutputs>(double, double);
template RegionPart InRegion3AtDensity<Extent::Full>(double, double);
template RegionPart InRegion<Extent::TenOutputs>(Region, double, double);
template RegionPart InRegion<Extent::Full>(Region, double, double);

}  // namespace vapomatic::detail
