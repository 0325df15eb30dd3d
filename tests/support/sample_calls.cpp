/*
 * Builds the input frames with their expected codes, and the log texts a valid call should leave.
 * SampleCalls pairs each frame with a member pointer into Exports, so a test can make the same
 * call on whichever loaded copy it holds. TraceOfValidCall derives the expected entries from the
 * same SampleCall, which keeps the frame sent and the frame expected in the log in step.
 */
#include "sample_calls.h"

#include <cstdio>

namespace qrv::test {

namespace {

void PutBigEndian32(std::vector<std::uint8_t>& frame, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        // The shifts are 24, 16, 8 and 0, so 1000 (0x3E8) is stored as 00 00 03 E8.
        frame[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

std::vector<std::uint8_t> CompressionFrame() {
    std::vector<std::uint8_t> frame(QRV_COMPRESSION_FRAME_SIZE, 0);
    // From 16 on the offsets go in steps of 8; the four bytes between, such as 20 to 23, stay
    // zero.
    for (const std::size_t offset : {0, 4, 8, 12, 16, 24, 32, 40}) {
        PutBigEndian32(frame, offset, 1000);
    }
    return frame;
}

std::vector<std::uint8_t> RunUpFrame() {
    std::vector<std::uint8_t> frame(QRV_RUN_UP_FRAME_SIZE, 0);
    frame[26] = 0xff;
    frame[27] = 0xff;
    return frame;
}

std::string Hex(unsigned value) {
    // The callers pass byte values, which need five characters with the terminating null.
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", value);
    return text;
}

}  // namespace

const std::vector<SampleCall>& SampleCalls() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<SampleCall> calls = {
        {"fnGetCodeForQRVCompTestII", &Exports::compression, CompressionFrame(),
         QRV_COMPRESSION_WITHIN_LIMITS},
        {"fnGetCodeForQRVHighPressureTest", &Exports::highPressure,
         std::vector<std::uint8_t>(QRV_HIGH_PRESSURE_FRAME_SIZE, 0), QRV_HIGH_PRESSURE_DOWN_BELOW},
        {"fnGetCodeForQRVRunUpTest", &Exports::runUp, RunUpFrame(), QRV_RUN_UP_CYLINDER_1_LARGEST},
    };
    return calls;
}

std::string FrameEntryText(const std::vector<std::uint8_t>& bytes) {
    std::string text = "Frame : ";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += (i == 0 ? "" : ",") + Hex(bytes[i]);
    }
    return text;
}

std::vector<std::string> TraceOfValidCall(const SampleCall& call) {
    // The order is part of the expectation: name, inputs, then the return value.
    return {call.exportName,
            FrameEntryText(call.frame),
            "SizeBuffer : " + std::to_string(call.frame.size()),
            std::string("RefCalibration : ") + kSampleCalibration,
            std::string("Vehicule : ") + kSampleVehicle,
            std::string("ECU : ") + kSampleEcu,
            "ReturnValue : " + Hex(call.code)};
}

}  // namespace qrv::test
