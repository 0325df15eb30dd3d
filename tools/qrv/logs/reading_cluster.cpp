/*
 * Follows calls with interleaved entries by keeping the possible readings, each one way to share
 * out the entries among the calls. The readings lie end to end in states_, reading r from
 * starts_[r] up to starts_[r + 1]; members_ holds what is settled per call. Take and LoseOneEntry
 * build the next readings aside, fold alike ones together and install them only if few enough
 * remain; otherwise they return false and the readings stay as they were. LostView then gives the
 * form that LostCalls::Add takes. Members, and states within a reading, are ordered by call
 * number.
 */
#include "logs/reading_cluster.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace qrv::tool::assembly {

namespace {

// One bit for each pair of test and position, in blocks of kPositionCount bits per test: test
// value 1 at position 2 gets bit kPositionCount + 2. The pairs must fit in 32 bits.
std::uint32_t SignatureBit(TestKind test, std::uint8_t position) {
    return 1U << (static_cast<unsigned>(test) * kPositionCount + position);
}

// The signature bits of the calls that may take the entry by their test and position alone.
std::uint32_t SignatureOf(const CallEntry& entry) {
    std::uint32_t bits = 0;
    const PositionSet before = PositionsBefore(entry.position, entry.kind);
    for (const TestKind test : kAllTestKinds) {
        if (!FitsTest(test, entry)) {
            continue;
        }
        for (std::uint8_t position = kName; position < kEnd; ++position) {
            if ((before & Bit(position)) != 0) {
                bits |= SignatureBit(test, position);
            }
        }
    }
    return bits;
}

// The entries that a call at that state may have taken next, were their lines lost: values unknown.
std::vector<CallEntry> LostEntriesAfter(const CallState& state) {
    std::vector<CallEntry> lost;
    // What follows are candidates only; LoseOneEntry still asks Accepts about each.
    const PositionSet next = PositionsAfterOneMore(Bit(state.position));
    for (std::uint8_t position = kFrame; position <= kEnd; ++position) {
        if ((next & Bit(position)) == 0) {
            continue;
        }
        CallEntry entry;
        entry.known = false;
        entry.position = position;
        entry.frameCount = kUnknownFrameCount;
        entry.test = state.test;
        if (position == kEnd) {
            // A call can end in two ways, so a lost end gives two candidates.
            for (const EntryKind end : {EntryKind::ReturnValue, EntryKind::ParameterError}) {
                entry.kind = end;
                lost.push_back(entry);
            }
            continue;
        }
        entry.kind = position == kFrame  ? EntryKind::Frame
                     : position == kSize ? EntryKind::SizeBuffer
                                         : EntryKind::Parameter;
        lost.push_back(entry);
    }
    return lost;
}

// Of the open calls only: the ended ones take no entry.
std::uint64_t StandingsHash(std::span<const CallState> reading) {
    // The multiplications wrap around, as unsigned arithmetic does. Call numbers and standings go
    // in by call order, so readings that stand alike get equal hashes. Equal hashes prove nothing
    // by themselves, which is why KeepAlikeAsOne also asks StandAlike.
    std::uint64_t hash = 1469598103934665603ULL;
    for (const CallState& state : reading) {
        if (state.Open()) {
            hash = (hash ^ state.call) * 1099511628211ULL;
            hash = (hash ^ state.Standing()) * 1099511628211ULL;
        }
    }
    return hash;
}

// Walks both lists at once and steps over ended calls, so readings that differ only in those count
// as alike. Both must be in call order.
bool StandAlike(std::span<const CallState> first, std::span<const CallState> second) {
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        while (i < first.size() && !first[i].Open()) {
            ++i;
        }
        while (j < second.size() && !second[j].Open()) {
            ++j;
        }
        // If only one list has run out, the other still has an open call, and the two differ.
        if (i == first.size() || j == second.size()) {
            return i == first.size() && j == second.size();
        }
        if (first[i].call != second[j].call || first[i].Standing() != second[j].Standing()) {
            return false;
        }
        ++i;
        ++j;
    }
}

// The two readings as one: the states of each call merged, those of only one kept.
void MergeInto(std::vector<CallState>& merged, std::span<const CallState> first,
               std::span<const CallState> second) {
    // Merges two lists sorted by call number into a sorted one: calls 1, 3 and calls 1, 2 give 1,
    // 2, 3, with the two states of call 1 merged. The target must not be the storage behind either
    // span, as it grows while they are read.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < first.size() || j < second.size()) {
        if (j == second.size() || (i < first.size() && first[i].call < second[j].call)) {
            merged.push_back(first[i++]);
        } else if (i == first.size() || second[j].call < first[i].call) {
            merged.push_back(second[j++]);
        } else {
            merged.push_back(first[i++]);
            merged.back().Merge(second[j++]);
        }
    }
}

}  // namespace

