// The batch kernel: EvaluateState, and the parts of the full state, for a
// batch of states of one region on lanes. It is written once, over the lane
// type of engine/lane_type.hpp, and included by one unit per instruction set
// (region_batch_avx2.cpp, region_batch_avx512.cpp), each compiled for its
// own set; nothing else includes it. The unit names its lane width
// (VAPOMATIC_LANE_WIDTH, left undefined where the set cannot be had) and the
// function that hands out its kernel (VAPOMATIC_KERNEL_GETTER). Every relation it evaluates is the
// template that the single state evaluates on a double (region_parts.hpp,
// and the engine and transport headers it includes), so every lane's values
// are those of the single state, bit for bit: the same derivative sums,
// shared the same way, the same relations, the same tests taken lane by lane.
//
// A batch goes through in passes, each over its groups of lanes: the
// region's sums, then the properties formed from them and the conductivity's
// derivatives where they can share those sums; then the conductivity's sums
// of its own for the states that need them, gathered a group at a time from
// the whole batch; then the transport properties.
#pragma once

#if defined(VAPOMATIC_LANE_WIDTH)

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <type_traits>

#include "engine/lane_type.hpp"
#include "engine/properties.hpp"
#include "engine/region3_density.hpp"
#include "engine/saturation.hpp"
#include "state/region_batch.hpp"
#include "state/region_parts.hpp"
#include "transport/transport.hpp"

