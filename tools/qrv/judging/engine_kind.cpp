#include "judging/engine_kind.h"

#include <algorithm>

#include "api/export_texts.h"

namespace qrv::tool {

namespace {

struct TestDescription {
    TestKind kind;
    std::string_view commandName;
    std::string_view title;
    const char* exportName;
    std::int32_t frameSize;
    std::span<const std::string_view> calibrations;
};

// In the order of kAllTestKinds; the frame sizes and calibrations are the engine tests' own.
constexpr std::array<TestDescription, kTestKindCount> kDescriptions = {{
    {TestKind::Compression, "comp", "compression", kCompressionExportTexts.name, C_QRVCompTestII::kFrameSize,
     C_QRVCompTestII::kCalibrations},
    {TestKind::HighPressure, "hp", "high-pressure", kHighPressureExportTexts.name,
     C_QRVHighPressureTest::kFrameSize, C_QRVHighPressureTest::kCalibrations},
    {TestKind::RunUp, "runup", "run-up", kRunUpExportTexts.name, C_QRVRunUpTest::kFrameSize,
     C_QRVRunUpTest::kCalibrations},
}};

constexpr bool DescribedInOrder() {
    for (std::size_t i = 0; i < kDescriptions.size(); ++i) {
        if (kDescriptions[i].kind != kAllTestKinds[i]) {
            return false;
        }
    }
    return true;
}
static_assert(DescribedInOrder(), "one description per test, in the order of kAllTestKinds");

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

std::span<const std::string_view> Calibrations(TestKind kind) {
    return DescriptionOf(kind).calibrations;
}

std::optional<TestKind> ParseTestKind(std::string_view name) {
    for (const TestDescription& description : kDescriptions) {
        if (description.commandName == name) {
            return description.kind;
        }
    }
    return std::nullopt;
}

std::string_view TestNamesForMessages() {
    return "comp, hp or runup";
}

bool IsSupported(TestKind kind, const Configuration& configuration) {
    const auto pairListed =
        std::any_of(kSupportedPairs.begin(), kSupportedPairs.end(), [&](const auto& pair) {
            return pair.ecu == configuration.ecu && pair.vehicle == configuration.vehicle;
        });
    const std::span<const std::string_view> calibrations = Calibrations(kind);
    const auto calibrationListed =
        std::find(calibrations.begin(), calibrations.end(), configuration.calibration) != calibrations.end();
    return pairListed && calibrationListed;
}

}  // namespace qrv::tool
