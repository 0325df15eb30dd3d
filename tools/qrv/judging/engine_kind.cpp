/*
 * Answers questions about a test by reading its description in the engine's table, where a
 * TestKind is simply an index. Names are turned back into kinds by searching the same table, so a
 * new test in the engine's list needs no change here.
 */
#include "judging/engine_kind.h"

#include <algorithm>

namespace qrv::tool {

// An index outside the table makes at() throw.
const EngineTestDescription& DescriptionOf(TestKind kind) {
    return *kEngineTestDescriptions.at(static_cast<std::size_t>(kind));
}

std::string_view CommandName(TestKind kind) {
    return DescriptionOf(kind).commandName;
}

std::string_view Title(TestKind kind) {
    return DescriptionOf(kind).title;
}

// data() adds no terminator, so the description's name must itself end in a null character.
const char* ExportName(TestKind kind) {
    return DescriptionOf(kind).exportFunction.name.data();
}

std::int32_t FrameSize(TestKind kind) {
    return DescriptionOf(kind).frameSize.value;
}

std::span<const std::string_view> Calibrations(TestKind kind) {
    return DescriptionOf(kind).calibrations;
}

std::optional<TestKind> ParseTestKind(std::string_view name) {
    for (const TestKind kind : kAllTestKinds) {
        if (CommandName(kind) == name) {
            return kind;
        }
    }
    return std::nullopt;
}

std::string TestNamesForMessages() {
    std::string names;
    for (std::size_t i = 0; i < kAllTestKinds.size(); ++i) {
        // The separator goes before each name: none before the first, " or " before the last, a
        // comma otherwise.
        names += (i == 0 ? "" : i + 1 == kAllTestKinds.size() ? " or " : ", ");
        names += CommandName(kAllTestKinds[i]);
    }
    return names;
}

// Pair and calibration are checked independently: calibrations belong to the test, not to a pair.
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
