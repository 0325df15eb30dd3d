/*
 * Turns descriptions of calls into real calls of a loaded library, and makes such descriptions in
 * bulk. A test's name is looked up in the engine's list, and its place there also selects the
 * function among the library's exports, so both must keep the same order. WriterCalls builds its
 * calls from the example frames, stamping writer and index into each, and MakeCall later passes
 * them on, with an absent frame or text becoming a null pointer. Unknown names, absent exports and
 * tests without a usable example throw std::invalid_argument.
 */
#include "field_calls.h"

#include <cstdio>
#include <stdexcept>

#include "engine_tests/engine_tests.h"
#include "example_frames.h"

namespace qrv::test {

namespace {

// Writes the low bytes of value, highest first: 1003 (0x03eb) in two bytes becomes 03 eb. Higher
// bits are dropped, and the frame must already reach to offset + bytes.
void PutBigEndian(std::vector<std::uint8_t>& frame, std::size_t offset, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        frame[offset + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
    }
}

// The pointer belongs to the optional's string, so it holds only while that string lives
// unchanged; MakeCall uses it within the one call.
const char* Pointer(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

// The place of the test that qrv calls name in the engine's list; an unknown name throws.
std::size_t TestIndex(const std::string& name) {
    for (std::size_t i = 0; i < kEngineTestCount; ++i) {
        if (kEngineTestDescriptions[i]->commandName == name) {
            return i;
        }
    }
    throw std::invalid_argument("no engine test is named '" + name + "'");
}

// A frame of the test that tells the writer and the index apart: the test's example frames in
// turn, with writer and index in the first two bytes.
std::vector<std::uint8_t> WriterFrame(const std::string& test, int writer, int index) {
    std::vector<const ExampleFrame*> examples;
    for (const ExampleFrame& example : ExampleFrames()) {
        if (example.test == test && example.code >= 0) {
            examples.push_back(&example);
        }
    }
    if (examples.empty()) {
        throw std::invalid_argument("examples/frames/ has no frame of the test '" + test + "'");
    }
    // A copy, so that the stamp below does not change the shared example; the index wraps around
    // when there are more calls than examples.
    std::vector<std::uint8_t> frame = examples[static_cast<std::size_t>(index) % examples.size()]->bytes;
    // Writer 1 with index 3 gives 1003. Numbers stay distinct between writers while the index is
    // below 1000, and fit the two bytes up to 65535.
    PutBigEndian(frame, 0, static_cast<std::uint32_t>(writer * 1000 + index), 2);
    return frame;
}

}  // namespace

// The size is passed as the description has it, not taken from the frame, so a call can state a
// size that its frame does not have.
std::uint8_t MakeCall(const Exports& exports, const FieldCall& call) {
    const QrvTestFunction function = exports.tests.at(TestIndex(call.test));
    if (function == nullptr) {
        throw std::invalid_argument("the library lacks the export of the test '" + call.test + "'");
    }
    int reserved = 0;
    return function(call.frame ? call.frame->data() : nullptr, call.size,
                    call.nullReserved ? nullptr : &reserved, Pointer(call.calibration), Pointer(call.vehicle),
                    Pointer(call.ecu));
}

FieldCall ValidCall(const std::string& test, std::vector<std::uint8_t> frame, const std::string& ecu,
                    const std::string& vehicle, const std::string& calibration) {
    FieldCall call;
    call.test = test;
    // Must come before the move below, which leaves frame without its bytes and would make the
    // size 0.
    call.size = static_cast<std::int32_t>(frame.size());
    call.frame = std::move(frame);
    call.calibration = calibration;
    call.vehicle = vehicle;
    call.ecu = ecu;
    return call;
}

// Index i takes the test at i modulo the number of tests, so a count of at least that number
// reaches every test.
std::vector<FieldCall> WriterCalls(int writer, int count) {
    std::vector<FieldCall> calls;
    for (int index = 0; index < count; ++index) {
        const std::string test(
            kEngineTestDescriptions[static_cast<std::size_t>(index) % kEngineTestCount]->commandName);
        calls.push_back(
            ValidCall(test, WriterFrame(test, writer, index), "KR5M", writer == 0 ? "P12" : "P16", "01"));
    }
    return calls;
}

std::string HexOf(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Room for two hex digits and the terminating null, with one char to spare.
        char item[4];
        std::snprintf(item, sizeof item, "%02x", bytes[i]);
        text += (i == 0 ? "" : " ") + std::string(item);
    }
    return text;
}

}  // namespace qrv::test
