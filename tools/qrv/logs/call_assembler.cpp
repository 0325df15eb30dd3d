#include "logs/call_assembler.h"

#include <algorithm>
#include <string>

namespace qrv::tool {

namespace {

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

constexpr std::uint8_t Bit(std::uint8_t position) {
    return static_cast<std::uint8_t>(1U << position);
}

// The position an entry puts its call at.
std::uint8_t PositionOf(const LogLineEntry& entry) {
    switch (entry.kind) {
        case EntryKind::Frame:
            return kFrame;
        case EntryKind::SizeBuffer:
            return kSize;
        case EntryKind::Parameter:
            return static_cast<std::uint8_t>(kCalibration + static_cast<std::uint8_t>(entry.parameter));
        case EntryKind::ReturnValue:
        case EntryKind::ParameterError:
            return kEnd;
        default:
            break;
    }
    return kName;
}

// The positions a call may be at to take the entry next: what may come before it, with the
// entries that may be absent (a null frame or text) skipped.
std::uint8_t PositionsBefore(std::uint8_t position, EntryKind kind) {
    switch (position) {
        case kFrame:
            return Bit(kName);
        case kSize:
            return Bit(kName) | Bit(kFrame);
        case kCalibration:
            return Bit(kSize);
        case kVehicle:
            return Bit(kSize) | Bit(kCalibration);
        case kEcu:
            return Bit(kSize) | Bit(kCalibration) | Bit(kVehicle);
        default:
            break;
    }
    if (kind == EntryKind::ReturnValue) {
        // A code is traced only after a call whose every argument was given.
        return Bit(kEcu);
    }
    return Bit(kSize) | Bit(kCalibration) | Bit(kVehicle) | Bit(kEcu);
}

// How many bytes the frame entry of a call with this size lists.
std::size_t ListedFrameBytes(std::int32_t size, TestKind test) {
    return size <= 0 ? 0 : static_cast<std::size_t>(std::min(size, FrameSize(test)));
}

bool IsEnd(const LogLineEntry& entry) {
    return entry.kind == EntryKind::ReturnValue || entry.kind == EntryKind::ParameterError;
}

// Whether a call of the test can take the entry at all, whatever its position.
bool FitsTest(TestKind test, const LogLineEntry& entry) {
    if (entry.kind == EntryKind::Frame) {
        return entry.frameCount <= static_cast<std::size_t>(FrameSize(test));
    }
    return entry.kind != EntryKind::ParameterError || entry.test == test;
}

template <typename T>
void Deduplicate(std::vector<T>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (std::size_t j = items.size(); j-- > i + 1;) {
            if (items[j] == items[i]) {
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(j));
            }
        }
    }
}

}  // namespace

bool CallAssembler::CallState::operator==(const CallState& other) const {
    return call == other.call && position == other.position && hasFrame == other.hasFrame &&
           frameCount == other.frameCount && frame == other.frame && size == other.size &&
           texts == other.texts && end == other.end && code == other.code;
}

CallAssembler::CallAssembler() : histories_(1) {}

bool CallAssembler::Accepts(const CallState& state, const LogLineEntry& entry, std::uint8_t position) {
    if (state.position == kEnd || (Bit(state.position) & PositionsBefore(position, entry.kind)) == 0 ||
        !FitsTest(state.test, entry)) {
        return false;
    }
    // Held to what the call's own entries say.
    if (entry.kind == EntryKind::SizeBuffer && state.position == kFrame) {
        return state.frameCount == ListedFrameBytes(entry.size, state.test);
    }
    if (entry.kind == EntryKind::ReturnValue) {
        return state.hasFrame && state.texts[0] && state.texts[1] && state.size == FrameSize(state.test);
    }
    return true;
}

bool CallAssembler::MayAccept(const Uncertain& call, const LogLineEntry& entry, std::uint8_t position) {
    return (call.possible & PositionsBefore(position, entry.kind)) != 0 && FitsTest(call.test, entry);
}

