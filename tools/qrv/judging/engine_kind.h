// The engine tests as the tool names them on its command line, with what the tool needs to
// know of each: the export that judges it, its frame size and its calibration references. Every
// fact comes from the test's own description in the engine (src/engine_tests).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine_tests/engine_tests.h"

namespace qrv::tool {

// A test by its place in the engine's list of tests. It names no test of its own: whatever the
// tool knows of a test, it reads in the test's description.
enum class TestKind : std::size_t {};

inline constexpr std::size_t kTestKindCount = kEngineTestCount;

// Every test, in the order of the engine's list of tests.
inline constexpr std::array<TestKind, kTestKindCount> kAllTestKinds = [] {
    std::array<TestKind, kTestKindCount> kinds{};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        kinds[i] = static_cast<TestKind>(i);
    }
    return kinds;
}();

// What the caller passes besides the frame: engine type, vehicle code, calibration reference.
struct Configuration {
    std::string ecu;
    std::string vehicle;
    std::string calibration;
};

// The engine's description of the test.
const EngineTestDescription& DescriptionOf(TestKind kind);

// "comp", "hp", "runup": the name on the command line and in batch files.
std::string_view CommandName(TestKind kind);
// "compression", "high-pressure", "run-up": the name in messages.
std::string_view Title(TestKind kind);
// The library's export that judges frames of this test.
const char* ExportName(TestKind kind);
std::int32_t FrameSize(TestKind kind);
std::span<const std::string_view> Calibrations(TestKind kind);

// The test of a command-line name; none for anything else.
std::optional<TestKind> ParseTestKind(std::string_view name);
// "comp, hp or runup", for messages that list what is expected.
std::string TestNamesForMessages();

// Whether the library has limits for this configuration of the test. The codes are compared
// exactly, as the library compares them.
bool IsSupported(TestKind kind, const Configuration& configuration);

}  // namespace qrv::tool
