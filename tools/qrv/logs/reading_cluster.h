// Open calls whose entries may be each other's, with every reading of the log that remains: each
// way of giving every entry so far to a call that could take it next. A reading holds the calls
// still open in it, and for a while those that have just ended in it (a reading may yet prove
// impossible, and what it gave them with it); then what a call was given in a reading where it
// has ended is kept with the call. Readings whose open calls stand alike are kept as one
// (CallState), so that their number stays small, and a call open in no reading any longer is done.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "logs/call_content.h"
#include "logs/call_state.h"
#include "logs/lost_calls.h"

namespace qrv::tool::assembly {

class ReadingCluster {
  public:
    // A call that has just started, in each of the states given (one per test it may be of).
    ReadingCluster(std::uint32_t call, std::span<const CallState> states);

    std::size_t Members() const { return members_.size(); }
    std::size_t Readings() const { return starts_.size() - 1; }
    std::size_t States() const { return states_.size() + members_.size(); }
    // How many entries a reading keeps a call that has ended in it, before the call keeps what
    // that reading gave it.
    static constexpr std::uint8_t kEndedKept = 16;
    std::uint32_t Call(std::size_t member) const { return members_[member].call; }

    // A quick test before Takers: false when no call of the cluster can take the entry.
    bool MayTake(const CallEntry& entry) const;
    // How many states of the open calls can take the entry; work counts the states looked at.
    std::size_t Takers(const CallEntry& entry, std::size_t& work) const;
    // Gives the entry, in every reading, to each call that can take it. False, and nothing
    // changed, when more than most readings would remain.
    bool Take(const CallEntry& entry, std::size_t most, std::size_t& work);
    // A line that is not an entry: in every reading, any call may have taken one entry more there
    // (its value lost), or none. False, and nothing changed, when more than most would remain.
    bool LoseOneEntry(std::size_t most, std::size_t& work);
    // The readings of both at once: every reading of this with every reading of the other.
    void Absorb(const ReadingCluster& other);

    // Takes out the calls open in no reading: finish(call, what the readings tell of it).
    template <typename Finish>
    void RemoveDone(Finish finish);
    // With one reading left, each call stands for itself: one cluster per call.
    std::vector<ReadingCluster> Split() const;
    // What the readings tell of each call, ended or not (for the end of a run of files).
    std::vector<CallContent> Contents() const;
    // The calls as LostCalls follows them, with the entries they took together.
    void LostView(std::vector<LostCalls::Call>& calls, LostCalls::Counts& fewest,
                  LostCalls::Counts& most) const;

  private:
    struct Member {
        std::uint32_t call = 0;
        CallContent ended;  // its states in the readings where it has ended
        bool endedSomewhere = false;
    };

    ReadingCluster() = default;
    std::span<const CallState> Reading(std::size_t reading) const {
        return {states_.data() + starts_[reading], states_.data() + starts_[reading + 1]};
    }
    Member& MemberOf(std::uint32_t call) { return members_[MemberIndex(call)]; }
    bool TakeAlone(const CallEntry& entry);
    std::size_t MemberIndex(std::uint32_t call) const;
    void UpdateSignature();
    // Adds the reading, with the state at changed applied with entry; the calls ended in it one
    // entry older, and those ended long enough kept with the calls.
    void AddReading(std::span<const CallState> reading, std::size_t changed, const CallEntry& entry,
                    std::vector<CallState>& states, std::vector<std::size_t>& starts);
    // Keeps as one the readings whose open calls stand alike.
    static void KeepAlikeAsOne(std::vector<CallState>& states, std::vector<std::size_t>& starts);
    void Install(std::vector<CallState> states, std::vector<std::size_t> starts);

    std::vector<Member> members_;
    std::vector<CallState> states_;    // the open calls of each reading in turn, by call
    std::vector<std::size_t> starts_;  // where each reading starts in states_, then the end
    std::uint32_t signature_ = 0;      // one bit per test and position that some open call is at
};

template <typename Finish>
void ReadingCluster::RemoveDone(Finish finish) {
    std::vector<bool> open(members_.size(), false);
    for (const CallState& state : states_) {
        open[MemberIndex(state.call)] = open[MemberIndex(state.call)] || state.Open();
    }
    if (std::find(open.begin(), open.end(), false) == open.end()) {
        return;
    }
    // What the readings that remain gave those that have ended is theirs.
    std::vector<CallState> states;
    std::vector<std::size_t> starts{0};
    for (std::size_t reading = 0; reading < Readings(); ++reading) {
        for (const CallState& state : Reading(reading)) {
            if (open[MemberIndex(state.call)]) {
                states.push_back(state);
            } else {
                MemberOf(state.call).ended.Merge(state);
            }
        }
        starts.push_back(states.size());
    }
    std::vector<Member> kept;
    for (std::size_t member = 0; member < members_.size(); ++member) {
        if (open[member]) {
            kept.push_back(members_[member]);
        } else {
            finish(members_[member].call, members_[member].ended);
        }
    }
    members_ = std::move(kept);
    Install(std::move(states), std::move(starts));
}

}  // namespace qrv::tool::assembly