// Each state starts as a reading of its own that holds just this call, so starts_ gets one offset
// more than there are states. The call numbers in the states given are overwritten.
ReadingCluster::ReadingCluster(std::uint32_t call, std::span<const CallState> states)
    : members_{{call, {}, false}} {
    starts_.push_back(0);
    for (const CallState& state : states) {
        states_.push_back(state);
        states_.back().call = call;
        starts_.push_back(states_.size());
    }
    KeepAlikeAsOne(states_, starts_);
    UpdateSignature();
}

// The call has to be a member: for any other number the binary search gives the place of the next
// larger one, or the number of members.
std::size_t ReadingCluster::MemberIndex(std::uint32_t call) const {
    return static_cast<std::size_t>(
        std::lower_bound(members_.begin(), members_.end(), call,
                         [](const Member& member, std::uint32_t number) { return member.call < number; }) -
        members_.begin());
}

// Has to follow each change of a state's test or position, or MayTake would answer for the old
// states.
void ReadingCluster::UpdateSignature() {
    signature_ = 0;
    for (const CallState& state : states_) {
        signature_ |= state.Open() ? SignatureBit(state.test, state.position) : 0;
    }
}

void ReadingCluster::Install(std::vector<CallState> states, std::vector<std::size_t> starts) {
    states_ = std::move(states);
    starts_ = std::move(starts);
    UpdateSignature();
}

// A quick check that does not go through the states. True means only that an open state in some
// reading has a fitting test and position; Accepts decides later, in Take.
bool ReadingCluster::MayTake(const CallEntry& entry) const {
    return (signature_ & SignatureOf(entry)) != 0;
}

// Counts pairs of reading and call, which is the number of readings Take would build before alike
// ones are folded.
std::size_t ReadingCluster::Takers(const CallEntry& entry, std::size_t& work) const {
    work += states_.size();
    return static_cast<std::size_t>(std::count_if(
        states_.begin(), states_.end(), [&entry](const CallState& state) { return state.Accepts(entry); }));
}

// Appends a copy of the reading in which the call at index changed has taken the entry. members_
// is changed at once, before it is known whether the new readings will be kept, so callers save it
// first and put it back on failure.
void ReadingCluster::AddReading(std::span<const CallState> reading, std::size_t changed,
                                const CallEntry& entry, std::vector<CallState>& states,
                                std::vector<std::size_t>& starts) {
    for (std::size_t i = 0; i < reading.size(); ++i) {
        // A copy, since one old reading can be the start of several new ones. Calls that had
        // already ended grow one step older in it.
        CallState state = reading[i];
        if (i == changed) {
            state.Apply(entry);
            members_[MemberIndex(state.call)].endedSomewhere |= !state.Open();
        } else if (!state.Open() && ++state.age > kEndedKept) {
            // The reading has held long enough: what it gave the call is the call's.
            members_[MemberIndex(state.call)].ended.Merge(state);
            continue;
        }
        states.push_back(state);
    }
    starts.push_back(states.size());
}

// Changes the state in place and builds no new reading. Apply comes after the loop, so when this
// returns false nothing has changed and Take can go on the general way.
bool ReadingCluster::TakeAlone(const CallEntry& entry) {
    // The usual case: one reading, one call in it that can take the entry, none ended in it.
    if (Readings() != 1) {
        return false;
    }
    CallState* taker = nullptr;
    for (CallState& state : states_) {
        // An ended call has to grow older, which happens in AddReading, and a second taker calls
        // for a second reading; neither can be done in place.
        if (!state.Open() || (state.Accepts(entry) && taker != nullptr)) {
            return false;
        }
        taker = state.Accepts(entry) ? &state : taker;
    }
    if (taker == nullptr) {
        return false;
    }
    taker->Apply(entry);
    members_[MemberIndex(taker->call)].endedSomewhere |= !taker->Open();
    UpdateSignature();
    return true;
}

