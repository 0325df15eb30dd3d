/*
 * Builds calls of the library's three test functions as plain values and makes them through its
 * exported function pointers. WriterCalls takes the tests in turn, lets WriterFrame fill a frame
 * from the writer and the index, and has ValidCall join it with the texts. MakeCall turns such a
 * value into raw pointers that point into the FieldCall itself, so the call must outlive the
 * function it is passed to. HexOf gives a frame's bytes as text for comparison.
 */
#include "field_calls.h"

#include <cstdio>

namespace qrv::test {

namespace {

// Writes the lowest bytes of value, most significant first: 1000 in 4 bytes is shifted by 24, 16,
// 8 and 0 and gives 00 00 03 e8. Higher bits are dropped when bytes is too small, and the caller
// must keep offset + bytes inside the frame.
void PutBigEndian(std::vector<std::uint8_t>& frame, std::size_t offset, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        frame[offset + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
    }
}

const char* Pointer(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

// A frame of the test that tells the writer and the index apart in its judged fields.
std::vector<std::uint8_t> WriterFrame(const std::string& test, int writer, int index) {
    // Writer 1 with index 7 gives 1007. Two writers' tags stay apart only while the index is below
    // 1000.
    const auto tag = static_cast<std::uint32_t>(writer * 1000 + index);
    if (test == "comp") {
        std::vector<std::uint8_t> frame(QRV_COMPRESSION_FRAME_SIZE, 0);
        for (const std::size_t offset : {0, 4, 8, 12, 16, 24, 32, 40}) {
            PutBigEndian(frame, offset, 10000 + tag, 4);
        }
        PutBigEndian(frame, 0, 9000 + tag, 4);  // cylinder 1 of series A low: code 17
        return frame;
    }
    if (test == "hp") {
        std::vector<std::uint8_t> frame(QRV_HIGH_PRESSURE_FRAME_SIZE, 0);
        // The remainder keeps this field between 10 and 29, so it repeats; the full tag goes into
        // the field at 24.
        PutBigEndian(frame, 1, 10 + tag % 20, 2);
        PutBigEndian(frame, 24, 20 + tag, 2);
        frame[28] = static_cast<std::uint8_t>(writer);
        return frame;
    }
    std::vector<std::uint8_t> frame(QRV_RUN_UP_FRAME_SIZE, 0);
    for (const std::size_t offset : {26, 42, 58, 74}) {
        PutBigEndian(frame, offset, 800 + tag, 2);
    }
    return frame;
}

}  // namespace

std::uint8_t MakeCall(const Exports& exports, const FieldCall& call) {
    const QrvTestFunction function = call.test == "comp" ? exports.compression
                                     : call.test == "hp" ? exports.highPressure
                                                         : exports.runUp;
    int reserved = 0;
    return function(call.frame ? call.frame->data() : nullptr, call.size,
                    call.nullReserved ? nullptr : &reserved, Pointer(call.calibration), Pointer(call.vehicle),
                    Pointer(call.ecu));
}

FieldCall ValidCall(const std::string& test, std::vector<std::uint8_t> frame, const std::string& ecu,
                    const std::string& vehicle, const std::string& calibration) {
    FieldCall call;
    call.test = test;
    // Taken before the move below, after which the vector no longer has its length to give.
    call.size = static_cast<std::int32_t>(frame.size());
    call.frame = std::move(frame);
    call.calibration = calibration;
    call.vehicle = vehicle;
    call.ecu = ecu;
    return call;
}

std::vector<FieldCall> WriterCalls(int writer, int count) {
    const char* const tests[] = {"comp", "hp", "runup"};
    std::vector<FieldCall> calls;
    for (int index = 0; index < count; ++index) {
        const std::string test = tests[index % 3];
        calls.push_back(
            ValidCall(test, WriterFrame(test, writer, index), "KR5M", writer == 0 ? "P12" : "P16", "01"));
    }
    return calls;
}

std::string HexOf(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char item[4];
        std::snprintf(item, sizeof item, "%02x", bytes[i]);
        text += (i == 0 ? "" : " ") + std::string(item);
    }
    return text;
}

}  // namespace qrv::test
