// A call of a test export as the log shows it: where it stands, what it was given and what the
// library answered then, and whether its entries can be trusted to be its own.
#pragma once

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
    Complete,     // every entry of the call, from its name to its code, attributed with certainty
    Interleaved,  // another call's entries came in between and could not be told apart from its own
    CutOff,       // its entries go beyond the input (the end of a file, a copy lost to rotation), or a
                  // line around it is missing or damaged
    BelowInfo,    // only its error message is known: the log was written below INFO
};

// How the call ended in the log.
enum class CallEnd {
    None,            // no end seen
    ReturnValue,     // "ReturnValue : 0x.." with the code
    ParameterError,  // the export's parameter error: the arguments were refused, the code was 255
};

struct LogPlace {
    std::size_t file = 0;  // index into the replay's list of log files
    std::size_t line = 0;  // counted from 1
};

struct LoggedCall {
    LogPlace place;    // of its first entry seen (its name, unless that is lost)
    std::string time;  // of that entry, as written
    std::optional<TestKind> test;
    CallStatus status = CallStatus::Complete;

    // Only the call's end is in the log: its start lies before the first line read, or is lost.
    bool startLost = false;
    // What the call was given, as the log shows it; meaningful only when contentTrusted.
    bool contentTrusted = true;
    bool hasFrame = false;  // no frame entry: the frame pointer was null
    Frame frame;            // the bytes listed (at most the test's frame size)
    std::optional<std::int32_t> size;
    // The texts as written in the log (control bytes as \xNN); none: the pointer was null.
    std::optional<std::string> calibration;
    std::optional<std::string> vehicle;
    std::optional<std::string> ecu;

    CallEnd end = CallEnd::None;
    Code code = kNoVerdictCode;  // the code then: the ReturnValue's, or 255 for a parameter error
};

}  // namespace qrv::tool
