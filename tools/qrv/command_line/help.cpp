/*
 * Builds the help text of qrv or of one of its commands. HelpText sets up a CommandLine without
 * parsing anything, and WriteHelp joins two sources: prose constants chosen by ProseOf, and the
 * names, groups and descriptions that the CLI11 apps hold for their options. WithTests fills the
 * placeholders in the prose from the engine's list of tests and rewraps the lines it changed.
 * WriteRow sets options and commands in two columns. Nothing is kept between calls; the text is
 * collected in a string stream and returned whole.
 */
#include "command_line/help.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "command_line/options.h"
#include "judging/engine_kind.h"

namespace qrv::tool {

namespace {

// What the help of a command says besides its one-line description and its options: how it is
// called, what it does (before the options) and what else there is to know (after them).
struct CommandProse {
    // The three fields are views of string literals, which live as long as the program, so ProseOf
    // can hand out references without copying.
    std::string_view usage;
    // Empty when there is nothing to say before the options, as for the program and for configs;
    // WriteHelp then leaves out the blank line that would follow it as well.
    std::string_view about;
    // Written last. The exit statuses listed in it repeat the numbers of exit_status.h by hand, so
    // a change there needs the same change here.
    std::string_view more;
};

// A raw literal like this one ends at the first closing parenthesis followed directly by a double
// quote, so the prose must not contain that pair. Line breaks are printed as they stand here, and
// a line without a placeholder has to be kept within kWidth by hand. The line with "{tests and
// frames}" starts in the first column, so its wrapped lines do too.
constexpr CommandProse kProgramProse{
    R"(  qrv [--lib PATH] run TEST --ecu ECU --vehicle VEHICLE --cal CAL FRAME [--format json]
  qrv [--lib PATH] explain TEST --ecu ECU --vehicle VEHICLE --cal CAL FRAME [--format json]
                           [--html FILE]
  qrv [--lib PATH] batch FILE.csv|- [--format json] [--html FILE] [FILTERS]
  qrv [--lib PATH] replay LOG|DIR ... [--format json] [--html FILE] [FILTERS]
  qrv [--lib PATH] version
  qrv configs [TEST]
  qrv codes [TEST] [--format json]
  qrv help [COMMAND]          (or COMMAND --help)
)",
    "",
    R"(TEST is {tests and frames}.

--format json writes one JSON object per call instead of the text or CSV. --html FILE also writes
a report page that needs nothing else to be read: the codes per test, and every call in a table to
filter, sort and search, each with a chart of its values against their limits. FILTERS (--test,
--ecu, --vehicle, --code, and for replay --differences-only, --since, --until) choose the calls
written, in the CSV, the JSON and the page alike. A CSV text that a spreadsheet would take for a
formula (starting with =, +, -, @, a tab or a carriage return) is written with a leading
apostrophe; the JSON keeps it as it is.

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
  8  replay: every call re-judged agrees, but a copy of a log is missing (named on stderr)
  9  replay: nothing compared: no call found, most lines of a file not entries, or no call
     (of those the filters select) could be re-judged
)"};

// "{frame sizes}" becomes "44, 31 or 80" with the present tests, so the sentence follows the
// engine's list without an edit here.
constexpr CommandProse kRunProse{
    R"(  qrv [--lib PATH] run TEST --ecu ECU --vehicle VEHICLE --cal CAL FRAME [--any-length]
                       [--format json]
)",
    R"(Calls the library's export for TEST with the frame and the configuration and prints the code in
decimal and hex with its meaning for that test, for instance:
  17 (0x11): cylinder 1 alone out of limits
)",
    R"(The codes are passed to the library exactly as written; see qrv configs for those it supports.
A frame whose length is not the test's ({frame sizes} bytes) is refused before the library is
called, with exit status 2, unless --any-length is given.

Exit status: 0 verdict, 2 usage error, 3 no verdict (255), 4 library unusable.
)"};

// Status 5 belongs to explain alone: for run, JudgeCommand uses the library's code on both sides
// of its comparison.
constexpr CommandProse kExplainProse{
    R"(  qrv [--lib PATH] explain TEST --ecu ECU --vehicle VEHICLE --cal CAL FRAME [--any-length]
                             [--format json] [--html FILE]
)",
    R"(Runs the frame through the library and through the test's own calculation, and shows the
