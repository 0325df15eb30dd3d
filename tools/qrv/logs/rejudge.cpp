#include "logs/rejudge.h"

#include <algorithm>
#include <vector>

#include "outputs/text_forms.h"

namespace qrv::tool {

namespace {

NotRejudged ReasonOf(CallStatus status) {
    switch (status) {
        case CallStatus::Complete:
            return NotRejudged::None;
        case CallStatus::Interleaved:
            return NotRejudged::Interleaved;
        case CallStatus::CutOff:
            return NotRejudged::CutOff;
        case CallStatus::BelowInfo:
            break;
    }
    return NotRejudged::BelowInfo;
}

// The arguments of the call, as the log shows them.
struct Arguments {
    std::vector<std::uint8_t> buffer;
    bool nullFrame = false;
    bool nullReserved = false;
    std::int32_t size = 0;
    std::optional<std::string> texts[3];  // RefCalibration, Vehicule, ECU, with the escapes undone

    static const char* Pointer(const std::optional<std::string>& text) {
        return text ? text->c_str() : nullptr;
    }
};

bool EveryArgumentGiven(const LoggedCall& call, TestKind test) {
    return call.hasFrame && call.size == FrameSize(test) && call.calibration && call.vehicle && call.ecu;
}

Arguments ArgumentsOf(const LoggedCall& call, TestKind test) {
    Arguments arguments;
    arguments.size = *call.size;
    arguments.nullFrame = !call.hasFrame;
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
    if (reasons.empty()) {
        reasons.emplace_back("null Reserved, the only argument the log does not show");
    }
    std::string joined;
    for (const std::string& reason : reasons) {
        joined += (joined.empty() ? "" : "; ") + reason;
    }
    return joined;
}

}  // namespace

Configuration LoggedConfiguration(const LoggedCall& call) {
    return {call.ecu.value_or(""), call.vehicle.value_or(""), call.calibration.value_or("")};
}

Rejudgement Rejudge(const LoggedCall& call, const QrvLibrary& library) {
    Rejudgement result;
    result.reason = ReasonOf(call.status);
    if (result.reason != NotRejudged::None) {
        return result;
    }
    const TestKind test = *call.test;
    result.refusal = call.end == CallEnd::ParameterError;
    if (result.refusal && call.hasFrame && *call.size > kLargestReplayedSize) {
        result.reason = NotRejudged::Refused;
        return result;
    }
    Arguments arguments = ArgumentsOf(call, test);
    int reserved = 0;
    const Code code = library.TestFunction(test)(
        arguments.nullFrame ? nullptr : arguments.buffer.data(), arguments.size,
        arguments.nullReserved ? nullptr : &reserved, Arguments::Pointer(arguments.texts[0]),
        Arguments::Pointer(arguments.texts[1]), Arguments::Pointer(arguments.texts[2]));
    result.codeNow = code;
    if (result.refusal && code == kNoVerdictCode) {
        result.meaning = std::string(CodeMeaning(test, code)) + ": the call was refused (" +
                         RefusalReasons(call, test) + ")";
    } else {
        result.meaning = ExplainedMeaning(test, code, LoggedConfiguration(call));
    }
    return result;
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
