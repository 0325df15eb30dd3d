// Puts the calls of the test exports back together from the entries of a log, in the order they
// were written, and never from entries that might belong to another call.
//
// A call writes its name, then "Frame" (absent for a null frame), "SizeBuffer", "RefCalibration",
// "Vehicule" and "ECU" (each absent for a null text), then "ReturnValue" or the export's
// parameter error. Calls of several threads or processes may alternate entry by entry. Every way
// of giving each entry to an open call that can take it next, with what that call's own entries
// already say (a frame listing as many bytes as its size allows, a code only after every argument
// was given in order), is followed as one possible history. A call whose entries are the same in
// every history that remains is known for certain; one whose entries differ between them is
// "interleaved". When there are too many histories to follow, the calls in them are interleaved,
// and only the positions each may be at are followed, so as to see when all of them have ended.
//
// This holds for a log that keeps every entry the library wrote. Lines that are not entries and
// entries that fit no open call show that something is missing: the calls around them are
// counted as cut off, never re-judged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logs/log_line_reader.h"
#include "logs/logged_call.h"

namespace qrv::tool {

class CallAssembler {
  public:
    CallAssembler();

    // Room for so many calls, to spare copies as they come.
    void Reserve(std::size_t calls) { calls_.reserve(calls); }

    // An entry of a test call: TestCall, Frame, SizeBuffer, Parameter, ReturnValue or
    // ParameterError.
    void Take(const LogLineEntry& entry, LogPlace place);
    // A line that is not an entry, or a damaged entry: an entry of any open call may be lost there.
    void Damage();
    // The end of a run of files that follow each other: the end of an input, or a copy missing
    // between two that exist. Calls still open are cut off.
    void EndChain();

    // The calls in the order their first entries were written. A call known only by its parameter
    // error, in a file that holds no trace of any call, counts as written below INFO.
    std::vector<LoggedCall> TakeCalls(const std::vector<bool>& fileHasTraces);

    // Entries of a call that fit no open call and do not end one (the start of such a call is lost).
    std::size_t StrayEntries() const { return strayEntries_; }

    // The most histories followed at once.
    static constexpr std::size_t kMostHistories = 64;

  private:
    // A call as one history has it: its position and what it was given there.
    struct CallState {
        std::size_t call = 0;  // index into calls_
        TestKind test{};
        std::uint8_t position = 0;  // of its last entry; the end once it has ended
        bool hasFrame = false;
        std::uint8_t frameCount = 0;
        std::array<std::uint8_t, kLargestFrame> frame{};
        std::optional<std::int32_t> size;
        std::array<std::optional<std::string>, 3> texts;  // RefCalibration, Vehicule, ECU
        CallEnd end = CallEnd::None;
        Code code = kNoVerdictCode;

        bool operator==(const CallState& other) const;
    };
    // One way of attributing the entries so far: the calls not yet ended in every history.
    using History = std::vector<CallState>;

    // Calls that could not be followed exactly: only the positions each may be at. Calls of the
    // same test that may be at the same positions are alike for what follows, and kept together.
    struct Uncertain {
        TestKind test{};
        std::uint8_t possible = 0;  // one bit per position
        int group = 0;
        std::vector<std::size_t> calls;  // indices into calls_
    };
    struct Group {
        // Ends taken by some member or other; a member that may have ended may own one.
        std::size_t unresolvedEnds = 0;
    };

    static bool Accepts(const CallState& state, const LogLineEntry& entry, std::uint8_t position);
    static bool MayAccept(const Uncertain& call, const LogLineEntry& entry, std::uint8_t position);
    static void Apply(CallState& state, const LogLineEntry& entry, std::uint8_t position);
    // The parameters that all histories agree on, into the call's record.
    static void Record(const CallState& state, LoggedCall& logged);

    bool TakeInHistories(const LogLineEntry& entry, std::uint8_t position);
    bool AnyHistoryAccepts(const LogLineEntry& entry, std::uint8_t position) const;
    void FinishEndedCalls();
    void MakeUncertain(bool interleaved);
    void TakeUncertain(std::uint8_t position);
    void TakeStray(const LogLineEntry& entry, LogPlace place);
    void MarkCutOff(std::size_t call);
    void ResolveGroup(int group);
    void AddUncertain(Uncertain added);
    void MergeAlike();
    bool NothingOpen() const;
    void NoteQuietPoint();

    std::vector<LoggedCall> calls_;
    std::vector<History> histories_;  // never empty
    std::vector<Uncertain> uncertain_;
    std::vector<Group> groups_;
    // Calls started since the log last had no open call, and those of the stretch before.
    std::vector<std::size_t> stretch_;
    std::vector<std::size_t> previousStretch_;
    // Calls known only by their parameter error.
    std::vector<std::size_t> errorOnly_;
    std::vector<std::size_t> candidates_;  // of the entry being taken, kept to spare allocations
    std::size_t strayEntries_ = 0;
};

}  // namespace qrv::tool
