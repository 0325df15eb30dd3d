// Puts the calls of the test exports back together from the entries of a log, in the order they
// were written, and never from entries that might belong to another call.
//
// Calls of several threads or processes may alternate entry by entry. Every way of giving each
// entry to an open call that can take it next, with what that call's own entries already say (a
// frame listing as many bytes as its size allows, a code only after every argument was given in
// order, a parameter error of its own export), is a reading of the log. Open calls whose entries
// may be each other's are followed together with every reading that remains (ReadingCluster). A
// field of a call is known when every reading gives it the same value, whatever order its entries
// came in; the others are uncertain, never guessed. Past a bound on the readings, the calls
// concerned are followed only by the positions each may be at (LostCalls), so that the work per
// entry stays bounded whatever the log.
//
// This holds for a log that keeps every entry the library wrote. A line that is not an entry may
// be a lost entry of any open call, which is followed as one more way; entries that fit no open
// call show that something is missing: the calls around them are cut off, never re-judged, and
// a frame among them starts a call whose name is lost (its frame's length tells its test where
// it can).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "logs/call_content.h"
#include "logs/log_line_reader.h"
#include "logs/logged_call.h"
#include "logs/lost_calls.h"
#include "logs/reading_cluster.h"
#include "logs/value_pool.h"

namespace qrv::tool {

class CallAssembler {
  public:
    // Room for so many calls, to spare copies as they come.
    void Reserve(std::size_t calls) { calls_.reserve(calls); }

    // An entry of a test call: TestCall, Frame, SizeBuffer, Parameter, ReturnValue,
    // ParameterError, or a Damaged one of these (its value lost).
    void Take(const LogLineEntry& entry, LogPlace place);
    // A line that is not an entry: an entry of any open call may be lost there.
    void Damage();
    // Any line of a log as read: an entry of a test call is taken, a line that is not an entry
    // damages, and the other entries (the version's, the tests' messages) are none of a call's.
    void Read(const LogLineEntry& entry, LogPlace place);
    // The end of a run of files that follow each other: the end of an input, or a copy missing
    // between two that exist. Calls still open are cut off.
    void EndChain();

    // The calls in the order their first entries were written. A call known only by its parameter
    // error, in a file that holds no trace of any call, counts as written below INFO.
    std::vector<LoggedCall> TakeCalls(const std::vector<bool>& fileHasTraces);

    // Entries of a call that fit no open call and do not end one (the start of such a call is lost).
    std::size_t StrayEntries() const { return strayEntries_; }
    // The readings followed so far: the states of calls looked at, entry by entry. It grows with
    // the log, by at most a bounded amount per line.
    std::size_t Work() const { return work_; }

    // The most readings of one group of calls followed at once, the most calls in one group, and
    // the most states of calls (readings times calls) of all groups together.
    static constexpr std::size_t kMostReadings = 1024;
    static constexpr std::size_t kMostMembers = 256;
    static constexpr std::size_t kMostStates = 16384;

  private:
    void StartCall(const LogLineEntry& entry, LogPlace place);
    assembly::CallEntry EntryOf(const LogLineEntry& entry);
    void Give(const assembly::CallEntry& entry, const LogLineEntry& line, LogPlace place);
    bool TakeInClusters(const assembly::CallEntry& entry, std::vector<std::size_t>& takers);
    void TakeLost(const assembly::CallEntry& entry);
    void TakeStray(const assembly::CallEntry& entry, const LogLineEntry& line, LogPlace place);
    void StartNameless(const assembly::CallEntry& entry, const LogLineEntry& line, LogPlace place);
    void AddCluster(assembly::ReadingCluster cluster);
    void RemoveClusters(std::vector<std::size_t> indices);
    void MakeLost(std::vector<std::size_t> indices);
    void KeepWithinBounds();
    void FinishEnded(std::size_t index);
    void Finish(std::uint32_t call, const assembly::CallContent& content);
    void MarkCutOff(std::uint32_t call);
    void MarkStretchesCutOff();
    bool NothingOpen() const { return clusters_.empty() && lost_.Empty(); }
    void NoteQuietPoint();

    std::vector<LoggedCall> calls_;
    assembly::ValuePool values_;
    std::vector<assembly::ReadingCluster> clusters_;
    std::size_t states_ = 0;  // of all clusters
    assembly::LostCalls lost_;
    // Calls started since the log last had no open call, and those of the stretch before.
    std::vector<std::uint32_t> stretch_;
    std::vector<std::uint32_t> previousStretch_;
    // Calls known only by their parameter error.
    std::vector<std::size_t> errorOnly_;
    std::size_t strayEntries_ = 0;
    std::size_t work_ = 0;
};

}  // namespace qrv::tool
