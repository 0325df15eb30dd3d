#include "command_line/help.h"

namespace qrv::tool {

namespace {

constexpr std::string_view kProgramHelp =
    R"(qrv - judge engine test frames through the QRV library, as a diagnostic application does

Usage:
  qrv [--lib PATH] run TEST --ecu ECU --vehicle VEHICLE --cal CAL FRAME [--format json]
  qrv [--lib PATH] explain TEST --ecu ECU --vehicle VEHICLE --cal CAL FRAME [--format json] [--html FILE]
  qrv [--lib PATH] batch FILE.csv|- [--format json] [--html FILE]
  qrv [--lib PATH] replay LOG|DIR ... [--format json] [--html FILE]
  qrv [--lib PATH] version
  qrv configs [TEST]
  qrv help [COMMAND]          (or COMMAND --help)

Commands:
  run       the code of one frame and its meaning
  explain   the numbers behind the code: values, deviations, limits, verdicts, a chart
  batch     one frame per CSV row; writes the rows with their codes as CSV
  replay    the calls of the library's log made again; each code now against its code then
  version   the version the library reports
  configs   the configurations the library has limits for

TEST is comp (compression, 44-byte frame), hp (high-pressure, 31 bytes) or runup (run-up, 80 bytes).
FRAME is one of:
  --hex "00 00 03 e8 ..."   the bytes as hex text
  --hex-file PATH           a text file of hex bytes ("#" starts a comment), as in examples/frames/
  --file PATH               a binary file of the raw bytes
  -                         hex text on standard input

--format json writes one JSON object per call instead of the text or CSV. --html FILE also writes
a report page that needs nothing else to be read: a chart of the codes per test, every call, and
charts of the values against their limits.

The library is loaded from beside qrv (QRV_vc80.dll or QRV_vc80.so) unless --lib PATH names another
file. It writes its log "log.txt" beside itself, as set by "QRV_vc80.ini" there. A library that
this qrv cannot load, of the other bitness (a 32-bit DLL for a 64-bit qrv.exe) or of another
system, is named as such with the qrv that loads it; so is a file that is no library (status 4).

Exit status:
  0  a verdict was produced (batch: every row was judged)
  1  batch: some rows could not be judged (each is reported on stderr)
  2  usage error: bad or missing argument, bad hex, wrong frame length, unknown test
  3  no verdict: the library answered 255 (an unsupported configuration, for instance)
  4  the library cannot be loaded, lacks an export, or reports no version
  5  explain: the engine's own code differs from the library's
  6  the tool itself failed (out of memory, for instance)
  7  replay: some call gets another code now than the log shows
)";

constexpr std::string_view kRunHelp = R"(qrv run - the code of one frame

Usage:
  qrv [--lib PATH] run TEST --ecu ECU --vehicle VEHICLE --cal CAL FRAME [--any-length] [--format json]

Calls the library's export for TEST with the frame and the configuration and prints the code in
decimal and hex with its meaning for that test, for instance:
  17 (0x11): cylinder 1 out of limits

  TEST              comp, hp or runup
  --ecu ECU         engine control unit type, such as KR5M
  --vehicle CODE    vehicle code, such as P12
  --cal CAL         calibration reference, two digits such as 01
  FRAME             --hex TEXT, --hex-file PATH, --file PATH (binary), or - (hex text on stdin)
  --any-length      hand a frame of the wrong length to the library all the same (it answers 255)
  --format json     one JSON object instead: test, ecu, vehicle, cal, frame, code, meaning
  --lib PATH        the library file to load instead of the one beside qrv

The codes are passed to the library exactly as written; see qrv configs for those it supports.
A frame whose length is not the test's (44, 31 or 80 bytes) is refused before the library is
called, with exit status 2, unless --any-length is given.

Exit status: 0 verdict, 2 usage error, 3 no verdict (255), 4 library unusable.
)";

constexpr std::string_view kExplainHelp = R"(qrv explain - the numbers behind the code of one frame

Usage:
  qrv [--lib PATH] explain TEST --ecu ECU --vehicle VEHICLE --cal CAL FRAME [--any-length]
                             [--format json] [--html FILE]

Arguments as for qrv run. Runs the frame through the library and through the test's own
calculation, and shows the decoded values, the derived quantities (deviations, differences), the
limits of the configuration, each verdict and the code, with a bar per value against its limits:
  '#' the bar from zero to the value   '|' a limit ('+' where the bar covers it)
  '<' or '>' the value lies beyond the drawn range
The code of the calculation must equal the library's; a difference is an error.

  --format json     one JSON object instead of the text: the fields of run, the engine's code and
                    agreement, the limits, each judged value with its window and verdict, and
                    what the test logged
  --html FILE       also a report page of the call with a chart of its values against its limits

