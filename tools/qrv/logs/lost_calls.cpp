/*
 * Tracks calls by the sets of tests and positions still possible for them. A group number packs
 * both sets, groups_ holds record indices under it, and occupied_ lists the groups that are not
 * empty. Add brings calls in, Take and LoseOneEntry move them between groups as their sets widen
 * or narrow, and ApplyCounts uses the shared entry counts to rule out positions and to finish
 * calls. Each step has to keep groups_, occupied_, alive_ and the counts in agreement.
 */
#include "logs/lost_calls.h"

#include <algorithm>

namespace qrv::tool::assembly {

namespace {

// The positions from this one on.
constexpr PositionSet FromOn(std::uint8_t position) {
    // Bit(position) - 1 has the bits of the earlier positions: for position 2 it is binary 11, so
    // positions 0 and 1 are cleared.
    return static_cast<PositionSet>(((1U << kPositionCount) - 1) & ~(Bit(position) - 1U));
}

bool MayTakeAt(TestSet tests, PositionSet positions, const CallEntry& entry) {
    return (positions & PositionsBefore(entry.position, entry.kind)) != 0 && TestsThatFit(tests, entry) != 0;
}

}  // namespace

LostCalls::LostCalls() = default;

// Adds to occupied_ and erases from it, so callers loop over a copy. Moving a group onto itself
// has to stop here: source and target would be one vector, and clearing it would lose the calls.
void LostCalls::Move(std::size_t from, std::size_t to) {
    if (from == to || groups_[from].empty()) {
        return;
    }
    std::vector<std::uint32_t>& source = groups_[from];
    std::vector<std::uint32_t>& target = groups_[to];
    if (target.empty()) {
        occupied_.push_back(to);
    }
    // The smaller joins the larger: each call is moved a few times at most.
    if (source.size() > target.size()) {
        source.swap(target);
    }
    target.insert(target.end(), source.begin(), source.end());
    source.clear();
    occupied_.erase(std::find(occupied_.begin(), occupied_.end(), from));
}

// The bounds can be summed because the entries behind them were taken by different calls. With
// losses_ kept in the record, Finish can tell whether a line was lost after the call joined.
void LostCalls::Add(const std::vector<Call>& calls, const Counts& fewest, const Counts& most) {
    for (const Call& call : calls) {
        const std::size_t group = GroupOf(call.tests, call.positions);
        if (groups_[group].empty()) {
            occupied_.push_back(group);
        }
        groups_[group].push_back(static_cast<std::uint32_t>(records_.size()));
        records_.push_back({call.call, call.content, losses_});
    }
    alive_ += calls.size();
    for (std::size_t position = 0; position < kPositionCount; ++position) {
        fewest_[position] += fewest[position];
        most_[position] += most[position];
    }
}

bool LostCalls::MayTake(const CallEntry& entry, std::size_t& work) const {
    work += occupied_.size();
    return std::any_of(occupied_.begin(), occupied_.end(), [&entry](std::size_t group) {
        return MayTakeAt(TestsOf(group), PositionsOf(group), entry);
    });
}

void LostCalls::Take(const CallEntry& entry, std::vector<Call>& ended, std::size_t& work) {
    work += occupied_.size();
    // Takers are collected first, since the moves below change occupied_. An entry that no call
    // may take leaves the calls and counts as they are.
    std::vector<std::size_t> takers;
    std::size_t calls = 0;
    for (const std::size_t group : occupied_) {
        if (MayTakeAt(TestsOf(group), PositionsOf(group), entry)) {
            takers.push_back(group);
            calls += groups_[group].size();
        }
    }
    if (calls == 0) {
        return;
    }
    if (calls == 1) {
        // Only one call can have written it: the entry is that call's own.
        const std::size_t group = takers.front();
        const std::uint32_t record = groups_[group].front();
        records_[record].content.Took(entry);
        // This end is not added to the counts, because its call leaves together with it.
        if (entry.position == kEnd) {
            groups_[group].clear();
            occupied_.erase(std::find(occupied_.begin(), occupied_.end(), group));
            Finish(record, ended);
            Forget(1);
        } else {
            // Here both sets narrow: to the tests that fit the entry and to this one position.
            Move(group, GroupOf(TestsThatFit(TestsOf(group), entry), Bit(entry.position)));
            ++fewest_[entry.position];
            ++most_[entry.position];
        }
    } else {
        // One of several took it, unknown which, so each keeps its old positions and gains this
        // one, and the tests stay. Positions are the low bits of a group number, so the bit can be
        // set in it directly.
        for (const std::size_t group : takers) {
            Move(group, group | Bit(entry.position));
        }
        ++fewest_[entry.position];
        ++most_[entry.position];
    }
    ApplyCounts(ended);
}

void LostCalls::LoseOneEntry() {
    // Counted even when no call is here; a call that joins later records the new count and is not
    // marked for this loss.
    ++losses_;
    if (alive_ == 0) {
        return;
    }
    const std::vector<std::size_t> groups = occupied_;
    for (const std::size_t group : groups) {
        Move(group, group | PositionsAfterOneMore(PositionsOf(group)));
    }
    // The lost line need not have been an entry of these calls, so only the upper bounds rise.
    for (std::size_t position = kFrame; position < kPositionCount; ++position) {
        ++most_[position];
    }
}

// Repeats until nothing changes, as a finished call lowers alive_ and can make a rule hold that
// did not before. With 3 calls alive and 3 sizes taken, none can still stand before its size.
void LostCalls::ApplyCounts(std::vector<Call>& ended) {
    for (bool changed = true; changed && alive_ > 0;) {
        changed = false;
        // Every call took an entry of the position: none stands before it any longer.
        for (std::uint8_t position = kFrame; position < kEnd && alive_ > 0; ++position) {
            if (fewest_[position] < alive_) {
                continue;
            }
            const std::vector<std::size_t> groups = occupied_;
            for (const std::size_t group : groups) {
                // A group with no position from here on is left as it is, since an empty set would
                // place its calls nowhere.
                const PositionSet kept = PositionsOf(group) & FromOn(position);
                if (kept != PositionsOf(group) && kept != 0) {
                    Move(group, GroupOf(TestsOf(group), kept));
                    changed = true;
                }
            }
        }
        // As many ends taken as calls: every one has ended.
        if (fewest_[kEnd] >= alive_) {
            const std::vector<std::size_t> groups = occupied_;
            for (const std::size_t group : groups) {
                FinishGroup(group, ended);
            }
            Forget(alive_);
            break;
        }
        // Each end taken belongs to a different call that may have ended: when there are as many
        // of those as ends, every one of them has ended.
        std::size_t mayHaveEnded = 0;
        for (const std::size_t group : occupied_) {
            mayHaveEnded += (PositionsOf(group) & Bit(kEnd)) != 0 ? groups_[group].size() : 0;
        }
        // With 5 calls alive, 2 ends taken and just 2 calls that may have ended, both have. The
        // ends are subtracted here because Forget stops before kEnd.
        if (mayHaveEnded > 0 && mayHaveEnded <= fewest_[kEnd]) {
            const std::vector<std::size_t> groups = occupied_;
            for (const std::size_t group : groups) {
                if ((PositionsOf(group) & Bit(kEnd)) != 0) {
                    FinishGroup(group, ended);
                }
            }
            fewest_[kEnd] -= mayHaveEnded;
            most_[kEnd] -= std::min(most_[kEnd], mayHaveEnded);
            Forget(mayHaveEnded);
            changed = true;
        }
    }
    // Groups refer to records by index, so records are not removed one by one but together, once
    // no call is left.
    if (alive_ == 0) {
        records_.clear();
        fewest_ = {};
        most_ = {};
    }
}

void LostCalls::Forget(std::size_t count) {
    // Each call that ended had taken its size; of the other entries, each may or may not have been
    // one of its own.
    alive_ -= count;
    for (std::uint8_t position = kFrame; position < kEnd; ++position) {
        // With 3 frames surely taken and one call gone, 2 are still sure, as that call may have
        // had one of the three.
        fewest_[position] -= std::min(fewest_[position], count);
        if (position == kSize) {
            most_[position] -= std::min(most_[position], count);
        }
        most_[position] = std::min(most_[position], alive_);
    }
}

// The group must be occupied, or find returns the end and erase is undefined. alive_ is left to
// the caller, who follows with Forget or sets it to 0.
void LostCalls::FinishGroup(std::size_t group, std::vector<Call>& ended) {
    for (const std::uint32_t record : groups_[group]) {
        Finish(record, ended);
    }
    groups_[group].clear();
    occupied_.erase(std::find(occupied_.begin(), occupied_.end(), group));
}

void LostCalls::Finish(std::uint32_t record, std::vector<Call>& ended) {
    Call call;
    call.call = records_[record].call;
    call.content = records_[record].content;
    // An end it took without certainty may have been any of those taken meanwhile.
    call.content.ForgetCodesUnlessKnown();
    call.tests = call.content.Tests();
    call.damaged = records_[record].losses != losses_;
    ended.push_back(call);
}

// Calls come out group by group, not by call number.
void LostCalls::TakeAll(std::vector<Call>& calls) {
    const std::vector<std::size_t> groups = occupied_;
    for (const std::size_t group : groups) {
        FinishGroup(group, calls);
    }
    records_.clear();
    alive_ = 0;
    fewest_ = {};
    most_ = {};
}

}  // namespace qrv::tool::assembly