decoded values, the derived quantities (deviations, differences), the limits of the
configuration, each verdict and the code, with a bar per value against its limits:
  '#' the bar from zero to the value   '|' a limit ('+' where the bar covers it)
  '<' or '>' the value lies beyond the drawn range
The code of the calculation must equal the library's; a difference is an error.
)",
    R"(Exit status: 0 verdict, 2 usage error, 3 no verdict (255), 4 library unusable, 5 the codes differ.
)"};

// The "-" of the second form is the exact text that BatchCommand compares with to read standard
// input instead of a file.
constexpr CommandProse kBatchProse{
    R"(  qrv [--lib PATH] batch FILE.csv [--format json] [--html FILE] [--test TEST] [--ecu ECU]
                           [--vehicle CODE] [--code CODE]
  qrv [--lib PATH] batch -          (reads the CSV from standard input)
)",
    R"(Each row holds five fields: test,ecu,vehicle,cal,frame, the frame as hex text (in quotes when it
holds commas), for instance:
  comp,KR5M,P12,01,00 00 03 e8 00 00 03 e8 ...
A first line starting with "test" is a header; blank lines and lines starting with "#" are
skipped. The rows are written to standard output as CSV with a header line and two more fields:
the code (decimal) and its meaning. A row that cannot be judged (wrong number of fields, unknown
test, bad hex, wrong frame length) is reported on stderr with its line number and left out; the
others go on. The fields are separated by commas (a file of semicolons is told so). A text that
a spreadsheet would take for a formula is written with a leading apostrophe (the code is a
number). The filters choose the rows written; every row is judged. On a terminal, stderr shows
the count of rows done.
)",
    R"(Exit status: 0 every row judged, 1 some rows not judged, 2 usage error, 4 library unusable.
)"};

// Holds no placeholder, so WithTests passes every line through as laid out here, including the
// aligned list of reasons.
constexpr CommandProse kReplayProse{
    R"(  qrv [--lib PATH] replay LOG|DIR ... [--format json] [--html FILE] [--test TEST] [--ecu ECU]
                             [--vehicle CODE] [--code CODE] [--differences-only]
                             [--since TIME] [--until TIME]
)",
    R"(Reads every LOG file given, or the log of each DIR (log.txt and its copies log2.txt ...
log99.txt, oldest first, so that a call that rotation split over two files is read in one
piece), all of it before the first call is made. A copy missing between two that exist is named
("log5.txt missing: calls between log6.txt and log4.txt are not in this replay") and the others
are still read. A file saved again with a UTF-8 byte order mark, as UTF-16 (with its byte order
mark) or with its line ends converted twice (CR CR LF) is read as the log it was. Each call of a
test export found there is rebuilt from its entries (the frame bytes, the size, the
RefCalibration, Vehicule and ECU texts with the log's \xNN escapes of control bytes undone; a
frame or text the log does not show is passed as null) and made again through the loaded
library. A call the library refused (a wrong size or a null argument) is made again as a refusal.

Standard output: one CSV row per call found, with a header line:
  file,line,time,time_iso,test,ecu,vehicle,cal,size,frame,code_then,code_now,agreement,
  uncertain,meaning_then,meaning_now
time is the log's local time as written, time_iso the same in ISO 8601 (the log names no time
zone). agreement is "same", "different", "code then uncertain" or "not re-judged: REASON".
Texts are written as the log writes them, with a leading apostrophe where a spreadsheet would take
one for a formula (=, +, -, @, a tab or a carriage return first); sizes and codes are numbers.
uncertain names the fields that the log does not tell
for certain (another call's entries could be this one's there); they are empty. An empty field
not named there was a null pointer.

Calls written at once by several threads or processes alternate entry by entry in the log, and
the log does not say which thread wrote an entry. Every way of giving each entry to a call that
could take it next is followed; a field that every way gives the same value is known, whatever
order the entries came in, and is never guessed otherwise. A call whose arguments are all known
is made again; when only its code then is uncertain, agreement says so, or "different" when none
of the codes it may have had is the code now. A call is not re-judged when:
  interleaved   some argument could be another call's
  cut off       its entries go beyond what was read (the end of a file, a copy missing), or a
                line around it is not an entry
  below INFO    only its error is in the log: the log was written at ERROR or WARN
  refused       a refusal whose size (above 1048576) is too large to hand over again