// Replaces each reading by one for each call in it that accepts the entry: two readings with 2 and
// 1 takers become 3. A reading in which no call accepts it does not agree with the log and drops
// out. False means too many readings, or none left.
bool ReadingCluster::Take(const CallEntry& entry, std::size_t most, std::size_t& work) {
    if (TakeAlone(entry)) {
        work += states_.size();
        return true;
    }
    const std::size_t ways = Takers(entry, work);
    // Many more ways than may remain once alike ones are kept as one: too many to follow.
    if (ways > 4 * most) {
        return false;
    }
    const std::vector<Member> before = members_;
    std::vector<CallState> states;
    std::vector<std::size_t> starts{0};
    for (std::size_t reading = 0; reading < Readings(); ++reading) {
        const std::span<const CallState> calls = Reading(reading);
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].Accepts(entry)) {
                AddReading(calls, i, entry, states, starts);
            }
        }
    }
    work += states.size();
    KeepAlikeAsOne(states, starts);
    // A size of 1 is the lone offset 0: no reading survived. The limit applies after folding: with
    // most at 10, up to 40 ways are built, and at most 10 readings may remain.
    if (starts.size() == 1 || starts.size() - 1 > most) {
        members_ = before;
        return false;
    }
    Install(std::move(states), std::move(starts));
    return true;
}

bool ReadingCluster::LoseOneEntry(std::size_t most, std::size_t& work) {
    const std::vector<Member> before = members_;
    // The present readings stay and each possible lost entry adds another, so unlike in Take the
    // list cannot become empty.
    std::vector<CallState> states = states_;  // no entry of these calls was lost there
    std::vector<std::size_t> starts = starts_;
    work += states_.size();
    for (std::size_t reading = 0; reading < Readings(); ++reading) {
        const std::span<const CallState> calls = Reading(reading);
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (!calls[i].Open()) {
                continue;
            }
            for (const CallEntry& lost : LostEntriesAfter(calls[i])) {
                if (calls[i].Accepts(lost)) {
                    AddReading(calls, i, lost, states, starts);
                }
            }
        }
    }
    work += states.size();
    KeepAlikeAsOne(states, starts);
    if (starts.size() - 1 > most) {
        members_ = before;
        return false;
    }
    Install(std::move(states), std::move(starts));
    return true;
}

// Each reading of one cluster can go with each of the other: 2 and 3 readings give 6. The two
// clusters must have no call in common, or a reading would hold two states for it.
void ReadingCluster::Absorb(const ReadingCluster& other) {
    std::vector<CallState> states;
    std::vector<std::size_t> starts{0};
    states.reserve(Readings() * other.Readings() * (States() + other.States()));
    for (std::size_t mine = 0; mine < Readings(); ++mine) {
        for (std::size_t theirs = 0; theirs < other.Readings(); ++theirs) {
            const std::size_t from = states.size();
            states.insert(states.end(), Reading(mine).begin(), Reading(mine).end());
            states.insert(states.end(), other.Reading(theirs).begin(), other.Reading(theirs).end());
            // Restores call order within the new reading, which StandAlike and MergeInto need.
            std::sort(states.begin() + static_cast<std::ptrdiff_t>(from), states.end(),
                      [](const CallState& a, const CallState& b) { return a.call < b.call; });
            starts.push_back(states.size());
        }
    }
    // Taken before the insertion, this marks where the two sorted runs meet. The joined list must
    // be sorted for the binary search in MemberIndex.
    const std::size_t mine = members_.size();
    members_.insert(members_.end(), other.members_.begin(), other.members_.end());
    std::inplace_merge(members_.begin(), members_.begin() + static_cast<std::ptrdiff_t>(mine), members_.end(),
                       [](const Member& a, const Member& b) { return a.call < b.call; });
    states_ = std::move(states);
    starts_ = std::move(starts);
    // No state changed its test or position, so the bits of both together are the new signature.
    signature_ |= other.signature_;
}

// Meant for a cluster with one reading left, as only the first is looked at. Its calls then no
// longer depend on each other and can go on in clusters of their own. The member is copied whole,
// so what was settled for the call goes along.
std::vector<ReadingCluster> ReadingCluster::Split() const {
    std::vector<ReadingCluster> single;
    for (const CallState& state : Reading(0)) {
        single.emplace_back(state.call, std::span<const CallState>(&state, 1));
        // A call that ended in the one reading left is done (RemoveDone): every one here is open.
        single.back().members_.front() =
            *std::find_if(members_.begin(), members_.end(),
                          [&state](const Member& member) { return member.call == state.call; });
    }
    return single;
}

// Merges what was settled for a call with its state in each reading. The result is in the order of
// members_, and LostView pairs the two by index.
std::vector<CallContent> ReadingCluster::Contents() const {
    std::vector<CallContent> contents;
    for (const Member& member : members_) {
        contents.push_back(member.ended);
    }
    for (const CallState& state : states_) {
        contents[MemberIndex(state.call)].Merge(state);
    }
    return contents;
}