// The kernel's definitions belong to the one unit that includes it (each
// instruction set's own), in an anonymous namespace: no other unit can see,
// share or merge them, which is what keeps its instructions from a baseline
// caller.
// NOLINTBEGIN(misc-definitions-in-headers)
namespace vapomatic::detail {
namespace {

constexpr std::size_t kLanes = kLaneCount;

// A group's region part, and the lanes whose conductivity's reduced variable
// rounds apart from the properties' own, so that its derivatives need sums
// of their own (InRegion1's `piC == pi ? g : ...`).
struct LaneRegionPart {
  RegionPartOf<Lanes> part;
  LaneMask ownSums;
};

// Per state of a batch: its inputs padded to whole groups, and what the
// passes leave for the next.
struct BatchValues {
  // The batch's own, padded (kRegionBatchPadding).
  const double* T;
  const double* p;
  // SaturationPressure(T), from the region test: region 3's density takes
  // its branch from it.
  const double* saturationPressure;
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
  // The states whose conductivity needs sums of its own (and room for a
  // group's worth past them).
  std::array<std::size_t, kRegionBatchSize + kLanes> own;
  std::size_t ownCount = 0;
};

// For each mask of lanes, the lanes set in it, in order.
struct SetLanes {
  std::array<std::uint8_t, kLanes> lane;
  std::size_t count;
};

constexpr std::array<SetLanes, std::size_t{1} << kLanes> kSetLanes = [] {
  std::array<SetLanes, std::size_t{1} << kLanes> table{};
  for (std::size_t mask = 0; mask < table.size(); ++mask) {
    for (std::size_t k = 0; k < kLanes; ++k) {
      if ((mask >> k) & 1U) table[mask].lane[table[mask].count++] = static_cast<std::uint8_t>(k);
    }
  }
  return table;
}();

static_assert(kRegionBatchPadding % (2 * kLanes) == 0);
constexpr std::size_t kGroups = kRegionBatchSize / kLanes;

// Each region in two steps: its sums, then what the state makes of them.
struct Region1Sums {
  Lanes tau;
  Lanes pi;
  Region1DerivativesOf<Lanes> g;
};

Region1Sums SumsOfRegion1(const BatchValues& v, std::size_t first) {
  const Lanes tau = Region1Tau(LoadLanes(&v.T[first]));
  const Lanes pi = Region1Pi(LoadLanes(&v.p[first]));
  return {tau, pi, Region1AllDerivativesOf(tau, pi)};
}

// The conductivity's pi needs sums of its own only where its distance from
// 7.1 rounds apart from the properties' own: elsewhere its sums are theirs,
// bit for bit, as are the two derivatives made of them.
template <Extent E>
LaneRegionPart PartOfRegion1(Lanes T, Lanes p, const Region1Sums& s) {
  const Lanes piC = ConductivityRegion1Pi(p);
  return {Region1Part<E>(T, p, s.tau, s.pi, s.g, Region1Enhancement(T, s.g)),
          Region1PiDistance(piC) != Region1PiDistance(s.pi)};
}

Enhancement<Lanes> OwnEnhancement1(Lanes T, Lanes p) {
  return Region1Enhancement(T,
                            Region1PressureDerivativesOf(Region1Tau(T), ConductivityRegion1Pi(p)));
}

struct Region2Sums {
  Lanes tau;
  Lanes pi;
  Region2DerivativesOf<Lanes> g;
};

Region2Sums SumsOfRegion2(const BatchValues& v, std::size_t first) {
  const Lanes p = LoadLanes(&v.p[first]);
  const Lanes tau = Region2Tau(LoadLanes(&v.T[first]));
  const Lanes pi = Region2Pi(p);
  return {tau, pi, Region2AllDerivativesOf(tau, pi, Region2LogPi(p, pi))};
}

template <Extent E>
LaneRegionPart PartOfRegion2(Lanes T, Lanes p, const Region2Sums& s) {
  const Lanes piC = ConductivityRegion2Pi(p);
  return {Region2Part<E>(T, p, s.tau, s.pi, s.g, Region2Enhancement(T, piC, s.g)), piC != s.pi};
}

Enhancement<Lanes> OwnEnhancement2(Lanes T, Lanes p) {
  const Lanes piC = ConductivityRegion2Pi(p);
  return Region2Enhancement(T, piC, Region2PressureDerivativesOf(Region2Tau(T), piC));
}

// SolveRegion3Density(T, p).density for every state of the batch. The plain
// iteration runs on two groups of lanes at once where the batch has them
// (LanePair), so that the steps of one group fill the time that the other's
// wait on their sums; a lane whose result is off its branch (the OnBranch
// test of region3_density.cpp) goes on from there on its own, to the
// safeguarded search, exactly as the single state does.
// The pressure relation at two groups of lanes, each group's sums taken as
// Lanes take them (Region3PlainNewton finds it for LanePair by its
// argument's namespace, before the template).
Region3PressurePoint<LanePair> Region3PressureAt(LanePair tau, LanePair T, LanePair pressurePa,
                                                 LanePair rho) {
  const Region3PressurePoint<Lanes> a =
      detail::Region3PressureAt<Lanes>(tau.a, T.a, pressurePa.a, rho.a);
  const Region3PressurePoint<Lanes> b =
      detail::Region3PressureAt<Lanes>(tau.b, T.b, pressurePa.b, rho.b);
  return {{a.excess, b.excess}, {a.slope, b.slope}};
}

template <typename V>
V LoadGroups(const double* from) {
  if constexpr (std::is_same_v<V, Lanes>) {
    return LoadLanes(from);
  } else {
    return V(LoadLanes(from), LoadLanes(from + kLanes));
  }
}

template <typename V>
[[gnu::flatten]] Region3NewtonEnd<V> Region3PlainNewtonAt(const BatchValues& v, std::size_t first) {
  const V T = LoadGroups<V>(&v.T[first]);
  const V p = LoadGroups<V>(&v.p[first]);
  const V saturation = LoadGroups<V>(&v.saturationPressure[first]);
  const auto belowSaturation = And(p < saturation, T < V(kCriticalTemperature));
  const V tau = V(kCriticalTemperature) / T;
  const V pressurePa = V(kPascalPerBar) * p;
  const V start = Select(belowSaturation, V(kRegion3VapourStart), V(kRegion3LiquidStart));
  return Region3PlainNewton(tau, T, pressurePa, start);
}

void KeepRegion3Density(std::size_t first, Lanes density, Lanes slope, BatchValues& v) {
  const Lanes T = LoadLanes(&v.T[first]);
  const Lanes p = LoadLanes(&v.p[first]);
  const LaneMask subcritical = T < kCriticalTemperature;
  const LaneMask belowSaturation = And(p < LoadLanes(&v.saturationPressure[first]), subcritical);
  const LaneMask rising = And(density > 0.0, slope > 0.0);
  const LaneMask side = Or(And(belowSaturation, density < kCriticalDensity),
                           AndNot(density > kCriticalDensity, belowSaturation));
  const LaneMask onBranch = AndNot(rising, AndNot(subcritical, side));
  StoreLanes(&v.density[first], density);
  if (All(onBranch)) return;
  const int kept = Bits(onBranch);
  const LaneValues densities = ValuesOf(density);
  const LaneValues slopes = ValuesOf(slope);
  for (std::size_t k = 0; k < kLanes; ++k) {
    const int lane = static_cast<int>(k);
    if (!LaneSet(kept, lane)) {
      v.density[first + k] = Region3DensityAfterPlainNewton(v.T[first + k], v.p[first + k],
                                                            densities[lane], slopes[lane]);
    }
  }
}

void Region3Densities(std::size_t count, BatchValues& v) {
  std::size_t first = 0;
  for (; first + kLanes < count; first += 2 * kLanes) {
    const Region3NewtonEnd<LanePair> end = Region3PlainNewtonAt<LanePair>(v, first);
    KeepRegion3Density(first, end.density.a, end.slope.a, v);
    KeepRegion3Density(first + kLanes, end.density.b, end.slope.b, v);
  }
  if (first < count) {
    const Region3NewtonEnd<Lanes> end = Region3PlainNewtonAt<Lanes>(v, first);
    KeepRegion3Density(first, end.density, end.slope, v);
  }
}

// A lane whose density cannot be found is a state of no region (kNoRegion
// of region_parts.hpp). It goes through the sums at the critical density, so
// that the logarithm sees a density, and its results are replaced.
struct Region3Sums {
  LaneMask found;
  Lanes rho;
  Lanes tau;
  Lanes delta;
  Region3DerivativesOf<Lanes> f;
};

Region3Sums SumsOfRegion3(const BatchValues& v, std::size_t first) {
  const Lanes solved = LoadLanes(&v.density[first]);
  const LaneMask found = solved > 0.0;
  const Lanes rho = Select(found, solved, kCriticalDensity);
  const Lanes tau = Region3Tau(LoadLanes(&v.T[first]));
  const Lanes delta = Region3Delta(rho);
  return {found, rho, tau, delta, Region3AllDerivativesOf(tau, delta)};
}

template <Extent E>
LaneRegionPart PartOfRegion3(Lanes T, Lanes /*p*/, const Region3Sums& s) {
  const LaneMask found = s.found;
  const Lanes rhoC = ConductivityRegion3Density(TransportDelta(s.rho));
  // As in region 1, the sums depend on the density through delta alone.
  LaneRegionPart result{
      Region3Part<E>(T, s.rho, s.tau, s.delta, s.f, Region3Enhancement(T, rhoC, s.f)),
      AndNot(found, Region3Delta(rhoC) == s.delta)};
  if (All(found)) return result;
  const Lanes none = -1.0;
  ThermodynamicsOf<Lanes>& thermo = result.part.thermo;
  for (Lanes* x : {&thermo.cp, &thermo.cv, &thermo.density, &thermo.u, &thermo.h, &thermo.s}) {
    *x = Select(found, *x, none);
  }
  Enhancement<Lanes>& enhancement = result.part.enhancement;
  enhancement.dT = Select(found, enhancement.dT, 0.0);
  enhancement.dRho = Select(found, enhancement.dRho, 0.0);
  if constexpr (E == Extent::Full) {
    MechanicsOf<Lanes>& m = result.part.mechanics;
    for (Lanes* x : {&m.volume, &m.speedOfSound, &m.expansion, &m.compressibility}) {
      *x = Select(found, *x, none);
    }
  }
  return result;
}

// For region 3 the conductivity's variable comes from the density, not p.
Enhancement<Lanes> OwnEnhancement3(Lanes T, Lanes rho) {
  const Lanes rhoC = ConductivityRegion3Density(TransportDelta(rho));
  return Region3Enhancement(T, rhoC,
                            Region3PressureDerivativesOf(Region3Tau(T), Region3Delta(rhoC)));
}

template <Extent E, typename Sums, Sums (*SumsOf)(const BatchValues&, std::size_t),
          LaneRegionPart (*PartOf)(Lanes, Lanes, const Sums&)>
void RegionPartsOf(std::size_t count, BatchValues& v) {
  std::array<Sums, kGroups> sums;
  for (std::size_t first = 0, g = 0; first < count; first += kLanes, ++g) {
    // Made in their place, not returned and copied.
    ::new (&sums[g]) Sums(SumsOf(v, first));
  }
  for (std::size_t first = 0, g = 0; first < count; first += kLanes, ++g) {
    const LaneRegionPart result = PartOf(LoadLanes(&v.T[first]), LoadLanes(&v.p[first]), sums[g]);
    const RegionPartOf<Lanes>& part = result.part;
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
    // Appended without a branch (which lanes need them is as good as
    // random), a whole group's worth each time.
    const int inBatch = first + kLanes <= count ? kAllLanes : (1 << (count - first)) - 1;
    const SetLanes& own = kSetLanes[static_cast<std::size_t>(Bits(result.ownSums) & inBatch)];
    for (std::size_t k = 0; k < kLanes; ++k) v.own[v.ownCount + k] = first + own.lane[k];
    v.ownCount += own.count;
  }
}

template <Extent E>
void RegionParts(Region region, std::size_t count, BatchValues& v) {
  switch (region) {
    case Region::One:
      return RegionPartsOf<E, Region1Sums, SumsOfRegion1, PartOfRegion1<E>>(count, v);
    case Region::Two:
      return RegionPartsOf<E, Region2Sums, SumsOfRegion2, PartOfRegion2<E>>(count, v);
    case Region::Three:
    case Region::None:
      break;
  }
  Region3Densities(count, v);
  RegionPartsOf<E, Region3Sums, SumsOfRegion3, PartOfRegion3<E>>(count, v);
}

// The conductivity's own sums, a group at a time; a last group that is
// short repeats its first state.
void OwnEnhancements(Region region, BatchValues& v) {
  for (std::size_t first = 0; first < v.ownCount; first += kLanes) {
    LaneValues T;
    LaneValues variable;  // p, or for region 3 the density
    const double* from = region == Region::Three ? v.density.data() : v.p;
    for (std::size_t k = 0; k < kLanes; ++k) {
      const std::size_t state = v.own[first + k < v.ownCount ? first + k : first];
      T[static_cast<int>(k)] = v.T[state];
      variable[static_cast<int>(k)] = from[state];
    }
    const Lanes t = LanesOf(T);
    const Lanes x = LanesOf(variable);
    const Enhancement<Lanes> e = region == Region::One   ? OwnEnhancement1(t, x)
                                 : region == Region::Two ? OwnEnhancement2(t, x)
                                                         : OwnEnhancement3(t, x);
    const LaneValues dT = ValuesOf(e.dT);
    const LaneValues dRho = ValuesOf(e.dRho);
    for (std::size_t k = 0; k < kLanes && first + k < v.ownCount; ++k) {
      v.dT[v.own[first + k]] = dT[static_cast<int>(k)];
      v.dRho[v.own[first + k]] = dRho[static_cast<int>(k)];
    }
  }
}

// The ten outputs of a group's states, from the columns of the passes to
// each state's fields side by side (StoreAsRows); the lanes past the batch's
// states go to a scratch row.
static_assert(std::is_standard_layout_v<StateProperties> &&
              sizeof(StateProperties) == 10 * sizeof(double));

void WriteGroup(const RegionBatch& batch, const BatchValues& v, std::size_t first,
                const TransportOfState<Lanes>& t, std::span<StateProperties> out) {
  const Lanes columns[10] = {LoadLanes(&v.cp[first]),
                             LoadLanes(&v.cv[first]),
                             LoadLanes(&v.density[first]),
                             LoadLanes(&v.u[first]),
                             LoadLanes(&v.h[first]),
                             LoadLanes(&v.s[first]),
                             LoadLanes(&batch.saturationPressure[first]),
                             t.conductivity,
                             LoadLanes(&batch.saturationTemperature[first]),
                             t.viscosity};
  double scratch[10];
  double* rows[kLaneCount];
  for (std::size_t k = 0; k < kLanes; ++k) {
    rows[k] = first + k < batch.count
                  ? reinterpret_cast<double*>(&out[batch.index[first + k]])  // NOLINT
                  : scratch;
  }
  StoreAsRows(columns, rows);
}

// The full state's parts, state by state.
void WriteGroup(const RegionBatch& batch, const BatchValues& v, std::size_t first,
                const TransportOfState<Lanes>& t, std::span<FullParts> out) {
  const LaneValues conductivity = ValuesOf(t.conductivity);
  const LaneValues viscosity = ValuesOf(t.viscosity);
  for (std::size_t k = 0; k < kLanes && first + k < batch.count; ++k) {
    const std::size_t i = first + k;
    out[batch.index[i]] = {{{v.cp[i], v.cv[i], v.density[i], v.u[i], v.h[i], v.s[i]},
                            {v.dT[i], v.dRho[i]},
                            {v.volume[i], v.speedOfSound[i], v.expansion[i], v.compressibility[i]}},
                           {conductivity[static_cast<int>(k)], viscosity[static_cast<int>(k)]}};
  }
}

// The transport properties, and each group's results written as soon as
// they are complete, so that the writes overlap the next group's work.
template <typename Result>
void TransportAndResults(const RegionBatch& batch, BatchValues& v, std::span<Result> out) {
  for (std::size_t first = 0; first < batch.count; first += kLanes) {
    const TransportOfState<Lanes> t =
        TransportAt(LoadLanes(&v.T[first]), LoadLanes(&v.p[first]), LoadLanes(&v.density[first]),
                    Enhancement<Lanes>{LoadLanes(&v.dT[first]), LoadLanes(&v.dRho[first])});
    WriteGroup(batch, v, first, t, out);
  }
}

template <Extent E, typename Result>
void Evaluate(Region region, const RegionBatch& batch, std::span<Result> out) {
  const std::size_t count = batch.count;
  if (count == 0) return;
  BatchValues v;
  v.T = batch.T.data();
  v.p = batch.p.data();
  v.saturationPressure = batch.saturationPressure.data();
  RegionParts<E>(region, count, v);
  OwnEnhancements(region, v);
  TransportAndResults(batch, v, out);
}

Region RegionOfLane(const RegionMasks<LaneMask>& r, int k) {
  if (LaneSet(Bits(r.one), k)) return Region::One;
  if (LaneSet(Bits(r.two), k)) return Region::Two;
  if (LaneSet(Bits(r.three), k)) return Region::Three;
  return Region::None;
}

// The regions that a group's lanes hold, bit r for Region r.
unsigned RegionsFound(const RegionMasks<LaneMask>& r) {
  const LaneMask placed = Or(r.one, Or(r.two, r.three));
  return (Any(r.one) ? 1U : 0U) | (Any(r.two) ? 2U : 0U) | (Any(r.three) ? 4U : 0U) |
         (All(placed) ? 0U : 8U);
}

// The whole groups first, each function in a pass of its own: the divisions
// and square roots of the saturation lines make long chains, and taken back
// to back for many groups, the chains of successive groups overlap.
std::size_t TestWholeGroups(std::span<const double> T, std::span<const double> p,
                            std::span<double> saturationPressures,
                            std::span<double> saturationTemperatures, std::span<Region> regions,
                            unsigned& found) {
  const std::size_t whole = T.size() / kLanes * kLanes;
  for (std::size_t i = 0; i < whole; i += kLanes) {
    StoreLanes(&saturationPressures[i], SaturationPressureOf(LoadLanes(&T[i])));
  }
  for (std::size_t i = 0; i < whole; i += kLanes) {
    StoreLanes(&saturationTemperatures[i], SaturationTemperatureOf(LoadLanes(&p[i])));
  }
  for (std::size_t i = 0; i < whole; i += kLanes) {
    const auto r =
        RegionMasksOf(LoadLanes(&T[i]), LoadLanes(&p[i]), LoadLanes(&saturationPressures[i]));
    // A group of one region, the common case of a run of states, without a
    // test per lane.
    const auto wholeGroup = [&](Region region) {
      std::fill_n(&regions[i], kLanes, region);
      found |= 1U << static_cast<unsigned>(region);
    };
    if (All(r.one)) {
      wholeGroup(Region::One);
      continue;
    }
    if (All(r.two)) {
      wholeGroup(Region::Two);
      continue;
    }
    if (All(r.three)) {
      wholeGroup(Region::Three);
      continue;
    }
    for (int k = 0; k < kLaneCount; ++k) regions[i + k] = RegionOfLane(r, k);
    found |= RegionsFound(r);
  }
  return whole;
}

unsigned TestRegions(std::span<const double> T, std::span<const double> p,
                     std::span<double> saturationPressures,
                     std::span<double> saturationTemperatures, std::span<Region> regions) noexcept {
  unsigned found = 0;
  const std::size_t i =
      TestWholeGroups(T, p, saturationPressures, saturationTemperatures, regions, found);
  if (i == T.size()) return found;
  // The last few states, with their first one in the lanes they lack.
  LaneValues lastT;
  LaneValues lastP;
  for (std::size_t k = 0; k < kLanes; ++k) {
    const std::size_t from = i + k < T.size() ? i + k : i;
    lastT[static_cast<int>(k)] = T[from];
    lastP[static_cast<int>(k)] = p[from];
  }
  const Lanes t = LanesOf(lastT);
  const Lanes q = LanesOf(lastP);
  const Lanes saturation = SaturationPressureOf(t);
  const auto r = RegionMasksOf(t, q, saturation);
  const LaneValues pressures = ValuesOf(saturation);
  const LaneValues temperatures = ValuesOf(SaturationTemperatureOf(q));
  for (std::size_t k = 0; i + k < T.size(); ++k) {
    saturationPressures[i + k] = pressures[static_cast<int>(k)];
    saturationTemperatures[i + k] = temperatures[static_cast<int>(k)];
    regions[i + k] = RegionOfLane(r, static_cast<int>(k));
  }
  // The lanes past the states repeat the first, which adds no region.
  return found | RegionsFound(r);
}

void EvaluateTen(Region region, const RegionBatch& batch, std::span<StateProperties> out) noexcept {
  Evaluate<Extent::TenOutputs>(region, batch, out);
}

void EvaluateFull(Region region, const RegionBatch& batch, std::span<FullParts> out) noexcept {
  Evaluate<Extent::Full>(region, batch, out);
}

constexpr LaneKernel kKernel{TestRegions, EvaluateTen, EvaluateFull};

}  // namespace

const LaneKernel* VAPOMATIC_KERNEL_GETTER() noexcept { return &kKernel; }

}  // namespace vapomatic::detail
// NOLINTEND(misc-definitions-in-headers)

#else  // a unit for an instruction set that this compiler or CPU family lacks

#include "state/region_batch.hpp"

namespace vapomatic::detail {

const LaneKernel* VAPOMATIC_KERNEL_GETTER() noexcept {  // NOLINT(misc-definitions-in-headers)
  return nullptr;
}

}  // namespace vapomatic::detail

#endif