The summary on stderr counts the calls found, re-judged, agreeing, differing and not re-judged by
reason, and names the library versions that the fnGetVersion entries show; every text of the log
in it is written with its control characters escaped. On a terminal, stderr shows the progress.

The loaded library logs the calls made again like any other: replaying the log beside the loaded
library extends that log (it is read as it was before).
)",
    R"(Exit status: 0 every re-judged call agrees, 7 some call gets another code now, 8 every re-judged
call agrees but a copy of a log is missing, 9 nothing compared (no call found, most lines of a
file not entries, or no call selected could be re-judged), 2 usage error, an input that cannot be
read or a page that cannot be written, 4 library unusable.
)"};

// Both statuses are those of VersionCommand: 0 once version and path are printed, 4 when loading
// fails or no version comes back.
constexpr CommandProse kVersionProse{
    R"(  qrv [--lib PATH] version
)",
    R"(Prints the text of the library's fnGetVersion ("v" and the file version, such as v2.2.0.0) and the
path of the library file.
)",
    R"(Exit status: 0 reported, 4 the library cannot be loaded or reports no version.
)"};

// The usage has a placeholder in a line with aligned columns. With "comp, hp or runup" filled in,
// that line is 89 characters long and keeps its blanks; past 100 it would be wrapped and its runs
// of blanks reduced to one.
constexpr CommandProse kConfigsProse{
    R"(  qrv configs           a table of the engine/vehicle pairs with the calibrations of each test
  qrv configs TEST      one "ECU VEHICLE CAL" line per configuration of {tests}
)",
    "",
    R"(The codes are matched exactly: upper case, no blanks, calibrations with their leading zero. A
configuration that is not listed gets no verdict (255).
)"};

// The example line keeps its double blanks because it has no placeholder and so never reaches
// Wrapped.
constexpr CommandProse kCodesProse{
    R"(  qrv codes [TEST] [--format json]
)",
    R"(Prints each test's export and frame size, then each of its result codes in decimal and hex with
the name of its constant in qrv/qrv.h and its meaning, for instance:
  17 (0x11)  QRV_COMPRESSION_CYLINDER_1_OUT  cylinder 1 alone out of limits
Every test also answers 255 (0xff), QRV_NO_VERDICT, when it produces no verdict.
)",
    R"(Exit status: 0, or 2 for a usage error.
)"};

// No command and Command::Help both give the program's prose. The reference is to a constant of
// this file, so it stays valid after the call.
const CommandProse& ProseOf(std::optional<Command> command) {
    if (!command) {
        return kProgramProse;
    }
    switch (*command) {
        case Command::Run:
            return kRunProse;
        case Command::Explain:
            return kExplainProse;
        case Command::Batch:
            return kBatchProse;
        case Command::Replay:
            return kReplayProse;
        case Command::Version:
            return kVersionProse;
        case Command::Configs:
            return kConfigsProse;
        case Command::Codes:
            return kCodesProse;
        case Command::Help:
            break;
    }
    return kProgramProse;
}

// The lines of the help are at most this long; an option's help starts in this column.
constexpr std::size_t kWidth = 100;
constexpr std::size_t kHelpColumn = 20;

// "  LABEL   help", the help wrapped at kWidth and its further lines starting in column.
void WriteRow(std::string_view label, std::string_view help, std::size_t column, std::ostream& out) {
    // Works on one line at a time: the label first, then words until the next one would pass
    // kWidth.
    std::string line = "  " + std::string(label);
    // Pads up to column, but keeps at least two blanks after the label. With column 20, "--ecu
    // ECU" makes a line of 11 characters and gets 9 blanks; a label of 17 makes 19, gets two
    // blanks, and its help starts one place further right, while its further lines still start at
    // 20.
    line += line.size() + 2 <= column ? std::string(column - line.size(), ' ') : std::string(2, ' ');
    // Reading by words folds any line breaks and repeated blanks of a description into single
    // blanks.
    std::istringstream words{std::string(help)};
    std::string word;
    bool lineHasWord = false;
    while (words >> word) {
        // The 1 is the blank before the word, so a line of exactly 100 characters is still
        // allowed. Asking for lineHasWord first keeps a word that is too long by itself from
        // leaving a line with nothing but the label or the indent; such a word is written whole
        // and sticks out.
        if (lineHasWord && line.size() + 1 + word.size() > kWidth) {
            out << line << "\n";
            line = std::string(column, ' ');
            lineHasWord = false;
        }
        line += (lineHasWord ? " " : "") + word;
        lineHasWord = true;
    }
    // The last line is still pending after the loop. An empty help also ends here, giving the
    // label and its padding.
    out << line << "\n";
}

