// Calls made through the built library as a workshop's host makes them, to write field logs for
// the replay tests: every code of every test, refusals of every kind, texts with control bytes,
// and distinct calls for several writer processes at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library_copy.h"

namespace qrv::test {

struct FieldCall {
    std::string test;                                // qrv's name of the test: "comp"
    std::optional<std::vector<std::uint8_t>> frame;  // none: a null frame
    std::int32_t size = 0;
    bool nullReserved = false;
    std::optional<std::string> calibration;  // none: a null text
    std::optional<std::string> vehicle;
    std::optional<std::string> ecu;
};

// Makes the call and returns the library's code; a test that the engine's list or the library
// lacks throws, naming it.
std::uint8_t MakeCall(const Exports& exports, const FieldCall& call);

// A valid call of the test with its frame and configuration.
FieldCall ValidCall(const std::string& test, std::vector<std::uint8_t> frame, const std::string& ecu,
                    const std::string& vehicle, const std::string& calibration);

// The calls of one writer of several at once: count calls of the engine's tests in turn, each
// with a frame and vehicle that no call of another writer (or another index) has.
std::vector<FieldCall> WriterCalls(int writer, int count);

// The frame as the replay's CSV writes it: "00 0a ff".
std::string HexOf(const std::vector<std::uint8_t>& bytes);

}  // namespace qrv::test
