/*
 * Calls the test exports with their sample frames and then the version export, and returns at the
 * first result that differs, so a failure leaves the later exports uncalled.
 */
#include "export_round.h"

#include <cstdint>

#include "sample_calls.h"

namespace qrv::test {

std::string CallEveryExport(const Exports& exports) {
    int reserved = 0;
    for (const SampleCall& call : SampleCalls()) {
        const std::uint8_t code =
            call.FunctionIn(exports)(call.frame.data(), static_cast<std::int32_t>(call.frame.size()),
                                     &reserved, kSampleCalibration, kSampleVehicle, kSampleEcu);
        if (code != call.code) {
            return std::string(call.exportName) + " gave " + std::to_string(code);
        }
    }
    // Zeroed first, so the failure text prints an empty string if nothing was written.
    char version[16] = {};
    if (exports.version(version, sizeof version) != 1 || std::string(version) != QRV_VERSION_TEXT) {
        return std::string("fnGetVersion gave \"") + version + "\"";
    }
    return {};
}

}  // namespace qrv::test