// How the help names an option: "--ecu ECU", "-h, --help", "TEST", "-".
std::string Label(const CLI::Option& option) {
    // A text set on the option itself wins over everything derived below.
    if (!option.get_option_text().empty()) {
        return option.get_option_text();
    }
    if (option.get_positional()) {
        return option.get_name(true);
    }
    std::string label;
    for (const std::string& name : option.get_snames()) {
        label += "-" + name + ", ";
    }
    // An option that gets here needs a long name, because front() on an empty list is undefined.
    // Only the first long name is shown, while all short names are.
    label += "--" + option.get_lnames().front();
    // The type name is added only for a type size other than zero: "--ecu" with the type name ECU
    // becomes "--ecu ECU".
    if (option.get_type_size() != 0) {
        label += " " + option.get_type_name();
    }
    return label;
}

// The options of one group, the help flag last.
void WriteGroup(const CLI::App& app, const std::string& group, std::ostream& out) {
    // May be null for an app without a help flag. No option equals null in the loop, so the
    // options are then all written by it.
    const CLI::Option* help = app.get_help_ptr();
    for (const CLI::Option* option : app.get_options()) {
        if (option != help && option->get_group() == group) {
            WriteRow(Label(*option), option->get_description(), kHelpColumn, out);
        }
    }
    // The flag appears only under its own group, so writing several groups of one app does not
    // repeat it.
    if (help != nullptr && help->get_group() == group) {
        WriteRow(Label(*help), help->get_description(), kHelpColumn, out);
    }
}

// The table of the options: those of the usual group without a heading, then each other group
// under its name. An option without a group is accepted but not shown.
void WriteOptions(const CLI::App& app, std::ostream& out) {
    const std::string usual(kUsualGroup);
    std::vector<std::string> groups;
    for (const CLI::Option* option : app.get_options()) {
        const std::string& group = option->get_group();
        // Collects each further group once, in the order in which its first option was added,
        // which is the order of the headings. The usual group is left out because it is written
        // first, without a heading.
        if (!group.empty() && group != usual &&
            std::find(groups.begin(), groups.end(), group) == groups.end()) {
            groups.push_back(group);
        }
    }
    WriteGroup(app, usual, out);
    for (const std::string& group : groups) {
        out << "\n" << group << ":\n";
        WriteGroup(app, group, out);
    }
}

// Uses column 12 instead of kHelpColumn: two blanks, a word of up to 8 letters and two blanks fit
// before the description, so "explain" gets three blanks after it.
void WriteCommands(std::ostream& out) {
    out << "Commands:\n";
    for (const CommandEntry& entry : kCommands) {
        WriteRow(entry.word, entry.description, 12, out);
    }
}

// "a, b or c" of the words.
std::string Listed(const std::vector<std::string>& words) {
    // The first word is tested for before the last, so a single word stands alone without " or ".
    // Three sizes give "44, 31 or 80", two give "44 or 31", and an empty list gives an empty text.
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    }
    return text;
}

// The line wrapped at kWidth, at blanks, each further line indented as the line itself.
std::string Wrapped(const std::string& line) {
    // A line that fits is returned untouched, with its inner blanks; only a longer one is taken
    // apart into words, which reduces runs of blanks to one.
    if (line.size() <= kWidth) {
        return line;
    }
    // A line of blanks alone has no first character to find. Without this check npos would be
    // taken as the length of the indent, and building the string would throw.
    const std::string indent(
        line.find_first_not_of(' ') == std::string::npos ? 0 : line.find_first_not_of(' '), ' ');
    std::string wrapped;
    std::string current;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        // The indent is part of current and so counts towards the width. A word longer than the
        // width gets a line of its own and is not split.
        if (!current.empty() && current.size() + 1 + word.size() > kWidth) {
            wrapped += current + "\n";
            current.clear();
        }
        current += current.empty() ? indent + word : " " + word;
    }
    // Ends without a line break, because WithTests adds one after every line.
    return wrapped + current;
}

