// Calls whose readings became too many to follow, or across which a line was lost: of each, only
// the positions it may be at, the tests it may be of and what it is known to have been given.
// Calls that may stand alike are kept together, so that the work per entry does not grow with
// their number. Counts of the entries they took together show when every one of them has taken an
// entry of a kind (a call takes at most one of each), and when all that may have ended have.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "logs/call_content.h"
#include "logs/call_positions.h"

namespace qrv::tool::assembly {

class LostCalls {
  public:
    // How many entries of each position some calls took together.
    using Counts = std::array<std::size_t, kPositionCount>;

    struct Call {
        std::uint32_t call = 0;
        TestSet tests = 0;
        PositionSet positions = 0;
        CallContent content;
        bool damaged = false;  // a line was lost while it was among them
    };

    LostCalls();

    bool Empty() const { return alive_ == 0; }
    std::size_t Size() const { return alive_; }

    // Calls that join, with the entries they took together: at least fewest, at most most.
    void Add(const std::vector<Call>& calls, const Counts& fewest, const Counts& most);
    // Whether any of them may take the entry; work counts the groups looked at.
    bool MayTake(const CallEntry& entry, std::size_t& work) const;
    // Gives the entry to one of those that may take it (only one: that one certainly). The calls
    // known to have ended since are added to ended.
    void Take(const CallEntry& entry, std::vector<Call>& ended, std::size_t& work);
    // A line that is not an entry: any of them may have taken one entry more there.
    void LoseOneEntry();
    // Every call, ended or not; none is left.
    void TakeAll(std::vector<Call>& calls);

  private:
    // A group: the calls that may be of the same tests and at the same positions, one for each
    // set of tests and set of positions.
    static constexpr std::size_t kGroupCount = std::size_t{1} << (kTestKindCount + kPositionCount);
    static std::size_t GroupOf(TestSet tests, PositionSet positions) {
        return static_cast<std::size_t>(tests) << kPositionCount | positions;
    }
    static TestSet TestsOf(std::size_t group) { return static_cast<TestSet>(group >> kPositionCount); }
    static PositionSet PositionsOf(std::size_t group) {
        return static_cast<PositionSet>(group & ((1U << kPositionCount) - 1));
    }

    void Move(std::size_t from, std::size_t to);
    void Finish(std::uint32_t record, std::vector<Call>& ended);
    void ApplyCounts(std::vector<Call>& ended);
    void FinishGroup(std::size_t group, std::vector<Call>& ended);
    void Forget(std::size_t count);

    struct Record {
        std::uint32_t call = 0;
        CallContent content;
        std::size_t losses = 0;  // lines lost before it joined
    };
    std::vector<Record> records_;
    std::array<std::vector<std::uint32_t>, kGroupCount> groups_;  // records, by group
    std::vector<std::size_t> occupied_;                           // the groups that hold calls
    std::size_t alive_ = 0;
    std::size_t losses_ = 0;  // lines lost so far
    Counts fewest_{};
    Counts most_{};
};

}  // namespace qrv::tool::assembly
