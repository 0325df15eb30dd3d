// The list of the engine tests, in the order of the exports' ordinals. Whatever must cover every
// test (the tool's list of tests, the tests of the limit images, the benchmarks) takes its count
// and its types from here, so that a test added here and missing there stops the build.
#pragma once

#include <cstddef>

#include "engine_tests/compression.h"
#include "engine_tests/high_pressure.h"
#include "engine_tests/run_up.h"

namespace qrv {

template <typename... Tests>
struct EngineTestList {
    static constexpr std::size_t kCount = sizeof...(Tests);

    // The list's types as the arguments of another template (a list of test types, a tuple).
    template <template <typename...> class Into>
    using Apply = Into<Tests...>;
};

using EngineTests = EngineTestList<C_QRVCompTestII, C_QRVHighPressureTest, C_QRVRunUpTest>;

}  // namespace qrv