// The prose with the engine's tests in place of its placeholders: "{tests}" (comp, hp or runup),
// "{frame sizes}" (44, 31 or 80) and "{tests and frames}" (each test's name, title and frame
// size), so that the help names every test of the engine's list; a line that grows too long is
// wrapped.
std::string WithTests(std::string_view prose) {
    // Builds the replacement texts from kAllTestKinds on every call, then goes through the prose
    // line by line. A placeholder must therefore stand whole on one line; one broken over two
    // lines is not found and would be printed as it is.
    std::vector<std::string> sizes;
    std::vector<std::string> described;
    for (const TestKind kind : kAllTestKinds) {
        const std::string size = std::to_string(FrameSize(kind));
        sizes.push_back(size);
        // Only the first test says "frame": the sizes read "44-byte frame", then "31 bytes" and
        // "80 bytes".
        described.push_back(std::string(CommandName(kind)) + " (" + std::string(Title(kind)) + ", " +
                            (described.empty() ? size + "-byte frame" : size + " bytes") + ")");
    }
    const std::pair<std::string_view, std::string> places[] = {{"{tests}", TestNamesForMessages()},
                                                               {"{frame sizes}", Listed(sizes)},
                                                               {"{tests and frames}", Listed(described)}};
    std::string text;
    std::istringstream lines{std::string(prose)};
    for (std::string line; std::getline(lines, line);) {
        bool replaced = false;
        for (const auto& [place, words] : places) {
            // The search goes on behind the inserted words, so a placeholder used twice in a line
            // is replaced twice, and words that contained the placeholder themselves could not
            // make the loop endless.
            for (std::size_t at = line.find(place); at != std::string::npos;
                 at = line.find(place, at + words.size())) {
                line.replace(at, place.size(), words);
                replaced = true;
            }
        }
        // Only a changed line may be wrapped, so tables and usage lines without placeholders keep
        // the layout they have in the source.
        text += (replaced ? Wrapped(line) : line) + "\n";
    }
    // The loop ends every line with a line break, whether the prose did or not, so the last one is
    // taken off again when the prose had none. Empty prose gives an empty text.
    return prose.ends_with('\n') || text.empty() ? text : text.substr(0, text.size() - 1);
}

// Puts the parts in a fixed order: title, usage, the prose before the options, the commands
// (program only), the options, the frame group (program only) and the closing prose. The usage and
// the prose before the options end with their own line break, so the one added after them makes a
// blank line.
std::string WriteHelp(const CommandLine& commandLine, std::optional<Command> command) {
    const CLI::App& app = command ? commandLine.Of(*command) : commandLine.Program();
    const CommandProse& prose = ProseOf(command);
    std::ostringstream out;
    // The app's name is added only for a command; the program's title is plain "qrv" followed by
    // its description.
    out << "qrv" << (command ? " " + app.get_name() : std::string()) << " - " << app.get_description()
        << "\n\n"
        << "Usage:\n"
        << WithTests(prose.usage) << "\n";
    if (!prose.about.empty()) {
        out << WithTests(prose.about) << "\n";
    }
    if (!command) {
        WriteCommands(out);
        out << "\n";
    }
    WriteOptions(app, out);
    if (!command) {
        // The frame, as run and explain take it.
        out << "\n" << kFrameGroup << " (run, explain):\n";
        // These options are read from the app of run, so the program's help shows the same labels
        // and descriptions as "qrv run --help".
        WriteGroup(commandLine.Of(Command::Run), std::string(kFrameGroup), out);
    }
    out << "\n" << WithTests(prose.more);
    return out.str();
}

}  // namespace

std::string HelpText(std::optional<Command> command) {
    // Both objects stay as constructed, since no arguments are parsed. They are declared before
    // commandLine so that they are destroyed after it.
    Invocation invocation;
    GivenWords words;
    const CommandLine commandLine(invocation, words);
    // Asking for the help of help gives the program's help. Without this step WriteHelp would look
    // up the app of the help command and print that one's name and options under the program's
    // prose.
    return WriteHelp(commandLine, command == Command::Help ? std::nullopt : command);
}

}  // namespace qrv::tool
