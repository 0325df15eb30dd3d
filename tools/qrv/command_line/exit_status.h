// The exit statuses of qrv, the same for every command.
#pragma once

namespace qrv::tool {

enum ExitStatus : int {
    kExitVerdict = 0,          // a verdict was produced (batch: every row was judged)
    kExitBadRows = 1,          // batch: some rows could not be judged; each is reported on stderr
    kExitUsage = 2,            // bad or missing argument, bad hex, wrong frame length, unknown test
    kExitNoVerdict = 3,        // the library answered 255: no verdict
    kExitLibraryUnusable = 4,  // the library cannot be loaded, lacks an export, or has no version
    kExitMismatch = 5,         // explain: the engine's code differs from the library's
    kExitInternalError = 6,    // the tool itself failed (out of memory, for instance)
    kExitReplayDiffers = 7,    // replay: some re-judged call gets another code now than then
    kExitInputIncomplete = 8,  // replay: every re-judged call agrees, but a copy of a log is missing
    kExitNothingCompared = 9,  // replay: no call found, most lines not entries, or none re-judged
};

}  // namespace qrv::tool
