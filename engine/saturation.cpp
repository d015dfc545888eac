// The saturation line (IF97 region 4) and the boundary between regions 2 and 3.
#include "engine/saturation.hpp"

#include "vapomatic/thermodynamics.hpp"

namespace vapomatic {

double SaturationPressure(double T) { return detail::SaturationPressureOf(T); }
double SaturationTemperature(double p) { return detail::SaturationTemperatureOf(p); }
double B23Pressure(double T) { return detail::B23PressureOf(T); }
double B23Temperature(double p) { return detail::B23TemperatureOf(p); }

}  // namespace vapomatic
