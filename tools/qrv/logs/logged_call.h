// A call of a test export as the log shows it: where it stands, what it was given and what the
// library answered then, and which of these the log tells for certain.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "judging/engine_kind.h"
#include "judging/frame_input.h"
#include "judging/meanings.h"

namespace qrv::tool {

// Whether a call's entries are known, with certainty, to be its own and complete.
enum class CallStatus {
    Complete,     // every entry of the call, from its name to its code, known for certain
    Interleaved,  // other calls' entries came in between, and some of the call's fields could be
                  // another's (the fields that cannot are known all the same)
    CutOff,       // its entries go beyond the input (the end of a file, a copy missing), or a line
                  // around it is missing or damaged
    BelowInfo,    // only its error message is known: the log was written below INFO
};

// How the call ended in the log.
enum class CallEnd {
    None,            // no end seen
    ReturnValue,     // "ReturnValue : 0x.." with the code
    ParameterError,  // the export's parameter error: the arguments were refused, the code was 255
};

// What a call's entries tell, field by field.
enum class CallField : std::uint8_t { Test, Frame, Size, Calibration, Vehicle, Ecu, End, CodeThen };
inline constexpr std::size_t kCallFieldCount = 8;

class FieldSet {
  public:
    constexpr FieldSet() = default;
    static constexpr FieldSet All() {
        return FieldSet(static_cast<std::uint8_t>((1U << kCallFieldCount) - 1));
    }

    constexpr bool Has(CallField field) const { return (bits_ & Bit(field)) != 0; }
    constexpr bool None() const { return bits_ == 0; }
    constexpr void Add(CallField field) { bits_ = static_cast<std::uint8_t>(bits_ | Bit(field)); }
    constexpr void Remove(CallField field) { bits_ = static_cast<std::uint8_t>(bits_ & ~Bit(field)); }
    constexpr void Add(FieldSet fields) { bits_ = static_cast<std::uint8_t>(bits_ | fields.bits_); }
    constexpr bool operator==(const FieldSet&) const = default;

  private:
    constexpr explicit FieldSet(std::uint8_t bits) : bits_(bits) {}
    static constexpr std::uint8_t Bit(CallField field) {
        return static_cast<std::uint8_t>(1U << static_cast<unsigned>(field));
    }
    std::uint8_t bits_ = 0;
};

using CodeSet = std::bitset<256>;

struct LogPlace {
    std::size_t file = 0;  // index into the replay's list of log files
    std::size_t line = 0;  // counted from 1
};

struct LoggedCall {
    LogPlace place;    // of its first entry seen (its name, unless that is lost)
    std::string time;  // of that entry, as written
    std::optional<TestKind> test;
    CallStatus status = CallStatus::Complete;

    // The call's name is not in the log: its start lies before the first line read, or is lost.
    bool startLost = false;
    // The ways of reading the log around the call were too many to follow (CallAssembler's
    // bounds): from then on only the positions it may be at were followed.
    bool beyondReadings = false;
    // The fields that the log does not tell for certain: other calls' entries could be the
    // call's own there, or the entries are lost. The others are known (a text or frame that the
    // log does not show at all, in a field known, was a null pointer).
    FieldSet uncertain;
    bool hasFrame = false;  // no frame entry: the frame pointer was null
    Frame frame;            // the bytes listed (at most the test's frame size)
    std::optional<std::int32_t> size;
    // The texts as written in the log (control bytes as \xNN); none: the pointer was null.
    std::optional<std::string> calibration;
    std::optional<std::string> vehicle;
    std::optional<std::string> ecu;

    CallEnd end = CallEnd::None;
    Code code = kNoVerdictCode;  // the code then: the ReturnValue's, or 255 for a parameter error
    // When the code then is uncertain: every code it may have been (none: any).
    CodeSet possibleCodes;

    bool Knows(CallField field) const { return !uncertain.Has(field); }
    // Whether every argument of the call is known: it can be made again as it was made.
    bool KnowsArguments() const {
        FieldSet unknown = uncertain;
        unknown.Remove(CallField::CodeThen);
        return unknown.None();
    }
};

}  // namespace qrv::tool