// Takes the smallest and largest number of entries of each position over the readings. The calls
// are appended, while both counts are overwritten. At least one reading is needed, or fewest would
// keep SIZE_MAX.
void ReadingCluster::LostView(std::vector<LostCalls::Call>& calls, LostCalls::Counts& fewest,
                              LostCalls::Counts& most) const {
    fewest.fill(SIZE_MAX);
    most.fill(0);
    for (std::size_t reading = 0; reading < Readings(); ++reading) {
        // A call ended in this reading took its size and its end, and may have taken the others.
        // Those of its calls that ended long enough ago are no longer in it.
        const std::span<const CallState> calls = Reading(reading);
        // With 3 members and 2 states in the reading, 1 call has left it. If one of the two states
        // took a size, the sizes are 2 at least and 2 at most; with a frame instead, 1 at least
        // and 2 at most.
        const std::size_t ended = members_.size() - calls.size();
        for (std::uint8_t position = kFrame; position < kPositionCount; ++position) {
            std::size_t took = 0;
            for (const CallState& state : calls) {
                took += state.Took(position) ? 1 : 0;
            }
            const bool certainly = position == kSize || position == kEnd;
            fewest[position] = std::min(fewest[position], took + (certainly ? ended : 0));
            most[position] = std::max(most[position], took + ended);
        }
    }
    // The loop starts at kFrame, so SIZE_MAX would still stand here and enter the sums in
    // LostCalls::Add.
    fewest[kName] = 0;
    const std::vector<CallContent> contents = Contents();
    for (std::size_t member = 0; member < members_.size(); ++member) {
        LostCalls::Call call;
        call.call = members_[member].call;
        call.content = contents[member];
        call.tests = contents[member].Tests();
        // An ended state may have left its readings already, so the end comes from the flag; the
        // last loop adds the positions that the states still show.
        call.positions = members_[member].endedSomewhere ? Bit(kEnd) : 0;
        calls.push_back(call);
    }
    for (const CallState& state : states_) {
        // The list may have held calls before, so this cluster's part begins at its size less the
        // number of members.
        calls[calls.size() - members_.size() + MemberIndex(state.call)].positions |= Bit(state.position);
    }
}

// Folds readings whose open calls stand alike, so that later entries do not multiply them, and
// merges what they gave their calls. The result is in the order of the hashes, not in the order
// given.
void ReadingCluster::KeepAlikeAsOne(std::vector<CallState>& states, std::vector<std::size_t>& starts) {
    const std::size_t readings = starts.size() - 1;
    if (readings <= 1) {
        return;
    }
    const auto reading = [&](std::size_t index) {
        return std::span<const CallState>(states.data() + starts[index], states.data() + starts[index + 1]);
    };
    std::vector<std::pair<std::uint64_t, std::size_t>> order(readings);
    for (std::size_t index = 0; index < readings; ++index) {
        order[index] = {StandingsHash(reading(index)), index};
    }
    // Brings equal hashes together, so a reading is compared only with the kept ones of its own
    // hash.
    std::sort(order.begin(), order.end());
    // The readings kept, each a list of states; those of one hash side by side.
    std::vector<std::vector<CallState>> kept;
    std::size_t groupStart = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::span<const CallState> next = reading(order[i].second);
        // For hashes 7, 7, 9 with the first two alike, kept holds 1 reading when the 9 comes, so
        // groupStart becomes 1 and the third reading is compared with none.
        if (i > 0 && order[i].first != order[i - 1].first) {
            groupStart = kept.size();
        }
        bool merged = false;
        for (std::size_t at = groupStart; at < kept.size() && !merged; ++at) {
            if (StandAlike(kept[at], next)) {
                // A separate list, because kept[at] is still read while the merged one is written.
                std::vector<CallState> both;
                MergeInto(both, kept[at], next);
                kept[at] = std::move(both);
                merged = true;
            }
        }
        if (!merged) {
            kept.emplace_back(next.begin(), next.end());
        }
    }
    // Built aside, since the spans that reading returns point into states; only then are states
    // and starts replaced.
    std::vector<CallState> flat;
    std::vector<std::size_t> flatStarts{0};
    flat.reserve(states.size());
    for (const std::vector<CallState>& one : kept) {
        flat.insert(flat.end(), one.begin(), one.end());
        flatStarts.push_back(flat.size());
    }
    states = std::move(flat);
    starts = std::move(flatStarts);
}

}  // namespace qrv::tool::assembly
