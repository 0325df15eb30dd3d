// The order of the entries of one call and what a call must be at to take an entry next: the
// rules that every reading of a log follows.
//
// A call writes its name, then "Frame" (absent for a null frame), "SizeBuffer", "RefCalibration",
// "Vehicule" and "ECU" (each absent for a null text), then "ReturnValue" or the export's
// parameter error.
#pragma once

#include <cstddef>
#include <cstdint>

#include "judging/engine_kind.h"
#include "judging/meanings.h"
#include "logs/log_line_reader.h"

namespace qrv::tool::assembly {

// The positions of a call's entries, in the order they are written.
enum Position : std::uint8_t {
    kName,
    kFrame,
    kSize,
    kCalibration,
    kVehicle,
    kEcu,
    kEnd,
};
inline constexpr std::uint8_t kPositionCount = 7;

// A set of positions, one bit each.
using PositionSet = std::uint8_t;

constexpr PositionSet Bit(std::uint8_t position) {
    return static_cast<PositionSet>(1U << position);
}

// A set of tests, one bit each (TestKind).
using TestSet = std::uint8_t;

constexpr TestSet TestBit(TestKind test) {
    return static_cast<TestSet>(1U << static_cast<unsigned>(test));
}
inline constexpr TestSet kEveryTest =
    TestBit(TestKind::Compression) | TestBit(TestKind::HighPressure) | TestBit(TestKind::RunUp);

// The frame count of a damaged frame entry: its bytes are lost.
inline constexpr std::uint8_t kUnknownFrameCount = 0xFF;

// An entry of a call, other than its name, as the assembler takes it.
struct CallEntry {
    EntryKind kind = EntryKind::Frame;  // Frame, SizeBuffer, Parameter, ReturnValue, ParameterError
    std::uint8_t position = kFrame;
    bool known = true;                      // false: a damaged entry of that form, whose value is lost
    TestKind test = TestKind::Compression;  // ParameterError: the export that wrote it
    std::uint8_t frameCount = 0;            // Frame: how many bytes it lists
    std::int32_t size = 0;                  // SizeBuffer
    std::uint32_t value = 0;                // Frame, Parameter: the number of its value (ValuePool)
    Code code = 0;                          // ReturnValue
};

// The position an entry of that kind puts its call at (Parameter: by its name).
std::uint8_t PositionOf(EntryKind kind, ParameterName parameter);

// The positions a call may be at to take an entry of that kind at position next: what may come
// before it, with the entries that may be absent (a null frame or text) skipped. A code is traced
// only after a call whose every argument was given, so a ReturnValue follows an ECU.
PositionSet PositionsBefore(std::uint8_t position, EntryKind kind);

// The positions a call at one of these may be at after taking one entry more, of any kind.
PositionSet PositionsAfterOneMore(PositionSet positions);

// How many bytes the frame entry of a call of the test with this size lists.
std::size_t ListedFrameBytes(std::int32_t size, TestKind test);

// Whether a call of the test can take the entry at all, whatever its position: a frame lists at
// most the test's frame size, and a parameter error names its own export.
bool FitsTest(TestKind test, const CallEntry& entry);

// The tests of the set that can take the entry.
TestSet TestsThatFit(TestSet tests, const CallEntry& entry);

}  // namespace qrv::tool::assembly
