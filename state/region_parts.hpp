// One region's share of a state, shared by EvaluateState and the full state:
// the derivative sums of the region's equation, computed once, and every
// property formed from them by the same code, so that the two agree bit for
// bit.
#pragma once

#include "engine/properties.hpp"
#include "transport/transport.hpp"

namespace vapomatic::detail {

// The six thermodynamic outputs of the window, in its units.
struct Thermodynamics {
  double cp;
  double cv;
  double density;
  double u;
  double h;
  double s;
};

// What the full state adds from the same derivatives.
struct Mechanics {
  double volume;           // m^3/kg
  double speedOfSound;     // m/s
  double expansion;        // alpha_v, 1/K
  double compressibility;  // kappa_T, 1/MPa
};

struct RegionPart {
  Thermodynamics thermo;
  // The two derivatives of the conductivity's critical enhancement.
  EnhancementDerivatives enhancement;
  Mechanics mechanics;  // only with Extent::Full
};

// How much of a part to form: the ten outputs, or everything.
enum class Extent { TenOutputs, Full };

inline constexpr RegionPart kNoRegion{
    {-1.0, -1.0, -1.0, -1.0, -1.0, -1.0}, {0.0, 0.0}, {-1.0, -1.0, -1.0, -1.0}};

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

struct Transport {
  double conductivity;  // W/(m K), or -1
  double viscosity;     // Pa s, or -1
};

// Both transport properties from the part's density and enhancement; -1
// outside their range (273.15 K to 1073.15 K, above 0 up to 1000 bar) and
// where the part has no density.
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
