/*
 * Prints the supported configurations from the engine's list of pairs and each test's
 * calibrations, either as a padded table for reading or as bare lines for one test.
 */
#include "judging/configs.h"

#include <string>

#include "core/configurations.h"

namespace qrv::tool {

namespace {

// Text as wide as its column or wider still gets one blank, so neighbouring columns do not run
// together.
std::string Padded(std::string_view text, std::size_t width) {
    return std::string(text) + std::string(width > text.size() ? width - text.size() : 1, ' ');
}

std::string CalibrationList(TestKind kind) {
    std::string list;
    for (const std::string_view calibration : Calibrations(kind)) {
        list += (list.empty() ? "" : " ") + std::string(calibration);
    }
    return list;
}

// Padding also follows the last column; it is removed here.
void WriteTrimmed(std::string line, std::ostream& out) {
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << "\n";
}

}  // namespace

void WriteConfigurations(std::optional<TestKind> test, std::ostream& out) {
    if (test) {
        // Every pair is combined with every calibration of the test, the same combinations
        // IsSupported accepts. No header or total is written, so a script reads configurations
        // only.
        for (const EngineVehiclePair& pair : kSupportedPairs) {
            for (const std::string_view calibration : Calibrations(*test)) {
                out << pair.ecu << " " << pair.vehicle << " " << calibration << "\n";
            }
        }
        return;
    }
    std::string line = Padded("ECU", 7) + Padded("vehicle", 9);
    for (const TestKind kind : kAllTestKinds) {
        line += Padded(CommandName(kind), 14);
    }
    WriteTrimmed(line, out);
    for (const EngineVehiclePair& pair : kSupportedPairs) {
        line = Padded(pair.ecu, 7) + Padded(pair.vehicle, 9);
        for (const TestKind kind : kAllTestKinds) {
            line += Padded(CalibrationList(kind), 14);
        }
        WriteTrimmed(line, out);
    }
    out << kSupportedPairs.size()
        << " engine/vehicle pairs; codes are matched exactly (upper case, no blanks)\n";
}

}  // namespace qrv::tool
