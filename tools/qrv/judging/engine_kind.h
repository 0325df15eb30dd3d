// The engine tests as the tool names them on its command line, with what the tool needs to
// know of each: the export that judges it, its frame size and its calibration references.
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

enum class TestKind { Compression, HighPressure, RunUp };

// Every test, in the order of the engine's list of tests.
inline constexpr std::array kAllTestKinds = {TestKind::Compression, TestKind::HighPressure, TestKind::RunUp};
inline constexpr std::size_t kTestKindCount = kAllTestKinds.size();
static_assert(kTestKindCount == EngineTests::kCount, "the tool knows every engine test");

// What the caller passes besides the frame: engine type, vehicle code, calibration reference.
struct Configuration {
    std::string ecu;
    std::string vehicle;
    std::string calibration;
};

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
std::string_view TestNamesForMessages();

// Whether the library has limits for this configuration of the test. The codes are compared
// exactly, as the library compares them.
bool IsSupported(TestKind kind, const Configuration& configuration);

}  // namespace qrv::tool
