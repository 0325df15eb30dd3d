// Valid calls of the three test exports with known results, for tests that drive the library
// as a host: the configuration "KR5M", "P12", "01" is supported by every test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library_copy.h"

namespace qrv::test {

inline constexpr const char* kSampleCalibration = "01";
inline constexpr const char* kSampleVehicle = "P12";
inline constexpr const char* kSampleEcu = "KR5M";

struct SampleCall {
    const char* exportName;
    QrvTestFunction Exports::*function;
    std::vector<std::uint8_t> frame;  // exactly the test's frame size
    std::uint8_t code;                // what the library answers
};

// Compression: every reading 1000 (code 16); high-pressure: all values 0 with state 0 (code 19);
// run-up: 0xFFFF in the second field, the others 0 (code 17).
const std::vector<SampleCall>& SampleCalls();

// The text of the frame entry for bytes: "Frame : 0x0a,0xff".
std::string FrameEntryText(const std::vector<std::uint8_t>& bytes);

// The entry texts of one valid call at level INFO or above, in order.
std::vector<std::string> TraceOfValidCall(const SampleCall& call);

}  // namespace qrv::test
