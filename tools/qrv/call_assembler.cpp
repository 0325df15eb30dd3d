/*
 * Rebuilds calls from log entries that may be interleaved, since several calls can be open at once
 * and an entry does not say which one it belongs to. Take offers an entry to the open calls: one
 * taker gets it for certain, several takers become a component whose members carry a set of
 * possible positions, and none means that something was lost. Calls live in calls_ and the other
 * lists refer to them by index, so calls_ may only grow until TakeCalls hands it over. EndChain
 * drops the open state but keeps the calls collected.
 */
#include "call_assembler.h"

#include <algorithm>
#include <string>

namespace qrv::tool {

namespace {

// The positions of a call's entries, in the order they are written.
enum Position : std::uint8_t {
    // The order carries meaning: Damage walks from the first to the last position, and a later
    // position stands for more of the call having been seen.
    kName,
    kFrame,
    kSize,
    kCalibration,
    kVehicle,
    kEcu,
    kEnd,
};

// Sets of positions are kept as one bit each: kSize is 2, so its bit is 4.
constexpr std::uint8_t Bit(std::uint8_t position) {
    return static_cast<std::uint8_t>(1U << position);
}

// Seven positions, 0 to 6, give seven bits.
constexpr std::uint8_t kAnyPosition = 0x7F;

// The position an entry puts its call at.
std::uint8_t PositionOf(const LogLineEntry& entry) {
    switch (entry.kind) {
        case EntryKind::Frame:
            return kFrame;
        case EntryKind::SizeBuffer:
            return kSize;
        case EntryKind::Parameter:
            switch (entry.parameter) {
                case ParameterName::RefCalibration:
                    return kCalibration;
                case ParameterName::Vehicule:
                    return kVehicle;
                case ParameterName::ECU:
                    return kEcu;
            }
            // A parameter outside the three names counts as the ECU, and TextOf makes the same
            // choice.
            return kEcu;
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
            // A null frame leaves no entry, so the size may follow the name directly. The size
            // itself cannot be missing: no later entry is accepted straight after a name or a
            // frame.
            return Bit(kName) | Bit(kFrame);
        case kCalibration:
            return Bit(kSize);
        case kVehicle:
            return Bit(kSize) | Bit(kCalibration);
        case kEcu:
            // Calibration and vehicle may both be absent, so the ECU can follow the size directly.
            return Bit(kSize) | Bit(kCalibration) | Bit(kVehicle);
        default:
            break;
    }
    if (kind == EntryKind::ReturnValue) {
        // A code is traced only after a call whose every argument was given.
        return Bit(kEcu);
    }
    // What is left is a parameter error, which may come at any point once the size has been
    // written.
    return Bit(kSize) | Bit(kCalibration) | Bit(kVehicle) | Bit(kEcu);
}

// How many bytes the frame entry of a call with this size lists.
std::size_t ListedFrameBytes(std::int32_t size, TestKind test) {
    // A size of zero or less lists nothing, and one above the test's frame size is cut to it. If
    // that were 8, a size of 20 would list 8 bytes and a size of 5 would list 5.
    return size <= 0 ? 0 : static_cast<std::size_t>(std::min(size, FrameSize(test)));
}

bool IsEnd(const LogLineEntry& entry) {
    return entry.kind == EntryKind::ReturnValue || entry.kind == EntryKind::ParameterError;
}

// The pointer leads into the call itself and is good only until calls_ grows.
std::optional<std::string>* TextOf(LoggedCall& call, ParameterName name) {
    switch (name) {
        case ParameterName::RefCalibration:
            return &call.calibration;
        case ParameterName::Vehicule:
            return &call.vehicle;
        case ParameterName::ECU:
            break;
    }
    return &call.ecu;
}

}  // namespace

bool CallAssembler::Accepts(const OpenCall& open, const LogLineEntry& entry, std::uint8_t position) const {
    const std::uint8_t before = PositionsBefore(position, entry.kind);
    // No call of this test can list more bytes than its frame has, so such an entry belongs
    // elsewhere.
    if (entry.kind == EntryKind::Frame && entry.frameCount > static_cast<std::size_t>(FrameSize(open.test))) {
        return false;
    }
    if (entry.kind == EntryKind::ParameterError && entry.test != open.test) {
        return false;
    }
    // For a member of a component one fitting position is enough. Its recorded contents are not
    // consulted, because entries that may be its own were not stored in it.
    if (open.component >= 0) {
        return (open.possible & before) != 0;
    }
    if ((Bit(open.position) & before) == 0) {
        return false;
    }
    // A certain call is held to what its own entries say.
    const LoggedCall& call = calls_[open.call];
    // The bytes already listed must agree with the size now given, which tells apart two calls
    // that both wait for a size.
    if (entry.kind == EntryKind::SizeBuffer && open.position == kFrame) {
        return call.frame.size() == ListedFrameBytes(entry.size, open.test);
    }
    // The position already proves that the ECU was given; the frame, the other two texts and the
    // exact size are checked here.
    if (entry.kind == EntryKind::ReturnValue) {
        return call.hasFrame && call.calibration && call.vehicle && call.size == FrameSize(open.test);
    }
    return true;
}

// A test call always opens a new call, even while others are open. Any other entry is matched
// against all open calls first, and only the number of takers decides what happens to it.
void CallAssembler::Take(const LogLineEntry& entry, LogPlace place) {
    if (entry.kind == EntryKind::TestCall) {
        LoggedCall call;
        call.place = place;
        call.time = std::string(entry.time);
        call.test = entry.test;
        calls_.push_back(std::move(call));
        // The call starts at its name, with no set of possible positions and outside any component
        // (-1).
        open_.push_back({calls_.size() - 1, entry.test, kName, 0, -1});
        stretch_.push_back(calls_.size() - 1);
        return;
    }
    const std::uint8_t position = PositionOf(entry);
    candidates_.clear();
    // The candidates are indexes into open_, so they hold only until a call is closed.
    for (std::size_t i = 0; i < open_.size(); ++i) {
        if (Accepts(open_[i], entry, position)) {
            candidates_.push_back(i);
        }
    }
    if (candidates_.empty()) {
        TakeStray(entry, place);
    } else if (candidates_.size() == 1) {
        TakeForCertain(candidates_.front(), entry, position);
    } else {
        TakeAmbiguous(candidates_, position);
    }
    // With nothing open, later entries cannot belong to the calls so far. A stray entry that finds
    // nothing open also comes through here, and the calls it has just marked then drop out of
    // previousStretch_.
    if (open_.empty()) {
        NoteQuietPoint();
    }
}

void CallAssembler::TakeForCertain(std::size_t openIndex, const LogLineEntry& entry, std::uint8_t position) {
    OpenCall& open = open_[openIndex];
    if (open.component >= 0) {
        // Its entries are mixed up with others', but this one can only be its own.
        open.possible = Bit(position);
        // The number is copied because CloseOpen erases the element that open refers to.
        const int component = open.component;
        if (position == kEnd) {
            CloseOpen(openIndex);
        }
        // Knowing this member's place may settle the others. If two members might own one end and
        // this one turns out to be at its ECU, the end belongs to the other, which is closed.
        ResolveComponent(component);
        return;
    }
    open.position = position;
    LoggedCall& call = calls_[open.call];
    switch (entry.kind) {
        case EntryKind::Frame:
            call.hasFrame = true;
            call.frame.assign(entry.frame.begin(),
                              entry.frame.begin() + static_cast<std::ptrdiff_t>(entry.frameCount));
            break;
        case EntryKind::SizeBuffer:
            call.size = entry.size;
            break;
        case EntryKind::Parameter:
            *TextOf(call, entry.parameter) = std::string(entry.value);
            break;
        case EntryKind::ReturnValue:
            call.end = CallEnd::ReturnValue;
            call.code = entry.code;
            break;
        case EntryKind::ParameterError:
            call.end = CallEnd::ParameterError;
            // A parameter error carries no verdict, so the code is set to the value that says so.
            call.code = kNoVerdictCode;
            break;
        default:
            break;
    }
    // Closing comes last, as open is no longer valid afterwards.
    if (position == kEnd) {
        CloseOpen(openIndex);
    }
}

void CallAssembler::TakeAmbiguous(const std::vector<std::size_t>& candidates, std::uint8_t position) {
    const int component = MergeComponents(candidates);
    for (const std::size_t index : candidates) {
        // The old positions stay in the set, since the entry may be another's. Two calls at their
        // size that meet one calibration entry are both at "size or calibration" afterwards.
        open_[index].possible |= Bit(position);
    }
    // The end is counted but closes nobody yet; ResolveComponent decides when it is clear whose it
    // was.
    if (position == kEnd) {
        ++components_[static_cast<std::size_t>(component)].unresolvedEnds;
    }
    ResolveComponent(component);
}

void CallAssembler::TakeStray(const LogLineEntry& entry, LogPlace place) {
    // Something of this call is missing (its name, or a line before). What the open calls and the
    // calls just before took may have been its own.
    Damage();
    // The stretch before the last quiet point is marked as well, because a call that looked
    // finished may have taken an entry of the damaged one.
    for (const std::vector<std::size_t>* stretch : {&stretch_, &previousStretch_}) {
        for (const std::size_t call : *stretch) {
            MarkCutOff(call);
        }
    }
    // An entry that ends nothing is only counted: it does not make a call of its own.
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
    if (entry.kind == EntryKind::ParameterError) {
        call.test = entry.test;
        call.end = CallEnd::ParameterError;
        call.code = kNoVerdictCode;
        // The size before push_back is the index the new call will get. TakeCalls uses it to look
        // at these calls again.
        errorOnly_.push_back(calls_.size());
    } else {
        call.end = CallEnd::ReturnValue;
        call.code = entry.code;
    }
    calls_.push_back(std::move(call));
}

void CallAssembler::Damage() {
    for (OpenCall& open : open_) {
        MarkCutOff(open.call);
        // Any of its entries may be the one lost, up to its end.
        const std::uint8_t from = open.component >= 0 ? open.possible : Bit(open.position);
        std::uint8_t reachable = 0;
        for (std::uint8_t position = kName; position <= kEnd; ++position) {
            // The mask covers all positions up to this one, so a position is reachable if the call
            // may already be there or earlier. For kSize, (4 << 1) - 1 = 7. A call known to be at
            // kSize can then be at positions 2 to 6, which is 0x7C.
            if ((from & ((Bit(position) << 1) - 1)) != 0) {
                reachable |= Bit(position);
            }
        }
        // A call that was certain gets a component of its own, so that from now on it is followed
        // by its set of positions.
        if (open.component < 0) {
            components_.push_back({});
            open.component = static_cast<int>(components_.size() - 1);
        }
        open.possible = reachable & kAnyPosition;
    }
}

void CallAssembler::MarkCutOff(std::size_t call) {
    LoggedCall& logged = calls_[call];
    logged.contentTrusted = false;
    // A call already marked as interleaved keeps that status and loses only the trust in its
    // content.
    if (logged.status == CallStatus::Complete) {
        logged.status = CallStatus::CutOff;
    }
}

void CallAssembler::MakeUncertain(OpenCall& open, int component) {
    // Only a call that was certain until now starts from its single position; a member of a
    // component keeps the set it has.
    if (open.component < 0) {
        open.possible = Bit(open.position);
    }
    open.component = component;
    LoggedCall& call = calls_[open.call];
    call.status = CallStatus::Interleaved;
    call.contentTrusted = false;
}

int CallAssembler::MergeComponents(const std::vector<std::size_t>& candidates) {
    int target = -1;
    for (const std::size_t index : candidates) {
        if (open_[index].component >= 0) {
            target = open_[index].component;
            break;
        }
    }
    if (target < 0) {
        components_.push_back({});
        target = static_cast<int>(components_.size() - 1);
    }
    for (const std::size_t index : candidates) {
        const int from = open_[index].component;
        if (from >= 0 && from != target) {
            // The unresolved ends move along and the old count is zeroed, so none is counted
            // twice. The emptied component stays in the vector, because erasing it would shift the
            // numbers that open calls hold.
            components_[static_cast<std::size_t>(target)].unresolvedEnds +=
                components_[static_cast<std::size_t>(from)].unresolvedEnds;
            components_[static_cast<std::size_t>(from)].unresolvedEnds = 0;
            // All open calls of the old component move, not just the candidates; otherwise its
            // other members would be left behind without their ends.
            for (OpenCall& open : open_) {
                if (open.component == from) {
                    open.component = target;
                }
            }
        }
        MakeUncertain(open_[index], target);
    }
    return target;
}

void CallAssembler::ResolveComponent(int component) {
    Component& group = components_[static_cast<std::size_t>(component)];
    if (group.unresolvedEnds == 0) {
        return;
    }
    std::size_t mayHaveEnded = 0;
    for (const OpenCall& open : open_) {
        if (open.component == component && (open.possible & Bit(kEnd)) != 0) {
            ++mayHaveEnded;
        }
    }
    // Each of those ends belongs to a different member that may have ended: when there are as
    // many such members as ends, every one of them has ended.
    if (mayHaveEnded > group.unresolvedEnds) {
        return;
    }
    group.unresolvedEnds = 0;
    // Going backwards keeps the indexes still to be visited valid, as CloseOpen shifts the
    // elements behind the erased one.
    for (std::size_t i = open_.size(); i-- > 0;) {
        if (open_[i].component == component && (open_[i].possible & Bit(kEnd)) != 0) {
            CloseOpen(i);
        }
    }
}

// The call's record stays in calls_. Later elements of open_ move down by one, so indexes and
// references held by a caller go stale.
void CallAssembler::CloseOpen(std::size_t openIndex) {
    open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(openIndex));
}