Exit status: 0 verdict, 2 usage error, 3 no verdict (255), 4 library unusable, 5 the codes differ.
)";

constexpr std::string_view kBatchHelp = R"(qrv batch - judge one frame per CSV row

Usage:
  qrv [--lib PATH] batch FILE.csv [--format json] [--html FILE]
  qrv [--lib PATH] batch -          (reads the CSV from standard input)

Each row holds five fields: test,ecu,vehicle,cal,frame, the frame as hex text (in quotes when it
holds commas), for instance:
  comp,KR5M,P12,01,00 00 03 e8 00 00 03 e8 ...
A first line starting with "test" is a header; blank lines and lines starting with "#" are
skipped. The rows are written to standard output as CSV with a header line and two more fields:
the code (decimal) and its meaning. A row that cannot be judged (wrong number of fields, unknown
test, bad hex, wrong frame length) is reported on stderr with its line number and left out; the
others go on. On a terminal, stderr shows the count of rows done.

  --format json     one JSON object per row instead of CSV, with the same fields (code as a number)
  --html FILE       also a report page: the codes per test, every row, and a chart of the values
                    against their limits for each row whose code is not "within limits" (at most
                    500 charts; the page says how many it left out)

Exit status: 0 every row judged, 1 some rows not judged, 2 usage error, 4 library unusable.
)";

constexpr std::string_view kReplayHelp = R"(qrv replay - the calls of the library's log made again

Usage:
  qrv [--lib PATH] replay LOG|DIR ... [--format json] [--html FILE]

Reads every LOG file given, or the log of each DIR (log.txt and its copies log2.txt ...
log99.txt, oldest first, so that a call that rotation split over two files is read in one
piece), all of it before the first call is made. Each call of a test export found there is
rebuilt from its entries (the frame bytes, the size, the RefCalibration, Vehicule and ECU texts
with the log's \xNN escapes of control bytes undone; a frame or text the log does not show is
passed as null) and made again through the loaded library. A call the library refused (a wrong
size or a null argument) is made again as a refusal.

Standard output: one CSV row per call found, with a header line:
  file,line,time,test,ecu,vehicle,cal,size,frame,code_then,code_now,agreement,meaning_now
agreement is "same", "different" or "not re-judged: REASON". Texts are written as the log writes
them; a field is empty when the log does not show it for certain, or the text was null.

A call is never put together from entries that might be another's. It is not re-judged when:
  interleaved   another call's entries came in between and cannot be told apart from its own
                (several threads or processes writing at once)
  cut off       its entries go beyond what was read (the end of a file, a copy lost to
                rotation), or a line around it is not an entry
  below INFO    only its error is in the log: the log was written at ERROR or WARN
  refused       a refusal whose size (above 1048576) is too large to hand over again
The summary on stderr counts the calls found, re-judged, agreeing, differing and not re-judged by
reason, and names the library versions that the fnGetVersion entries show. On a terminal, stderr
shows the progress.

The loaded library logs the calls made again like any other: replaying the log beside the loaded
library extends that log (it is read as it was before).

  --format json     one JSON object per call instead of CSV, with the same fields (numbers as
                    numbers, null where the CSV field is empty)
  --html FILE       also a report page: the codes per test, the calls whose code differs, every
                    call, and charts of the values against their limits for the calls that matter
                    (at most 500; the page says how many it left out)

Exit status: 0 every re-judged call agrees, 7 some call gets another code now, 2 usage error, an
input that cannot be read or a page that cannot be written, 4 library unusable.
)";

constexpr std::string_view kVersionHelp = R"(qrv version - the version the library reports

Usage:
  qrv [--lib PATH] version

Prints the text of the library's fnGetVersion ("v" and the file version, such as v2.2.0.0) and the
path of the library file.

Exit status: 0 reported, 4 the library cannot be loaded or reports no version.
)";

constexpr std::string_view kConfigsHelp = R"(qrv configs - the configurations the library has limits for

Usage:
  qrv configs           a table of the engine/vehicle pairs with the calibrations of each test
  qrv configs TEST      one "ECU VEHICLE CAL" line per configuration of comp, hp or runup

The codes are matched exactly: upper case, no blanks, calibrations with their leading zero. A
configuration that is not listed gets no verdict (255).
)";

}  // namespace

std::string_view HelpText(std::optional<Command> command) {
    if (!command) {
        return kProgramHelp;
    }
    switch (*command) {
        case Command::Run:
            return kRunHelp;
        case Command::Explain:
            return kExplainHelp;
        case Command::Batch:
            return kBatchHelp;
        case Command::Replay:
            return kReplayHelp;
        case Command::Version:
            return kVersionHelp;
        case Command::Configs:
            return kConfigsHelp;
        case Command::Help:
            break;
    }
    return kProgramHelp;
}

}  // namespace qrv::tool
