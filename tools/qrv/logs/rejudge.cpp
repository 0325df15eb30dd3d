/*
 * Makes a logged call again through the loaded library and compares the code it gives now with the
 * one logged. Rejudge first asks ReasonOf whether the log holds enough, then lets ArgumentsOf
 * rebuild the arguments, calls the test's function and has MeaningOf word the result. AgreementOf
 * takes that result together with the same call, while MeaningThen words the logged code through
 * the same MeaningOf, so both texts read alike. A refused call is made again with the same wrong
 * or null arguments, not with repaired ones.
 */
#include "logs/rejudge.h"

#include <algorithm>
#include <vector>

#include "outputs/text_forms.h"

namespace qrv::tool {

namespace {

// A cut-off or below-INFO call is turned down whatever is known of it. The other two statuses are
// decided by KnowsArguments alone, so an interleaved call is still made again when its arguments
// are certain.
NotRejudged ReasonOf(const LoggedCall& call) {
    switch (call.status) {
        case CallStatus::CutOff:
            return NotRejudged::CutOff;
        case CallStatus::BelowInfo:
            return NotRejudged::BelowInfo;
        case CallStatus::Complete:
        case CallStatus::Interleaved:
            break;
    }
    return call.KnowsArguments() ? NotRejudged::None : NotRejudged::Interleaved;
}

// The arguments of the call, as the log shows them.
struct Arguments {
    std::vector<std::uint8_t> buffer;
    bool nullFrame = false;
    bool nullReserved = false;
    std::int32_t size = 0;
    std::optional<std::string> texts[3];  // RefCalibration, Vehicule, ECU, with the escapes undone