void CallAssembler::Apply(CallState& state, const LogLineEntry& entry, std::uint8_t position) {
    state.position = position;
    switch (entry.kind) {
        case EntryKind::Frame:
            state.hasFrame = true;
            state.frameCount = static_cast<std::uint8_t>(entry.frameCount);
            std::copy(entry.frame.begin(),
                      entry.frame.begin() + static_cast<std::ptrdiff_t>(entry.frameCount),
                      state.frame.begin());
            break;
        case EntryKind::SizeBuffer:
            state.size = entry.size;
            break;
        case EntryKind::Parameter:
            state.texts[static_cast<std::size_t>(entry.parameter)] = std::string(entry.value);
            break;
        case EntryKind::ReturnValue:
            state.end = CallEnd::ReturnValue;
            state.code = entry.code;
            break;
        case EntryKind::ParameterError:
            state.end = CallEnd::ParameterError;
            state.code = kNoVerdictCode;
            break;
        default:
            break;
    }
}

void CallAssembler::Record(const CallState& state, LoggedCall& logged) {
    logged.hasFrame = state.hasFrame;
    logged.frame.assign(state.frame.begin(), state.frame.begin() + state.frameCount);
    logged.size = state.size;
    logged.calibration = state.texts[0];
    logged.vehicle = state.texts[1];
    logged.ecu = state.texts[2];
}

void CallAssembler::Take(const LogLineEntry& entry, LogPlace place) {
    if (entry.kind == EntryKind::TestCall) {
        LoggedCall call;
        call.place = place;
        call.time = std::string(entry.time);
        call.test = entry.test;
        calls_.push_back(std::move(call));
        CallState state;
        state.call = calls_.size() - 1;
        state.test = entry.test;
        for (History& history : histories_) {
            history.push_back(state);
        }
        stretch_.push_back(state.call);
        return;
    }
    const std::uint8_t position = PositionOf(entry);
    const auto uncertainTakers = [&] {
        candidates_.clear();
        for (std::size_t i = 0; i < uncertain_.size(); ++i) {
            if (MayAccept(uncertain_[i], entry, position)) {
                candidates_.push_back(i);
            }
        }
        return !candidates_.empty();
    };
    if (uncertainTakers()) {
        // A call followed exactly that could take it too is mixed up with the uncertain ones now.
        if (AnyHistoryAccepts(entry, position)) {
            MakeUncertain(true);
            uncertainTakers();
        }
        TakeUncertain(position);
    } else if (!TakeInHistories(entry, position)) {
        TakeStray(entry, place);
    }
    if (NothingOpen()) {
        NoteQuietPoint();
    }
}

bool CallAssembler::AnyHistoryAccepts(const LogLineEntry& entry, std::uint8_t position) const {
    for (const History& history : histories_) {
        for (const CallState& state : history) {
            if (Accepts(state, entry, position)) {
                return true;
            }
        }
    }
    return false;
}

bool CallAssembler::TakeInHistories(const LogLineEntry& entry, std::uint8_t position) {
    if (histories_.size() == 1) {
        // The usual case: one history, and one call in it that can take the entry.
        History& history = histories_.front();
        std::size_t taker = history.size();
        std::size_t takers = 0;
        for (std::size_t i = 0; i < history.size(); ++i) {
            if (Accepts(history[i], entry, position)) {
                taker = i;
                ++takers;
            }
        }
        if (takers == 0) {
            return false;
        }
        if (takers == 1) {
            Apply(history[taker], entry, position);
            FinishEndedCalls();
            return true;
        }
    }
    std::vector<History> next;
    for (const History& history : histories_) {
        for (std::size_t i = 0; i < history.size(); ++i) {
            if (Accepts(history[i], entry, position)) {
                next.push_back(history);
                Apply(next.back()[i], entry, position);
            }
        }
    }
    if (next.empty()) {
        return false;
    }
    Deduplicate(next);
    histories_ = std::move(next);
    if (histories_.size() > kMostHistories) {
        MakeUncertain(true);
    } else {
        FinishEndedCalls();
    }
    return true;
}

