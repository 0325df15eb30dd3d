/*
 * Picks one known-good call per engine test from the example frames and predicts the log entries
 * it causes. SampleCalls builds its list on first use and returns the same one afterwards;
 * TraceOfValidCall turns an element of it into the expected texts.
 */
#include "sample_calls.h"

#include <cstdio>
#include <stdexcept>

#include "example_frames.h"

namespace qrv::test {

namespace {

std::string Hex(unsigned value) {
    char text[8];
    // Pads to two digits, so 10 becomes "0x0a".
    std::snprintf(text, sizeof text, "0x%02x", value);
    return text;
}

}  // namespace

const std::vector<SampleCall>& SampleCalls() {
    static const std::vector<SampleCall> calls = [] {
        std::vector<SampleCall> made;
        for (std::size_t index = 0; index < kEngineTestCount; ++index) {
            const EngineTestDescription& test = *kEngineTestDescriptions[index];
            const ExampleFrame* lowest = nullptr;
            for (const ExampleFrame& frame : ExampleFrames()) {
                // Refused frames (-1) are passed over, and the strict comparison keeps the first
                // of equal codes: 2, 0, 0 picks the second frame.
                if (frame.test == test.commandName && frame.code >= 0 &&
                    (lowest == nullptr || frame.code < lowest->code)) {
                    lowest = &frame;
                }
            }
            if (lowest == nullptr) {
                // A throw leaves the static list unmade, so the next call builds it again.
                throw std::runtime_error("examples/frames/ has no frame of the " + std::string(test.title) +
                                         " test: add its example frames (docs/adding-a-test.md)");
            }
            made.push_back({&test, index, test.exportFunction.name.data(), lowest->bytes,
                            static_cast<std::uint8_t>(lowest->code)});
        }
        return made;
    }();
    return calls;
}

std::string FrameEntryText(const std::vector<std::uint8_t>& bytes) {
    std::string text = "Frame : ";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += (i == 0 ? "" : ",") + Hex(bytes[i]);
    }
    return text;
}

// The order matters, and the number of texts must match kEntriesOfValidCall.
std::vector<std::string> TraceOfValidCall(const SampleCall& call) {
    return {call.exportName,
            FrameEntryText(call.frame),
            "SizeBuffer : " + std::to_string(call.frame.size()),
            std::string("RefCalibration : ") + kSampleCalibration,
            std::string("Vehicule : ") + kSampleVehicle,
            std::string("ECU : ") + kSampleEcu,
            "ReturnValue : " + Hex(call.code)};
}

}  // namespace qrv::test
