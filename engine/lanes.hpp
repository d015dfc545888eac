// Which lanes this CPU runs: the batch kernels (state/region_batch.hpp) are
// compiled for AVX2 and for AVX-512 in units of their own, and run only
// where these say the CPU has the set.
#pragma once

namespace vapomatic::detail {

// Whether this CPU (and its operating system) runs AVX2 code.
bool LanesSupported() noexcept;

// Whether it runs AVX-512F and AVX-512DQ code.
bool WideLanesSupported() noexcept;

}  // namespace vapomatic::detail
