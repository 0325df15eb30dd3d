// Puts the calls of the test exports back together from the entries of a log, in the order they
// were written, and never from entries that might belong to another call.
//
// A call writes its name, then "Frame" (absent for a null frame), "SizeBuffer", "RefCalibration",
// "Vehicule" and "ECU" (each absent for a null text), then "ReturnValue" or the export's
// parameter error. Calls of several threads or processes may alternate entry by entry. Each
// entry goes to the open call that can take it next; when only one open call can, the entry is
// that call's for certain. When several can, the entry cannot be attributed: every call that
// might have taken it is "interleaved", and from then on only the positions it may be at are
// followed, so as to see when all of them have ended.
//
// This holds for a log that keeps every entry the library wrote. Lines that are not entries and
// entries that fit no open call show that something is missing: the calls around them are
// counted as cut off, never re-judged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "log_line_reader.h"
#include "logged_call.h"

namespace qrv::tool {

class CallAssembler {
  public:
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

  private:
    struct OpenCall {
        std::size_t call = 0;  // index into calls_
        TestKind test = TestKind::Compression;
        std::uint8_t position = 0;  // when certain: the position of its last entry
        std::uint8_t possible = 0;  // when uncertain: the positions it may be at, one bit each
        int component = -1;         // its group of calls that cannot be told apart; -1: certain
    };
    struct Component {
        // Ends of calls taken by some member or other; a member that may have ended may own one.
        std::size_t unresolvedEnds = 0;
    };

    bool Accepts(const OpenCall& open, const LogLineEntry& entry, std::uint8_t position) const;
    void TakeForCertain(std::size_t openIndex, const LogLineEntry& entry, std::uint8_t position);
    void TakeAmbiguous(const std::vector<std::size_t>& candidates, std::uint8_t position);
    void TakeStray(const LogLineEntry& entry, LogPlace place);
    void MarkCutOff(std::size_t call);
    void MakeUncertain(OpenCall& open, int component);
    int MergeComponents(const std::vector<std::size_t>& candidates);
    void ResolveComponent(int component);
    void CloseOpen(std::size_t openIndex);
    void NoteQuietPoint();

    std::vector<LoggedCall> calls_;
    std::vector<OpenCall> open_;
    std::vector<Component> components_;
    // Calls started since the log last had no open call, and those of the stretch before.
    std::vector<std::size_t> stretch_;
    std::vector<std::size_t> previousStretch_;
    // Calls known only by their parameter error.
    std::vector<std::size_t> errorOnly_;
    std::vector<std::size_t> candidates_;  // of the entry being taken, kept to spare allocations
    std::size_t strayEntries_ = 0;
};

}  // namespace qrv::tool
