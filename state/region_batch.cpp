// EvaluateState, and the parts of the full state, on lanes for a batch of
// states of one region. Each step is its namesake of region_parts.cpp (and
// of the engine and transport functions it calls), so that every lane's
// values are those of the single state, bit for bit: the same derivative
// sums, shared the same way, the same relations, the same tests taken lane
// by lane.
//
// A batch goes through in passes, each over its groups of four: the region's
// sums, then the properties formed from them and the conductivity's
// derivatives where they can share those sums; then the conductivity's sums
// of its own for the states that need them, gathered four at a time from the
// whole batch; then the transport properties.
#include "state/region_batch.hpp"

#if VAPOMATIC_HAVE_LANES

#include "engine/region_lanes.hpp"
#include "state/region_parts.hpp"
#include "transport/transport_lanes.hpp"

namespace vapomatic::detail {
namespace {

constexpr std::size_t kLanes = kLaneCount;

struct LaneThermodynamics {
  Lanes cp;
  Lanes cv;
  Lanes density;
  Lanes u;
  Lanes h;
  Lanes s;
};

struct LaneMechanics {
  Lanes volume;
  Lanes speedOfSound;
  Lanes expansion;
  Lanes compressibility;
};

// One group's share of its states: the six properties, the two derivatives
// of the conductivity's enhancement from the properties' sums, the lanes
// whose conductivity's reduced variable rounds apart from the properties'
// own, so that its derivatives need sums of their own (region_parts.cpp's
// `piC == pi ? g : ...`), and for the full state the mechanics.
struct LaneRegionPart {
  LaneThermodynamics thermo;
  LaneEnhancementDerivatives enhancement;
  LaneMask ownSums;
  LaneMechanics mechanics;  // only with Extent::Full
};

// Each region in two steps: its sums, then what the state makes of them.
struct Region1Sums {
  Lanes tau;
  Lanes pi;
  Region1LaneDerivatives g;
};

VAPOMATIC_LANES_TARGET Region1Sums SumsOfRegion1(Lanes T, Lanes p) {
  const Lanes tau = Region1Tau(T);
  const Lanes pi = Region1Pi(p);
  return {tau, pi, Region1AllDerivatives(tau, pi)};
}

template <Extent E>
VAPOMATIC_LANES_TARGET LaneRegionPart PartOfRegion1(Lanes T, Lanes p, const Region1Sums& sums) {
  const Lanes tau = sums.tau;
  const Lanes pi = sums.pi;
  const Region1LaneDerivatives& g = sums.g;
  const Lanes piC = ConductivityRegion1Pi(p);
  LaneRegionPart part{
      {Region1CpOf(tau, g.gammaTauTau),
       Region1CvOf(tau, g.gammaTauTau, g.gammaPi, g.gammaPiTau, g.gammaPiPi),
       Splat(1.0) / Region1VolumeOf(T, p, pi, g.gammaPi),
       Region1InternalEnergyOf(T, tau, pi, g.gammaTau, g.gammaPi),
       Region1EnthalpyOf(T, tau, g.gammaTau), Region1EntropyOf(tau, g.gammaTau, g.gamma)},
      Region1Enhancement(T, g),
      NotEqual(piC, pi),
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

VAPOMATIC_LANES_TARGET LaneEnhancementDerivatives OwnEnhancement1(Lanes T, Lanes p) {
  return Region1Enhancement(T, Region1PressureDerivatives(Region1Tau(T), ConductivityRegion1Pi(p)));
}

struct Region2Sums {
  Lanes tau;
  Lanes pi;
  Region2LaneDerivatives g;
};

VAPOMATIC_LANES_TARGET Region2Sums SumsOfRegion2(Lanes T, Lanes p) {
  const Lanes tau = Region2Tau(T);
  const Lanes pi = Region2Pi(p);
  return {tau, pi, Region2AllDerivatives(tau, pi, Region2LogPi(p, pi))};
}

template <Extent E>
VAPOMATIC_LANES_TARGET LaneRegionPart PartOfRegion2(Lanes T, Lanes p, const Region2Sums& sums) {
  const Lanes tau = sums.tau;
  const Lanes pi = sums.pi;
  const Region2LaneDerivatives& g = sums.g;
  const Lanes piC = ConductivityRegion2Pi(p);
  LaneRegionPart part{
      {Region2CpOf(tau, g.gammaTauTau),
       Region2CvOf(tau, pi, g.gammaTauTau, g.residualPi, g.residualPiTau, g.residualPiPi),
       Region2DensityOf(T, p, pi, g.residualPi),
       Region2InternalEnergyOf(T, tau, pi, g.gammaTau, g.residualPi),
       Region2EnthalpyOf(T, tau, g.gammaTau), Region2EntropyOf(tau, g.gammaTau, g.gamma)},
      Region2Enhancement(T, piC, g),
      NotEqual(piC, pi),
      {}};
  if constexpr (E == Extent::Full) {
    part.mechanics = {Region2VolumeOf(T, p, pi, g.residualPi),
                      Region2SpeedOfSoundOf(T, tau, pi, g.gammaTauTau, g.residualPi,
                                            g.residualPiTau, g.residualPiPi),
                      Region2ExpansionOf(T, tau, pi, g.residualPi, g.residualPiTau),
                      Region2CompressibilityOf(pi, g.residualPi, g.residualPiPi)};
  }
  return part;
}

VAPOMATIC_LANES_TARGET LaneEnhancementDerivatives OwnEnhancement2(Lanes T, Lanes p) {
  const Lanes piC = ConductivityRegion2Pi(p);
  return Region2Enhancement(T, piC, Region2PressureDerivatives(Region2Tau(T), piC));
}

// A lane whose density cannot be found is a state of no region (kNoRegion
// of region_parts.hpp). It goes through the sums at the critical density, so that
// the logarithm sees a density, and its results are replaced.
struct Region3Sums {
  LaneMask found;
  Lanes rho;
  Lanes tau;
  Lanes delta;
  Region3LaneDerivatives f;
};

VAPOMATIC_LANES_TARGET Region3Sums SumsOfRegion3(Lanes T, Lanes p) {
  const Lanes solved = LaneRegion3Density(T, p);
  const LaneMask found = Greater(solved, Splat(0.0));
  const Lanes rho = Select(found, solved, Splat(kCriticalDensity));
  const Lanes tau = Region3Tau(T);
  const Lanes delta = Region3Delta(rho);
  return {found, rho, tau, delta, Region3AllDerivatives(tau, delta)};
}

template <Extent E>
VAPOMATIC_LANES_TARGET LaneRegionPart PartOfRegion3(Lanes T, Lanes /*p*/, const Region3Sums& sums) {
  const LaneMask found = sums.found;
  const Lanes rho = sums.rho;
  const Lanes tau = sums.tau;
  const Lanes delta = sums.delta;
  const Region3LaneDerivatives& f = sums.f;
  const Lanes rhoC = ConductivityRegion3Density(TransportDelta(rho));
  LaneRegionPart part{
      {Region3CpOf(tau, delta, f.phiTauTau, f.phiDelta, f.phiDeltaTau, f.phiDeltaDelta),
       Region3CvOf(tau, f.phiTauTau), rho, Region3InternalEnergyOf(T, tau, f.phiTau),
       Region3EnthalpyOf(T, tau, delta, f.phiTau, f.phiDelta),
       Region3EntropyOf(tau, f.phiTau, f.phi)},
      Region3Enhancement(T, rhoC, f),
      AndNot(found, Equal(rhoC, rho)),
      {}};
  if constexpr (E == Extent::Full) {
    part.mechanics = {Splat(1.0) / rho,
                      Region3SpeedOfSoundOf(T, tau, delta, f.phiDelta, f.phiDeltaDelta, f.phiTauTau,
                                            f.phiDeltaTau),
                      Region3ExpansionOf(T, tau, delta, f.phiDelta, f.phiDeltaDelta, f.phiDeltaTau),
                      Region3CompressibilityOf(T, rho, delta, f.phiDelta, f.phiDeltaDelta)};
  }
  if (AllLanes(found)) return part;
  const Lanes none = Splat(-1.0);
  LaneThermodynamics& thermo = part.thermo;
  thermo.cp = Select(found, thermo.cp, none);
  thermo.cv = Select(found, thermo.cv, none);
  thermo.density = Select(found, thermo.density, none);
  thermo.u = Select(found, thermo.u, none);
  thermo.h = Select(found, thermo.h, none);
  thermo.s = Select(found, thermo.s, none);
  part.enhancement.dT = Select(found, part.enhancement.dT, Splat(0.0));
  part.enhancement.dRho = Select(found, part.enhancement.dRho, Splat(0.0));
  if constexpr (E == Extent::Full) {
    LaneMechanics& m = part.mechanics;
    m.volume = Select(found, m.volume, none);
    m.speedOfSound = Select(found, m.speedOfSound, none);
    m.expansion = Select(found, m.expansion, none);
    m.compressibility = Select(found, m.compressibility, none);
  }
  return part;
}

// For region 3 the conductivity's variable comes from the density, not p.
VAPOMATIC_LANES_TARGET LaneEnhancementDerivatives OwnEnhancement3(Lanes T, Lanes rho) {
  const Lanes rhoC = ConductivityRegion3Density(TransportDelta(rho));
  return Region3Enhancement(T, rhoC, Region3PressureDerivatives(Region3Tau(T), Region3Delta(rhoC)));
}

struct LaneTransport {
  Lanes conductivity;
  Lanes viscosity;
};

// A lane without a density (or out of the transport range) goes through at
// the reference density and comes out as -1.
VAPOMATIC_LANES_TARGET LaneTransport TransportOf(Lanes T, Lanes p, Lanes rho,
                                                 const LaneEnhancementDerivatives& enhancement) {
  const LaneMask valid = And(InTransportRange(T, p), Greater(rho, Splat(0.0)));
  const Lanes tau = TransportTau(T);
  const Lanes delta = TransportDelta(Select(valid, rho, Splat(kReferenceDensity)));
  const LaneTransportRatios ratios = TransportRatios(tau, delta, enhancement);
  const Lanes none = Splat(-1.0);
  const Lanes conductivity = Select(Less(ratios.conductivity, Splat(0.0)), none,
                                    ratios.conductivity * Splat(kReferenceConductivity));
  return {Select(valid, conductivity, none),
          Select(valid, ratios.viscosity * Splat(kReferenceViscosity), none)};
}

// Per state of a batch: its inputs padded to whole groups, and what the
// passes leave for the next.
struct BatchValues {
  std::array<double, kRegionBatchSize> T;
  std::array<double, kRegionBatchSize> p;
  std::array<double, kRegionBatchSize> cp;
  std::array<double, kRegionBatchSize> cv;
  std::array<double, kRegionBatchSize> density;
  std::array<double, kRegionBatchSize> u;
  std::array<double, kRegionBatchSize> h;
  std::array<double, kRegionBatchSize> s;
  std::array<double, kRegionBatchSize> dT;
  std::array<double, kRegionBatchSize> dRho;
  std::array<double, kRegionBatchSize> volume;
  std::array<double, kRegionBatchSize> speedOfSound;
  std::array<double, kRegionBatchSize> expansion;
  std::array<double, kRegionBatchSize> compressibility;
  // The states whose conductivity needs sums of its own.
  std::array<std::size_t, kRegionBatchSize> own;
  std::size_t ownCount = 0;
};

constexpr std::size_t kGroups = kRegionBatchSize / kLanes;

template <Extent E, typename Sums, Sums (*SumsOf)(Lanes, Lanes),
          LaneRegionPart (*PartOf)(Lanes, Lanes, const Sums&)>
VAPOMATIC_LANES_TARGET void RegionPartsOf(std::size_t count, BatchValues& v) {
  std::array<Sums, kGroups> sums;
  for (std::size_t first = 0, g = 0; first < count; first += kLanes, ++g) {
    sums[g] = SumsOf(LoadLanes(&v.T[first]), LoadLanes(&v.p[first]));
  }
  for (std::size_t first = 0, g = 0; first < count; first += kLanes, ++g) {
    const LaneRegionPart part = PartOf(LoadLanes(&v.T[first]), LoadLanes(&v.p[first]), sums[g]);
    StoreLanes(&v.cp[first], part.thermo.cp);
    StoreLanes(&v.cv[first], part.thermo.cv);
    StoreLanes(&v.density[first], part.thermo.density);
    StoreLanes(&v.u[first], part.thermo.u);
    StoreLanes(&v.h[first], part.thermo.h);
    StoreLanes(&v.s[first], part.thermo.s);
    StoreLanes(&v.dT[first], part.enhancement.dT);
    StoreLanes(&v.dRho[first], part.enhancement.dRho);
    if constexpr (E == Extent::Full) {
      StoreLanes(&v.volume[first], part.mechanics.volume);
      StoreLanes(&v.speedOfSound[first], part.mechanics.speedOfSound);
      StoreLanes(&v.expansion[first], part.mechanics.expansion);
      StoreLanes(&v.compressibility[first], part.mechanics.compressibility);
    }
    const int own = MaskBits(part.ownSums);
    // Appended without a branch: which lanes need them is as good as random.
    for (std::size_t k = 0; k < kLanes && first + k < count; ++k) {
      v.own[v.ownCount] = first + k;
      v.ownCount += LaneSet(own, static_cast<int>(k)) ? 1 : 0;
    }
  }
}

template <Extent E>
VAPOMATIC_LANES_TARGET void RegionParts(Region region, std::size_t count, BatchValues& v) {
  switch (region) {
    case Region::One:
      return RegionPartsOf<E, Region1Sums, SumsOfRegion1, PartOfRegion1<E>>(count, v);
    case Region::Two:
      return RegionPartsOf<E, Region2Sums, SumsOfRegion2, PartOfRegion2<E>>(count, v);
    case Region::Three:
    case Region::None:
      break;
  }
  RegionPartsOf<E, Region3Sums, SumsOfRegion3, PartOfRegion3<E>>(count, v);
}

// The conductivity's own sums, four states at a time; a last group that is
// short repeats its first state.
VAPOMATIC_LANES_TARGET void OwnEnhancements(Region region, BatchValues& v) {
  for (std::size_t first = 0; first < v.ownCount; first += kLanes) {
    std::array<double, kLanes> T{};
    std::array<double, kLanes> variable{};  // p, or for region 3 the density
    const std::array<double, kRegionBatchSize>& from = region == Region::Three ? v.density : v.p;
    for (std::size_t k = 0; k < kLanes; ++k) {
      const std::size_t state = v.own[first + k < v.ownCount ? first + k : first];
      T[k] = v.T[state];
      variable[k] = from[state];
    }
    const Lanes t = LoadLanes(T);
    const Lanes x = LoadLanes(variable);
    const LaneEnhancementDerivatives e = region == Region::One   ? OwnEnhancement1(t, x)
                                         : region == Region::Two ? OwnEnhancement2(t, x)
                                                                 : OwnEnhancement3(t, x);
    const auto dT = StoreLanes(e.dT);
    const auto dRho = StoreLanes(e.dRho);
    for (std::size_t k = 0; k < kLanes && first + k < v.ownCount; ++k) {
      v.dT[v.own[first + k]] = dT[k];
      v.dRho[v.own[first + k]] = dRho[k];
    }
  }
}

// One state's result, as each extent hands it over.
void Write(const RegionBatch& batch, const BatchValues& v, std::size_t i, double conductivity,
           double viscosity, std::span<StateProperties> out) {
  out[batch.index[i]] = {v.cp[i],
                         v.cv[i],
                         v.density[i],
                         v.u[i],
                         v.h[i],
                         v.s[i],
                         batch.saturationPressure[i],
                         conductivity,
                         batch.saturationTemperature[i],
                         viscosity};
}

void Write(const RegionBatch& batch, const BatchValues& v, std::size_t i, double conductivity,
           double viscosity, std::span<FullParts> out) {
  out[batch.index[i]] = {{{v.cp[i], v.cv[i], v.density[i], v.u[i], v.h[i], v.s[i]},
                          {v.dT[i], v.dRho[i]},
                          {v.volume[i], v.speedOfSound[i], v.expansion[i], v.compressibility[i]}},
                         {conductivity, viscosity}};
}

// The transport properties, and each group's results written as soon as
// they are complete, so that the writes overlap the next group's work.
template <typename Result>
VAPOMATIC_LANES_TARGET void TransportAndResults(const RegionBatch& batch, BatchValues& v,
                                                std::span<Result> out) {
  for (std::size_t first = 0; first < batch.count; first += kLanes) {
    const LaneTransport t =
        TransportOf(LoadLanes(&v.T[first]), LoadLanes(&v.p[first]), LoadLanes(&v.density[first]),
                    {LoadLanes(&v.dT[first]), LoadLanes(&v.dRho[first])});
    const auto conductivity = StoreLanes(t.conductivity);
    const auto viscosity = StoreLanes(t.viscosity);
    for (std::size_t k = 0; k < kLanes && first + k < batch.count; ++k) {
      Write(batch, v, first + k, conductivity[k], viscosity[k], out);
    }
  }
}

template <Extent E, typename Result>
VAPOMATIC_LANES_TARGET void Evaluate(Region region, const RegionBatch& batch,
                                     std::span<Result> out) {
  const std::size_t count = batch.count;
  if (count == 0) return;
  BatchValues v;
  const std::size_t padded = (count + kLanes - 1) / kLanes * kLanes;
  for (std::size_t i = 0; i < padded; ++i) {
    v.T[i] = batch.T[i < count ? i : 0];
    v.p[i] = batch.p[i < count ? i : 0];
  }
  RegionParts<E>(region, count, v);
  OwnEnhancements(region, v);
  TransportAndResults(batch, v, out);
}

}  // namespace

namespace {

Region RegionOfLane(int one, int two, int three, int k) {
  if (LaneSet(one, k)) return Region::One;
  if (LaneSet(two, k)) return Region::Two;
  if (LaneSet(three, k)) return Region::Three;
  return Region::None;
}

// The whole groups of four first, each function in a pass of its own: the
// divisions and square roots of the saturation lines make long chains, and
// taken back to back for many groups, the chains of successive groups
// overlap.
VAPOMATIC_LANES_TARGET std::size_t TestWholeGroups(std::span<const double> T,
                                                   std::span<const double> p,
                                                   std::span<double> saturationPressures,
                                                   std::span<double> saturationTemperatures,
                                                   std::span<Region> regions) {
  const std::size_t whole = T.size() / kLanes * kLanes;
  for (std::size_t i = 0; i < whole; i += kLanes) {
    StoreLanes(&saturationPressures[i], LaneSaturationPressure(LoadLanes(&T[i])));
  }
  for (std::size_t i = 0; i < whole; i += kLanes) {
    StoreLanes(&saturationTemperatures[i], LaneSaturationTemperature(LoadLanes(&p[i])));
  }
  for (std::size_t i = 0; i < whole; i += kLanes) {
    const LaneRegions r =
        LaneRegionOf(LoadLanes(&T[i]), LoadLanes(&p[i]), LoadLanes(&saturationPressures[i]));
    const int one = MaskBits(r.one);
    const int two = MaskBits(r.two);
    const int three = MaskBits(r.three);
    for (int k = 0; k < kLaneCount; ++k) regions[i + k] = RegionOfLane(one, two, three, k);
  }
  return whole;
}

}  // namespace

VAPOMATIC_LANES_TARGET void TestRegions(std::span<const double> T, std::span<const double> p,
                                        std::span<double> saturationPressures,
                                        std::span<double> saturationTemperatures,
                                        std::span<Region> regions) noexcept {
  const std::size_t i = TestWholeGroups(T, p, saturationPressures, saturationTemperatures, regions);
  if (i == T.size()) return;
  // The last few states, with their first one in the lanes they lack.
  std::array<double, kLanes> lastT{};
  std::array<double, kLanes> lastP{};
  for (std::size_t k = 0; k < kLanes; ++k) {
    const std::size_t from = i + k < T.size() ? i + k : i;
    lastT[k] = T[from];
    lastP[k] = p[from];
  }
  const Lanes t = LoadLanes(lastT);
  const Lanes q = LoadLanes(lastP);
  const Lanes saturation = LaneSaturationPressure(t);
  const LaneRegions r = LaneRegionOf(t, q, saturation);
  const auto pressures = StoreLanes(saturation);
  const auto temperatures = StoreLanes(LaneSaturationTemperature(q));
  for (std::size_t k = 0; i + k < T.size(); ++k) {
    saturationPressures[i + k] = pressures[k];
    saturationTemperatures[i + k] = temperatures[k];
    regions[i + k] =
        RegionOfLane(MaskBits(r.one), MaskBits(r.two), MaskBits(r.three), static_cast<int>(k));
  }
}

VAPOMATIC_LANES_TARGET void EvaluateRegionBatch(Region region, const RegionBatch& batch,
                                                std::span<StateProperties> out) noexcept {
  Evaluate<Extent::TenOutputs>(region, batch, out);
}

VAPOMATIC_LANES_TARGET void EvaluateRegionBatch(Region region, const RegionBatch& batch,
                                                std::span<FullParts> out) noexcept {
  Evaluate<Extent::Full>(region, batch, out);
}

}  // namespace vapomatic::detail

#endif  // VAPOMATIC_HAVE_LANES
