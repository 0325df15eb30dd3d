#include "test_kind.h"

#include <algorithm>

#include "qrv/qrv.h"

namespace qrv::tool {

namespace {

struct TestDescription {
    TestKind kind;
    std::string_view commandName;
    std::string_view title;
    const char* exportName;
    std::int32_t frameSize;
};

constexpr std::array<TestDescription, 3> kDescriptions = {{
    {TestKind::Compression, "comp", "compression", "fnGetCodeForQRVCompTestII", QRV_COMPRESSION_FRAME_SIZE},
    {TestKind::HighPressure, "hp", "high-pressure", "fnGetCodeForQRVHighPressureTest",
     QRV_HIGH_PRESSURE_FRAME_SIZE},
    {TestKind::RunUp, "runup", "run-up", "fnGetCodeForQRVRunUpTest", QRV_RUN_UP_FRAME_SIZE},
}};

// The index is right only while kAllTestKinds lists the kinds by value from zero, since the check
// above compares with that list.
const TestDescription& DescriptionOf(TestKind kind) {
    return kDescriptions[static_cast<std::size_t>(kind)];
}

}  // namespace

std::string_view CommandName(TestKind kind) {
    return DescriptionOf(kind).commandName;
}

std::string_view Title(TestKind kind) {
    return DescriptionOf(kind).title;
}

const char* ExportName(TestKind kind) {
    return DescriptionOf(kind).exportName;
}

std::int32_t FrameSize(TestKind kind) {
    return DescriptionOf(kind).frameSize;
}

ConstSpan<std::string_view> Calibrations(TestKind kind) {
    if (kind == TestKind::HighPressure) {
        return kCalibrationsOneToThree;
    }
    return kCalibrationsOneToFour;
}

// The match is exact, case included: "hp" is found, "HP" gives nullopt.
std::optional<TestKind> ParseTestKind(std::string_view name) {
    for (const TestDescription& description : kDescriptions) {
        if (description.commandName == name) {
            return description.kind;
        }
    }
    return std::nullopt;
}

// A fixed text, not built from the table: a new command name must be added here as well.
std::string_view TestNamesForMessages() {
    return "comp, hp or runup";
}

bool IsSupported(TestKind kind, const Configuration& configuration) {
    const auto pairListed =
        std::any_of(kSupportedPairs.begin(), kSupportedPairs.end(), [&](const auto& pair) {
            return pair.ecu == configuration.ecu && pair.vehicle == configuration.vehicle;
        });
    const ConstSpan<std::string_view> calibrations = Calibrations(kind);
    const auto calibrationListed =
        std::find(calibrations.begin(), calibrations.end(), configuration.calibration) != calibrations.end();
    return pairListed && calibrationListed;
}

}  // namespace qrv::tool
