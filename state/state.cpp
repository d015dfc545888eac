// All ten outputs of one state at once. Each output is formed by the same
// code as its own function, from derivative sums that are computed once and
// shared, so the two agree bit for bit.
#include "engine/properties.hpp"
#include "state/region_parts.hpp"
#include "vapomatic/vapomatic.hpp"

namespace vapomatic {

using namespace detail;

StateProperties EvaluateState(double T, double p) {
  const double saturationPressure = SaturationPressure(T);
  const Region region = RegionOf(T, p, saturationPressure);
  const RegionPart part = InRegion<Extent::TenOutputs>(region, T, p);
  const Thermodynamics& thermo = part.thermo;
  const Transport transport = TransportOf(T, p, part);
  return {thermo.cp,
          thermo.cv,
          thermo.density,
          thermo.u,
          thermo.h,
          thermo.s,
          saturationPressure,
          transport.conductivity,
          SaturationTemperature(p),
          transport.viscosity};
}

}  // namespace vapomatic
