// Heap allocations made in this process through the global operator new, counted by a
// replacement of it in the benchmark program.
#pragma once

#include <cstdint>

namespace qrv::bench {

std::uint64_t AllocationCount();

}  // namespace qrv::bench