void CallAssembler::FinishEndedCalls() {
    // Every history holds the same calls, in the same order.
    History& first = histories_.front();
    for (std::size_t i = first.size(); i-- > 0;) {
        const std::size_t call = first[i].call;
        bool endedInAll = first[i].position == kEnd;
        bool sameInAll = true;
        for (std::size_t other = 1; other < histories_.size() && endedInAll; ++other) {
            endedInAll = histories_[other][i].position == kEnd;
            sameInAll = sameInAll && histories_[other][i] == first[i];
        }
        if (!endedInAll) {
            continue;
        }
        LoggedCall& logged = calls_[call];
        if (sameInAll) {
            const CallState& state = first[i];
            Record(state, logged);
            logged.end = state.end;
            logged.code = state.code;
        } else {
            logged.status = CallStatus::Interleaved;
            logged.contentTrusted = false;
        }
        for (History& history : histories_) {
            history.erase(history.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (histories_.size() > 1) {
        Deduplicate(histories_);
    }
}

void CallAssembler::MakeUncertain(bool interleaved) {
    const History& first = histories_.front();
    if (first.empty()) {
        return;
    }
    groups_.push_back({});
    const int group = static_cast<int>(groups_.size() - 1);
    for (std::size_t i = 0; i < first.size(); ++i) {
        std::uint8_t possible = Bit(first[i].position);
        bool sameInAll = true;
        for (std::size_t other = 1; other < histories_.size(); ++other) {
            possible |= Bit(histories_[other][i].position);
            sameInAll = sameInAll && histories_[other][i] == first[i];
        }
        // Each history has taken as many ends as any other.
        groups_.back().unresolvedEnds += first[i].position == kEnd ? 1 : 0;
        LoggedCall& logged = calls_[first[i].call];
        logged.contentTrusted = false;
        if (interleaved || !sameInAll) {
            logged.status = CallStatus::Interleaved;
        } else if (logged.status == CallStatus::Complete) {
            logged.status = CallStatus::CutOff;
        }
        AddUncertain({first[i].test, possible, group, {first[i].call}});
    }
    histories_.assign(1, History{});
    ResolveGroup(group);
}

void CallAssembler::AddUncertain(Uncertain added) {
    for (Uncertain& alike : uncertain_) {
        if (alike.test == added.test && alike.possible == added.possible && alike.group == added.group) {
            alike.calls.insert(alike.calls.end(), added.calls.begin(), added.calls.end());
            return;
        }
    }
    uncertain_.push_back(std::move(added));
}

void CallAssembler::MergeAlike() {
    std::vector<Uncertain> merged;
    merged.swap(uncertain_);
    for (Uncertain& calls : merged) {
        AddUncertain(std::move(calls));
    }
}

void CallAssembler::TakeUncertain(std::uint8_t position) {
    if (candidates_.size() == 1 && uncertain_[candidates_.front()].calls.size() == 1) {
        // Mixed up with others' as its entries are, this one can only be its own.
        Uncertain& call = uncertain_[candidates_.front()];
        call.possible = Bit(position);
        const int group = call.group;
        if (position == kEnd) {
            uncertain_.erase(uncertain_.begin() + static_cast<std::ptrdiff_t>(candidates_.front()));
        }
        MergeAlike();
        ResolveGroup(group);
        return;
    }
    const int target = uncertain_[candidates_.front()].group;
    for (const std::size_t index : candidates_) {
        const int from = uncertain_[index].group;
        if (from != target) {
            groups_[static_cast<std::size_t>(target)].unresolvedEnds +=
                groups_[static_cast<std::size_t>(from)].unresolvedEnds;
            groups_[static_cast<std::size_t>(from)].unresolvedEnds = 0;
            for (Uncertain& calls : uncertain_) {
                calls.group = calls.group == from ? target : calls.group;
            }
        }
        uncertain_[index].possible |= Bit(position);
        for (const std::size_t call : uncertain_[index].calls) {
            calls_[call].status = CallStatus::Interleaved;
        }
    }
    if (position == kEnd) {
        ++groups_[static_cast<std::size_t>(target)].unresolvedEnds;
    }
    MergeAlike();
    ResolveGroup(target);
}

void CallAssembler::ResolveGroup(int group) {
    Group& members = groups_[static_cast<std::size_t>(group)];
    if (members.unresolvedEnds == 0) {
        return;
    }
    std::size_t mayHaveEnded = 0;
    for (const Uncertain& calls : uncertain_) {
        mayHaveEnded += calls.group == group && (calls.possible & Bit(kEnd)) != 0 ? calls.calls.size() : 0;
    }
    // Each of those ends belongs to a different member that may have ended: when there are as
    // many such members as ends, every one of them has ended.
    if (mayHaveEnded > members.unresolvedEnds) {
        return;
    }
    members.unresolvedEnds = 0;
    uncertain_.erase(std::remove_if(uncertain_.begin(), uncertain_.end(),
                                    [group](const Uncertain& calls) {
                                        return calls.group == group && (calls.possible & Bit(kEnd)) != 0;
                                    }),
                     uncertain_.end());
}

void CallAssembler::TakeStray(const LogLineEntry& entry, LogPlace place) {
    // Something of this call is missing (its name, or a line before). What the open calls and the
    // calls just before took may have been its own.
    Damage();
    for (const std::vector<std::size_t>* stretch : {&stretch_, &previousStretch_}) {
        for (const std::size_t call : *stretch) {
            MarkCutOff(call);
        }
    }
    if (!IsEnd(entry)) {
        ++strayEntries_;
        return;
    }
    // Its end: a call whose start is lost.
    LoggedCall call;
    call.place = place;
    call.time = std::string(entry.time);
    call.status = CallStatus::CutOff;
    call.startLost = true;
    call.contentTrusted = false;
    call.end = entry.kind == EntryKind::ParameterError ? CallEnd::ParameterError : CallEnd::ReturnValue;
    call.code = entry.kind == EntryKind::ParameterError ? kNoVerdictCode : entry.code;
    if (entry.kind == EntryKind::ParameterError) {
        call.test = entry.test;
        errorOnly_.push_back(calls_.size());
    }
    calls_.push_back(std::move(call));
}

void CallAssembler::Damage() {
    MakeUncertain(false);
    for (Uncertain& calls : uncertain_) {
        // Any of its entries may be the one lost, up to its end.
        std::uint8_t reachable = 0;
        for (std::uint8_t position = kName; position <= kEnd; ++position) {
            if ((calls.possible & ((Bit(position) << 1) - 1)) != 0) {
                reachable |= Bit(position);
            }
        }
        calls.possible = reachable;
    }
    MergeAlike();
}

void CallAssembler::MarkCutOff(std::size_t call) {
    LoggedCall& logged = calls_[call];
    logged.contentTrusted = false;
    if (logged.status == CallStatus::Complete) {
        logged.status = CallStatus::CutOff;
    }
}

bool CallAssembler::NothingOpen() const {
    return histories_.size() == 1 && histories_.front().empty() && uncertain_.empty();
}

void CallAssembler::NoteQuietPoint() {
    previousStretch_ = std::move(stretch_);
    stretch_.clear();
}

void CallAssembler::EndChain() {
    // What the histories agree on of a call that never ended is known; it is cut off all the same.
    const History& first = histories_.front();
    for (std::size_t i = 0; i < first.size(); ++i) {
        bool sameInAll = true;
        for (std::size_t other = 1; other < histories_.size(); ++other) {
            sameInAll = sameInAll && histories_[other][i] == first[i];
        }
        LoggedCall& logged = calls_[first[i].call];
        if (!sameInAll) {
            logged.status = CallStatus::Interleaved;
            logged.contentTrusted = false;
            continue;
        }
        Record(first[i], logged);
        if (logged.status == CallStatus::Complete) {
            logged.status = CallStatus::CutOff;
        }
    }
    histories_.assign(1, History{});
    uncertain_.clear();
    groups_.clear();
    stretch_.clear();
    previousStretch_.clear();
}

std::vector<LoggedCall> CallAssembler::TakeCalls(const std::vector<bool>& fileHasTraces) {
    EndChain();
    for (const std::size_t index : errorOnly_) {
        LoggedCall& call = calls_[index];
        if (call.place.file < fileHasTraces.size() && !fileHasTraces[call.place.file]) {
            call.status = CallStatus::BelowInfo;
        }
    }
    errorOnly_.clear();
    return std::move(calls_);
}

}  // namespace qrv::tool
