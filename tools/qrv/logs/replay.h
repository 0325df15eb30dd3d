// logs/: the library's logs read back, their calls put together again and replayed.
//
// qrv replay: the calls of field logs made again through the loaded library. Every input is read
// whole before the first call, so that a log beside the loaded library, which the replay's own
// calls extend, is read as it was. Each call found is rebuilt from its entries, made again, and its
// code now compared with its code then: one CSV row (or JSON object) per call on standard output,
// a summary on stderr.
#pragma once

#include <ostream>
#include <string>

#include "library/library.h"
#include "logs/replay_log.h"
#include "outputs/output_format.h"
#include "outputs/row_filter.h"

namespace qrv::tool {

struct ReplayStreams {
    std::ostream& output;    // the rows
    std::ostream& messages;  // the summary, progress
    bool showProgress;       // messages go to a terminal
};

struct ReplayOptions {
    OutputFormat format = OutputFormat::Usual;
    std::ostream* html = nullptr;  // --html: where the page goes
    std::string htmlTitle;
    RowFilter filter;  // the calls written; all when none is given
};

// How a replay ended, for the command's exit status.
enum class ReplayOutcome {
    EveryCallAgrees,  // every re-judged call (of those selected) got its code then
    SomeCallDiffers,
    InputIncomplete,  // every re-judged call agrees, but a copy of a log is missing
    NothingCompared,  // no call found, most lines not entries, or no call (selected) re-judged
};

ReplayOutcome RunReplay(const QrvLibrary& library, const ReplayLog& log, const ReplayOptions& options,
                        ReplayStreams streams);

// The CSV header of the rows.
std::string ReplayCsvHeader();

}  // namespace qrv::tool
