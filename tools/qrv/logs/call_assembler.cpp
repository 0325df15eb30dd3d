#include "logs/call_assembler.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

namespace qrv::tool {

using namespace assembly;

namespace {

bool IsEnd(EntryKind kind) {
    return kind == EntryKind::ReturnValue || kind == EntryKind::ParameterError;
}

}  // namespace

void CallAssembler::Take(const LogLineEntry& entry, LogPlace place) {
    if (entry.kind == EntryKind::TestCall) {
        StartCall(entry, place);
    } else {
        Give(EntryOf(entry), entry, place);
    }
    if (NothingOpen()) {
        NoteQuietPoint();
    }
}

void CallAssembler::Read(const LogLineEntry& entry, LogPlace place) {
    switch (entry.kind) {
        case EntryKind::NotAnEntry:
            Damage();
            break;
        case EntryKind::TestCall:
        case EntryKind::Frame:
        case EntryKind::SizeBuffer:
        case EntryKind::Parameter:
        case EntryKind::ReturnValue:
        case EntryKind::ParameterError:
        case EntryKind::Damaged:
            Take(entry, place);
            break;
        case EntryKind::VersionCall:
        case EntryKind::VersionText:
        case EntryKind::TestMessage:
        case EntryKind::VersionError:
        case EntryKind::OtherEntry:
            break;
    }
}

void CallAssembler::StartCall(const LogLineEntry& entry, LogPlace place) {
    LoggedCall call;
    call.place = place;
    call.time = std::string(entry.time);
    call.test = entry.test;
    calls_.push_back(std::move(call));
    const auto number = static_cast<std::uint32_t>(calls_.size() - 1);
    CallState state;
    state.test = entry.test;
    AddCluster(ReadingCluster(number, std::span<const CallState>(&state, 1)));
    stretch_.push_back(number);
    KeepWithinBounds();
}

CallEntry CallAssembler::EntryOf(const LogLineEntry& entry) {
    CallEntry taken;
    const bool damaged = entry.kind == EntryKind::Damaged;
    taken.kind = damaged ? entry.damagedForm : entry.kind;
    taken.known = !damaged;
    taken.position = PositionOf(taken.kind, entry.parameter);
    taken.test = entry.test;
    taken.size = entry.size;
    taken.code = entry.code;
    if (taken.kind == EntryKind::Frame) {
        taken.frameCount = damaged ? kUnknownFrameCount : static_cast<std::uint8_t>(entry.frameCount);
        if (!damaged) {
            taken.value = values_.Number(
                std::string_view(reinterpret_cast<const char*>(entry.frame.data()), entry.frameCount));
        }
    } else if (taken.kind == EntryKind::Parameter) {
        taken.value = values_.Number(entry.value);
    }
    return taken;
}

void CallAssembler::Give(const CallEntry& entry, const LogLineEntry& line, LogPlace place) {
    std::vector<std::size_t> takers;
    work_ += clusters_.size();
    for (std::size_t index = 0; index < clusters_.size(); ++index) {
        if (clusters_[index].MayTake(entry) && clusters_[index].Takers(entry, work_) > 0) {
            takers.push_back(index);
        }
    }
    if (!entry.known) {
        // Any of the calls that can take it may own the damaged entry.
        for (const std::size_t index : takers) {
            for (std::size_t member = 0; member < clusters_[index].Members(); ++member) {
                MarkCutOff(clusters_[index].Call(member));
            }
        }
    }
    const bool lostMayTake = lost_.MayTake(entry, work_);
    if (!lostMayTake && takers.empty()) {
        TakeStray(entry, line, place);
    } else if (lostMayTake || !TakeInClusters(entry, takers)) {
        // Calls followed by their readings that could take it are mixed up with the lost ones
        // now, or their readings became too many to follow.
        MakeLost(std::move(takers));
        TakeLost(entry);
    }
}

bool CallAssembler::TakeInClusters(const CallEntry& entry, std::vector<std::size_t>& takers) {
    std::size_t readings = 1;
    std::size_t members = 0;
    for (const std::size_t index : takers) {
        readings = std::min(readings * clusters_[index].Readings(), kMostReadings + 1);
        members += clusters_[index].Members();
    }
    if (readings > kMostReadings || members > kMostMembers) {
        return false;
    }
    // The calls that may take it are followed together from now on.
    std::sort(takers.begin(), takers.end());
    const std::size_t index = takers.front();
    ReadingCluster& joined = clusters_[index];
    states_ -= joined.States();
    for (std::size_t i = 1; i < takers.size(); ++i) {
        joined.Absorb(clusters_[takers[i]]);
    }
    RemoveClusters({takers.begin() + 1, takers.end()});
    takers.resize(1);
    const bool taken = joined.Take(entry, kMostReadings, work_);
    states_ += joined.States();
    if (!taken) {
        return false;
    }
    FinishEnded(index);
    KeepWithinBounds();
    return true;
}

void CallAssembler::TakeLost(const CallEntry& entry) {
    std::vector<LostCalls::Call> ended;
    lost_.Take(entry, ended, work_);
    for (const LostCalls::Call& call : ended) {
        if (call.damaged) {
            MarkCutOff(call.call);
        }
        Finish(call.call, call.content);
    }
}

void CallAssembler::TakeStray(const CallEntry& entry, const LogLineEntry& line, LogPlace place) {
    // Something is missing here (the call's name, or a line before). What the open calls and the
    // calls just before took may have been its own.
    MarkStretchesCutOff();
    if (entry.kind == EntryKind::Frame && entry.known) {
        ++strayEntries_;
        StartNameless(entry, line, place);
        return;
    }
    Damage();
    if (!IsEnd(entry.kind)) {
        ++strayEntries_;
        return;
    }
    // Its end: a call whose start is lost.
    LoggedCall call;
    call.place = place;
    call.time = std::string(line.time);
    call.status = CallStatus::CutOff;
    call.startLost = true;
    call.uncertain = FieldSet::All();
    call.uncertain.Remove(CallField::End);
    call.end = entry.kind == EntryKind::ParameterError ? CallEnd::ParameterError : CallEnd::ReturnValue;
    call.code = entry.kind == EntryKind::ParameterError ? kNoVerdictCode : entry.code;
    if (entry.known) {
        call.uncertain.Remove(CallField::CodeThen);
    }
    if (entry.kind == EntryKind::ParameterError) {
        call.test = entry.test;
        call.uncertain.Remove(CallField::Test);
        errorOnly_.push_back(calls_.size());
    }
    calls_.push_back(std::move(call));
}

void CallAssembler::StartNameless(const CallEntry& entry, const LogLineEntry& line, LogPlace place) {
    // Its name is lost; it is a call of one of the tests whose frame can list so many bytes.
    LoggedCall call;
    call.place = place;
    call.time = std::string(line.time);
    call.status = CallStatus::CutOff;
    call.startLost = true;
    calls_.push_back(std::move(call));
    const auto number = static_cast<std::uint32_t>(calls_.size() - 1);
    std::vector<CallState> states;
    for (const TestKind test : kAllTestKinds) {
        if (FitsTest(test, entry)) {
            CallState state;
            state.test = test;
            state.Apply(entry);
            states.push_back(state);
        }
    }
    AddCluster(ReadingCluster(number, states));
    stretch_.push_back(number);
    KeepWithinBounds();
}

void CallAssembler::Damage() {
    std::vector<std::size_t> overflowing;
    for (std::size_t index = 0; index < clusters_.size(); ++index) {
        ReadingCluster& cluster = clusters_[index];
        for (std::size_t member = 0; member < cluster.Members(); ++member) {
            MarkCutOff(cluster.Call(member));
        }
        states_ -= cluster.States();
        if (!cluster.LoseOneEntry(kMostReadings, work_)) {
            overflowing.push_back(index);
        }
        states_ += cluster.States();
    }
    MakeLost(std::move(overflowing));
    lost_.LoseOneEntry();
    // A lost entry may have ended a call.
    for (std::size_t index = clusters_.size(); index-- > 0;) {
        FinishEnded(index);
    }
    KeepWithinBounds();
}

void CallAssembler::AddCluster(ReadingCluster cluster) {
    states_ += cluster.States();
    clusters_.push_back(std::move(cluster));
}

void CallAssembler::RemoveClusters(std::vector<std::size_t> indices) {
    std::sort(indices.begin(), indices.end(), std::greater<>());
    for (const std::size_t index : indices) {
        states_ -= clusters_[index].States();
        if (index + 1 != clusters_.size()) {
            clusters_[index] = std::move(clusters_.back());
        }
        clusters_.pop_back();
    }
}

void CallAssembler::MakeLost(std::vector<std::size_t> indices) {
    for (const std::size_t index : indices) {
        std::vector<LostCalls::Call> calls;
        LostCalls::Counts fewest{};
        LostCalls::Counts most{};
        clusters_[index].LostView(calls, fewest, most);
        for (const LostCalls::Call& call : calls) {
            LoggedCall& logged = calls_[call.call];
            logged.status = logged.status == CallStatus::Complete ? CallStatus::Interleaved : logged.status;
            logged.beyondReadings = true;
        }
        lost_.Add(calls, fewest, most);
    }
    RemoveClusters(std::move(indices));
}

void CallAssembler::KeepWithinBounds() {
    if (states_ <= kMostStates) {
        return;
    }
    // More calls open at once than any host makes: they are followed by their positions only.
    std::vector<std::size_t> all(clusters_.size());
    for (std::size_t index = 0; index < all.size(); ++index) {
        all[index] = index;
    }
    MakeLost(std::move(all));
}

void CallAssembler::FinishEnded(std::size_t index) {
    ReadingCluster& cluster = clusters_[index];
    states_ -= cluster.States();
    cluster.RemoveDone([this](std::uint32_t call, const CallContent& content) { Finish(call, content); });
    states_ += cluster.States();
    if (cluster.Members() == 0) {
        RemoveClusters({index});
    } else if (cluster.Readings() == 1 && cluster.Members() > 1) {
        std::vector<ReadingCluster> single = cluster.Split();
        RemoveClusters({index});
        for (ReadingCluster& one : single) {
            AddCluster(std::move(one));
        }
    }
}

void CallAssembler::Finish(std::uint32_t call, const CallContent& content) {
    LoggedCall& logged = calls_[call];
    content.WriteTo(logged, values_);
    if (!logged.uncertain.None() && logged.status == CallStatus::Complete) {
        logged.status = CallStatus::Interleaved;
    }
}

void CallAssembler::MarkCutOff(std::uint32_t call) {
    LoggedCall& logged = calls_[call];
    if (logged.status != CallStatus::BelowInfo) {
        logged.status = CallStatus::CutOff;
    }
}

void CallAssembler::MarkStretchesCutOff() {
    for (std::vector<std::uint32_t>* stretch : {&stretch_, &previousStretch_}) {
        for (const std::uint32_t call : *stretch) {
            MarkCutOff(call);
            // What it took may have been another's: only its name is its own for certain.
            LoggedCall& logged = calls_[call];
            const bool named = !logged.startLost;
            logged.uncertain = FieldSet::All();
            if (named) {
                logged.uncertain.Remove(CallField::Test);
            }
        }
        stretch->clear();
    }
}

void CallAssembler::NoteQuietPoint() {
    previousStretch_ = std::move(stretch_);
    stretch_.clear();
}

void CallAssembler::EndChain() {
    // What the readings agree on of a call that never ended is known; it is cut off all the same.
    for (const ReadingCluster& cluster : clusters_) {
        const std::vector<CallContent> contents = cluster.Contents();
        for (std::size_t member = 0; member < cluster.Members(); ++member) {
            MarkCutOff(cluster.Call(member));
            Finish(cluster.Call(member), contents[member]);
        }
    }
    clusters_.clear();
    states_ = 0;
    std::vector<LostCalls::Call> open;
    lost_.TakeAll(open);
    for (const LostCalls::Call& call : open) {
        MarkCutOff(call.call);
        Finish(call.call, call.content);
    }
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