void CallAssembler::NoteQuietPoint() {
    previousStretch_ = std::move(stretch_);
    // A vector that was moved from has no guaranteed content, so it is cleared explicitly.
    stretch_.clear();
}

// Calls still open have no end and become cut off, unless they already have another status.
// Component numbers are held only by open calls, so both lists can be emptied together.
void CallAssembler::EndChain() {
    for (const OpenCall& open : open_) {
        LoggedCall& call = calls_[open.call];
        if (call.status == CallStatus::Complete) {
            call.status = CallStatus::CutOff;
        }
    }
    open_.clear();
    components_.clear();
    stretch_.clear();
    previousStretch_.clear();
}

std::vector<LoggedCall> CallAssembler::TakeCalls(const std::vector<bool>& fileHasTraces) {
    EndChain();
    for (const std::size_t index : errorOnly_) {
        LoggedCall& call = calls_[index];
        // In a file without traces the missing start of a parameter error is no sign of damage, so
        // the call gets its own status. A file number beyond the vector leaves the call cut off.
        if (call.place.file < fileHasTraces.size() && !fileHasTraces[call.place.file]) {
            call.status = CallStatus::BelowInfo;
        }
    }
    // These indexes mean nothing once calls_ has been handed over.
    errorOnly_.clear();
    return std::move(calls_);
}

}  // namespace qrv::tool