    // A missing text becomes a null pointer, an empty one a pointer to an empty string. The
    // pointer is into the Arguments object, which must outlive the library call.
    static const char* Pointer(const std::optional<std::string>& text) {
        return text ? text->c_str() : nullptr;
    }
};

bool EveryArgumentGiven(const LoggedCall& call, TestKind test) {
    return call.hasFrame && call.size == FrameSize(test) && call.calibration && call.vehicle && call.ecu;
}

Arguments ArgumentsOf(const LoggedCall& call, TestKind test) {
    Arguments arguments;
    // The size must be present here; Rejudge gets this far only after ReasonOf has returned None.
    arguments.size = *call.size;
    arguments.nullFrame = !call.hasFrame;
    // The largest of the three is taken while still signed: a logged size of -5 leaves the frame's
    // own size as the room, where a direct cast to size_t would ask for a huge buffer.
    if (call.hasFrame) {
        // Room for every byte the size claims: a library that read them would find zeros.
        const auto room = static_cast<std::size_t>(std::max({arguments.size, FrameSize(test), 1}));
        arguments.buffer.assign(room, 0);
        std::copy(call.frame.begin(), call.frame.end(), arguments.buffer.begin());
    }
    const std::optional<std::string>* logged[3] = {&call.calibration, &call.vehicle, &call.ecu};
    for (std::size_t i = 0; i < 3; ++i) {
        if (*logged[i]) {
            arguments.texts[i] = UndoControlEscapes(**logged[i]);
        }
    }
    // Refused with every argument the log shows in order: the one it does not show was null.
    arguments.nullReserved = call.end == CallEnd::ParameterError && EveryArgumentGiven(call, test);
    return arguments;
}

// What the log shows to be wrong with a refused call's arguments.
std::string RefusalReasons(const LoggedCall& call, TestKind test) {
    std::vector<std::string> reasons;
    if (call.size != FrameSize(test)) {
        reasons.push_back("size " + std::to_string(*call.size) + ", the " + std::string(Title(test)) +
                          " frame has " + std::to_string(FrameSize(test)));
    }
    if (!call.hasFrame) {
        reasons.emplace_back("null frame");
    }
    const std::pair<const std::optional<std::string>*, const char*> texts[] = {
        {&call.calibration, "null RefCalibration"},
        {&call.vehicle, "null Vehicule"},
        {&call.ecu, "null ECU"}};
    for (const auto& [text, reason] : texts) {
        if (!*text) {
            reasons.emplace_back(reason);
        }
    }
    // No reason found means the same conditions hold as in EveryArgumentGiven, under which
    // ArgumentsOf passes a null Reserved.
    if (reasons.empty()) {
        reasons.emplace_back("null Reserved, the only argument the log does not show");
    }
    std::string joined;
    for (const std::string& reason : reasons) {
        joined += (joined.empty() ? "" : "; ") + reason;
    }
    return joined;
}

// The meaning of a code of the call, for its code then or now: a refusal with what the log shows
// to be wrong, or the code's meaning in the call's configuration when its texts are known.
std::string MeaningOf(const LoggedCall& call, TestKind test, Code code, bool refusal) {
    // Both conditions count: a call refused then that gives another code now is explained below
    // like a normal result.
    if (refusal && code == kNoVerdictCode) {
        const std::string reasons = call.KnowsArguments() ? " (" + RefusalReasons(call, test) + ")" : "";
        return std::string(CodeMeaning(test, code)) + ": the call was refused" + reasons;
    }
    // LoggedConfiguration turns an uncertain text into an empty one, so an explanation from it
    // could describe the wrong configuration; the general meaning is used instead.
    const bool textsKnown =
        call.Knows(CallField::Calibration) && call.Knows(CallField::Vehicle) && call.Knows(CallField::Ecu);
    return textsKnown ? ExplainedMeaning(test, code, LoggedConfiguration(call))
                      : std::string(CodeMeaning(test, code));
}

}  // namespace

Configuration LoggedConfiguration(const LoggedCall& call) {
    const auto text = [&call](const std::optional<std::string>& value, CallField field) {
        return call.Knows(field) ? value.value_or("") : std::string();
    };
    return {text(call.ecu, CallField::Ecu), text(call.vehicle, CallField::Vehicle),
            text(call.calibration, CallField::Calibration)};
}

Rejudgement Rejudge(const LoggedCall& call, const QrvLibrary& library) {
    Rejudgement result;
    result.reason = ReasonOf(call);
    if (result.reason != NotRejudged::None) {
        return result;
    }
    const TestKind test = *call.test;
    result.refusal = call.end == CallEnd::ParameterError;
    // Exactly 1048576 is still made again, 1048577 is not. With a null frame no buffer is
    // allocated, so the size does not matter.
    if (result.refusal && call.hasFrame && *call.size > kLargestReplayedSize) {
        result.reason = NotRejudged::Refused;
        return result;
    }
    // Kept in a local until the call returns, since the library receives pointers into it.
    Arguments arguments = ArgumentsOf(call, test);
    int reserved = 0;
    const Code code = library.TestFunction(test)(
        arguments.nullFrame ? nullptr : arguments.buffer.data(), arguments.size,
        arguments.nullReserved ? nullptr : &reserved, Arguments::Pointer(arguments.texts[0]),
        Arguments::Pointer(arguments.texts[1]), Arguments::Pointer(arguments.texts[2]));
    result.codeNow = code;
    result.meaning = MeaningOf(call, test, code, result.refusal);
    return result;
}

Agreement AgreementOf(const LoggedCall& call, const Rejudgement& rejudgement) {
    if (!rejudgement.codeNow) {
        return Agreement::NotRejudged;
    }
    const Code now = *rejudgement.codeNow;
    if (call.Knows(CallField::CodeThen)) {
        return now == call.code ? Agreement::Same : Agreement::Different;
    }
    // With possible codes 1 and 3, a 2 now is Different and a 3 now is ThenUncertain. An empty set
    // says nothing about the code then, so it is ThenUncertain too.
    return call.possibleCodes.any() && !call.possibleCodes.test(now) ? Agreement::Different
                                                                     : Agreement::ThenUncertain;
}

std::string MeaningThen(const LoggedCall& call) {
    if (!call.test || !call.Knows(CallField::Test) || !call.Knows(CallField::CodeThen) ||
        call.end == CallEnd::None) {
        return {};
    }
    return MeaningOf(call, *call.test, call.code, call.end == CallEnd::ParameterError);
}

std::string_view ReasonWord(NotRejudged reason) {
    switch (reason) {
        case NotRejudged::None:
            return "";
        case NotRejudged::Interleaved:
            return "interleaved";
        case NotRejudged::CutOff:
            return "cut off";
        case NotRejudged::BelowInfo:
            return "below INFO";
        case NotRejudged::Refused:
            break;
    }
    return "refused";
}

}  // namespace qrv::tool
