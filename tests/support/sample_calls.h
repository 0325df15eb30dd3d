// Valid calls of the test exports with known results, for tests that drive the library as a
// host: one per engine test of the engine's list, each with an example frame of that test (from
// examples/frames/) in the configuration "KR5M", "P12", "01", which every test supports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine_tests/engine_tests.h"
#include "library_copy.h"

namespace qrv::test {

inline constexpr const char* kSampleCalibration = "01";
inline constexpr const char* kSampleVehicle = "P12";
inline constexpr const char* kSampleEcu = "KR5M";

struct SampleCall {
    const EngineTestDescription* test;
    std::size_t index;  // the test's place in the engine's list and in Exports::tests
    const char* exportName;
    std::vector<std::uint8_t> frame;  // exactly the test's frame size
    std::uint8_t code;                // what the library answers

    // The export of the call's test among exports.
    QrvTestFunction FunctionIn(const Exports& exports) const { return exports.tests[index]; }
};

// One call per test, in the order of the engine's list: of the test's example frames, the one of
// its lowest code (the first file of that code). A test without example frames throws, naming
// the step that it misses.
const std::vector<SampleCall>& SampleCalls();

// The log entries of one valid test call at INFO: the export's name, the frame, the size, the three
// texts and the return value.
inline constexpr std::size_t kEntriesOfValidCall = 7;
// The log entries that one call of every export writes at INFO or above: seven per test export, two
// for the version.
inline constexpr std::size_t kEntriesOfOneRound = kEngineTestCount * kEntriesOfValidCall + 2;

// The text of the frame entry for bytes: "Frame : 0x0a,0xff".
std::string FrameEntryText(const std::vector<std::uint8_t>& bytes);

// The entry texts of one valid call at level INFO or above, in order.
std::vector<std::string> TraceOfValidCall(const SampleCall& call);

}  // namespace qrv::test
