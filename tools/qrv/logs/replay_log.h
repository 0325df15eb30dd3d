// Reading the logs of a replay: every line of every file, the calls put together from their
// entries, and what else the lines hold (the library versions, lines that are not entries).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "logs/log_inputs.h"
#include "logs/logged_call.h"
#include "outputs/progress.h"

namespace qrv::tool {

struct LineCounts {
    std::size_t lines = 0;
    std::size_t notEntries = 0;    // lines without the entry form, or damaged entries
    std::size_t testMessages = 0;  // errors of the tests, such as a division by zero
    std::size_t strayEntries = 0;  // entries of calls whose start is lost
    std::size_t versionCalls = 0;  // "fnGetVersion"
    std::size_t otherEntries = 0;
};

// What one file held, and in which form it was found.
struct FileReading {
    std::size_t lines = 0;
    std::size_t notEntries = 0;
    LogFileForm form;
};

struct ReplayLog {
    std::vector<LogFile> files;
    std::vector<FileReading> readings;  // one per file
    std::vector<std::string> missing;   // the copies missing, as ListLogFiles names them
    std::vector<LoggedCall> calls;
    LineCounts counts;
    // The texts of the "Version" entries, in the order first seen.
    std::vector<std::string> versions;
    // The readings followed to put the calls together (CallAssembler::Work).
    std::size_t assemblyWork = 0;
};

// Reads every file whole, in order. False, with the reason in error, when a file cannot be read.
bool ReadReplayLog(LogFiles files, ReplayLog& log, std::string& error, ProgressLine& progress);

}  // namespace qrv::tool
