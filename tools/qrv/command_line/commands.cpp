/*
 * Carries out one qrv command line and turns its outcome into an exit status. Execute parses the
 * arguments, then hands the resulting invocation to one function per command, with run and explain
 * sharing JudgeCommand. Input is checked first: a frame, a CSV file or logs that cannot be read
 * end the command with a usage status before the library is loaded. Run, explain, batch and replay
 * then go through WithLibraryAndPage, which owns the library and the optional HTML page while a
 * lambda does the work. Results go to streams.out and messages to streams.err, so that redirected
 * output holds results alone.
 */
#include "command_line/commands.h"

#include <fstream>
#include <memory>
#include <string>

#include "batch/batch.h"
#include "command_line/arguments.h"
#include "command_line/exit_status.h"
#include "command_line/help.h"
#include "judging/configs.h"
#include "judging/explain.h"
#include "library/library.h"
#include "logs/log_inputs.h"
#include "logs/replay.h"
#include "logs/replay_log.h"
#include "outputs/explain_output.h"
#include "outputs/text_forms.h"

namespace qrv::tool {

namespace {

// Starts an error message with the command it comes from, for instance "qrv replay: ".
std::string Prefix(Command command) {
    return "qrv " + std::string(CommandWord(command)) + ": ";
}

// Null means that the reason is already on stderr, so callers just return kExitLibraryUnusable and
// print nothing more.
std::unique_ptr<QrvLibrary> LoadLibrary(const Invocation& invocation, Streams streams) {
    const std::string path = invocation.libraryPath.empty() ? DefaultLibraryPath() : invocation.libraryPath;
    std::string error;
    std::unique_ptr<QrvLibrary> library = QrvLibrary::Load(path, error);
    if (!library) {
        streams.err << Prefix(invocation.command) << error << "\n";
    }
    return library;
}

// Opens the --html file for writing, when one is asked for; false (after the message) when it
// cannot be written.
bool OpenHtml(const Invocation& invocation, Streams streams, std::ofstream& html) {
    // The stream stays closed here, and that is how WithLibraryAndPage and CloseHtml later tell
    // that no page was asked for.
    if (invocation.htmlPath.empty()) {
        return true;
    }
    // Binary mode keeps line ends as they are written, on Windows too; an existing file loses its
    // old content at this point.
    html.open(invocation.htmlPath, std::ios::binary | std::ios::trunc);
    if (!html) {
        streams.err << Prefix(invocation.command) << "--html " << invocation.htmlPath
                    << ": cannot be written\n";
        return false;
    }
    return true;
}

// Whether the page was written whole; false (after the message) when writing failed, as on a
// full disk: the tool could not do its work.
bool CloseHtml(const Invocation& invocation, Streams streams, std::ofstream& html) {
    if (!html.is_open()) {
        return true;
    }
    // Closing flushes what is still buffered, so a full disk may show only now. An error from an
    // earlier write also stays set in the stream, so the one check after the close covers both.
    html.close();
    if (!html) {
        streams.err << Prefix(invocation.command) << "--html " << invocation.htmlPath
                    << ": could not be written whole\n";
        return false;
    }
    return true;
}

// The frame of run and explain, its length checked; false (after the message) when unusable.
bool ReadCheckedFrame(const Invocation& invocation, Streams streams, Frame& frame) {
    // Needs invocation.test to be set, because it is dereferenced below without a check. The frame
    // argument is assigned only on success.
    FrameReading reading = ReadFrame(invocation.frame, streams.in);
    if (!reading.error.empty()) {
        streams.err << Prefix(invocation.command) << reading.error << "\n";
        return false;
    }
    const std::string lengthProblem = CheckFrameLength(invocation.frame, reading.bytes, *invocation.test);
    if (!lengthProblem.empty()) {
        // With --any-length the problem becomes a notice and the frame goes on unchanged; without
        // it the command ends here.
        if (!invocation.anyLength) {
            streams.err << Prefix(invocation.command) << lengthProblem
                        << " (--any-length hands it to the library all the same)\n";
            return false;
        }
        streams.err << Prefix(invocation.command) << lengthProblem << "; handed to the library as it is\n";
    }
    frame = std::move(reading.bytes);
    return true;
}

// Loads the library and opens the --html page when one is asked for, runs work with both, and
// closes the page: work's status, or the tool's failure when the page could not be written whole.
// The page is opened only once the library is loaded, so that a run that cannot start leaves none.
template <class Work>
int WithLibraryAndPage(const Invocation& invocation, Streams streams, Work work) {
    const std::unique_ptr<QrvLibrary> library = LoadLibrary(invocation, streams);
    if (!library) {
        return kExitLibraryUnusable;
    }
    std::ofstream html;
    if (!OpenHtml(invocation, streams, html)) {
        // A page that cannot be opened counts as a bad argument (2), while one that fails during
        // writing is the tool's own failure (6).
        return kExitUsage;
    }
    // A null pointer tells the work that there is no page to write.
    const int status = work(*library, html.is_open() ? &html : nullptr);
    // The page is closed after the work whatever its status, and a failed close replaces that
    // status: a mismatch (5) with a page cut short ends as 6.
    return CloseHtml(invocation, streams, html) ? status : kExitInternalError;
}

// explain: the text report (or its JSON), the page if asked for; the code the engine computed.
Code ExplainCall(const Invocation& invocation, Streams streams, const QrvLibrary& library, const Frame& frame,
                 Code code, std::ostream* html) {
    const TestKind kind = *invocation.test;
    const ExplainedCall call{kind, invocation.configuration, frame, SourceLabel(invocation.frame), code};
    // The page is written besides the JSON or the text, not instead of them.
    if (html != nullptr) {
        WriteExplainReport(call, library, *html);
    }
    if (invocation.format == OutputFormat::Json) {
        const Code computed = WriteExplainJson(call, streams.out);
        return computed;
    }
    // Explain prints the report and returns its own code, so the library's code can be set against
    // it in the last line.
    const Code computed = Explain(kind, frame, invocation.configuration, streams.out);
    streams.out << "Library " << ExportName(kind) << ": " << CodeNumbers(code)
                << (computed == code ? ", the same code" : ", a DIFFERENT code") << "\n";
    return computed;
}

// Judges one frame for run and for explain. The codes are kept outside the lambda so that the
// mismatch message can still name them once the page is closed.
int JudgeCommand(const Invocation& invocation, Streams streams) {
    Frame frame;
    if (!ReadCheckedFrame(invocation, streams, frame)) {
        return kExitUsage;
    }
    const TestKind kind = *invocation.test;
    Code code = kNoVerdictCode;
    Code computed = kNoVerdictCode;
    const int status =
        WithLibraryAndPage(invocation, streams, [&](const QrvLibrary& library, std::ostream* html) {
            code = library.Judge(kind, frame, invocation.configuration);
            if (invocation.command == Command::Run) {
                if (invocation.format == OutputFormat::Json) {
                    WriteRunJson(kind, invocation.configuration, frame, code, streams.out);
                } else {
                    streams.out << DescribeCode(kind, code, invocation.configuration) << "\n";
                }
                // Run makes no calculation of its own; taking over the library's code keeps the
                // comparison below from reporting a mismatch.
                computed = code;
            } else {
                computed = ExplainCall(invocation, streams, library, frame, code, html);
            }
            // Tested before the missing verdict: when the library answers 255 and the calculation
            // gives 17, the status is 5, not 3.
            if (computed != code) {
                return kExitMismatch;
            }
            return code == kNoVerdictCode ? kExitNoVerdict : kExitVerdict;
        });
    if (status == kExitMismatch) {
        streams.err << Prefix(invocation.command) << "the library returned " << CodeNumbers(code)
                    << " but the test's calculation gives " << CodeNumbers(computed) << "\n";
    }
    return status;
}

int VersionCommand(const Invocation& invocation, Streams streams) {
    const std::unique_ptr<QrvLibrary> library = LoadLibrary(invocation, streams);
    if (!library) {
        return kExitLibraryUnusable;
    }
    // No value stands for a library that loaded but reports no version; it gets the same status as
    // one that cannot be loaded.
    const std::optional<std::string> version = library->Version();
    if (!version) {
        streams.err << Prefix(invocation.command) << "the library " << library->Path()
                    << " reports no version (fnGetVersion returned -1)\n";
        return kExitLibraryUnusable;
    }
    streams.out << *version << "\nlibrary: " << library->Path() << "\n";
    return kExitVerdict;
}

// The file is opened here, before the library is loaded, and has to outlive the lambda that reads
// it by reference.
int BatchCommand(const Invocation& invocation, Streams streams) {
    std::ifstream file;
    const bool fromStandardInput = invocation.batchInput == "-";
    if (!fromStandardInput) {
        file.open(invocation.batchInput, std::ios::binary);
        if (!file) {
            streams.err << Prefix(invocation.command) << TerminalText(invocation.batchInput)
                        << ": cannot be read\n";
            return kExitUsage;
        }
    }
    return WithLibraryAndPage(invocation, streams, [&](const QrvLibrary& library, std::ostream* html) {
        BatchOptions options;
        options.format = invocation.format;
        options.html = html;
        options.inputName = fromStandardInput ? "standard input" : invocation.batchInput;
        options.filter = invocation.filter;
        const BatchOutcome outcome = RunBatch(
            library, {fromStandardInput ? streams.in : file, streams.out, streams.err, streams.errIsTerminal},
            options);
        // Any outcome but EveryRowJudged gives status 1; the rows that could be judged are not
        // taken back.
        return outcome == BatchOutcome::EveryRowJudged ? kExitVerdict : kExitBadRows;
    });
}

int ReplayStatus(ReplayOutcome outcome) {
    switch (outcome) {
        case ReplayOutcome::EveryCallAgrees:
            return kExitVerdict;
        case ReplayOutcome::SomeCallDiffers:
            return kExitReplayDiffers;
        case ReplayOutcome::InputIncomplete:
            return kExitInputIncomplete;
        // Leaves the switch so that a value without a case of its own would also end as "nothing
        // compared" rather than as agreement.
        case ReplayOutcome::NothingCompared:
            break;
    }
    return kExitNothingCompared;
}

// Works in three steps: list the log files, read them into one ReplayLog, then make the calls
// again. A failure in the first two is a usage error.
int ReplayCommand(const Invocation& invocation, Streams streams) {
    LogFiles files;
    std::string error;
    if (!ListLogFiles(invocation.replayInputs, files, error)) {
        streams.err << Prefix(invocation.command) << TerminalText(error) << "\n";
        return kExitUsage;
    }
    // Every input is read whole before the library is even loaded.
    ReplayLog log;
    {
        // The block ends this progress line before the library is loaded and RunReplay starts
        // writing to the same stderr.
        ProgressLine progress(streams.err, streams.errIsTerminal, "qrv replay");
        if (!ReadReplayLog(std::move(files), log, error, progress)) {
            // Cleared first, so that the message does not run on from the progress text.
            progress.Clear();
            streams.err << Prefix(invocation.command) << TerminalText(error) << "\n";
            return kExitUsage;
        }
    }
    return WithLibraryAndPage(invocation, streams, [&](const QrvLibrary& library, std::ostream* html) {
        ReplayOptions options;
        options.format = invocation.format;
        options.html = html;
        // Counts the arguments, not the files found in them: one directory holding five logs still
        // reads "1 log".
        options.htmlTitle = "qrv replay of " + std::to_string(invocation.replayInputs.size()) +
                            (invocation.replayInputs.size() == 1 ? " log" : " logs");
        options.filter = invocation.filter;
        return ReplayStatus(
            RunReplay(library, log, options, {streams.out, streams.err, streams.errIsTerminal}));
    });
}

}  // namespace

int Execute(const std::vector<std::string_view>& arguments, Streams streams) {
    const ParsedArguments parsed = ParseArguments(arguments);
    if (!parsed.error.empty()) {
        // Without an errorTopic the message reads "qrv: ... See 'qrv --help'."; with Run it reads
        // "qrv run: ... See 'qrv run --help'."
        const std::string_view topic = CommandWord(parsed.errorTopic);
        const std::string name = parsed.errorTopic ? "qrv " + std::string(topic) : "qrv";
        streams.err << name << ": " << parsed.error << "\nSee '" << name << " --help'.\n";
        return kExitUsage;
    }
    const Invocation& invocation = parsed.invocation;
    switch (invocation.command) {
        case Command::Help:
            streams.out << HelpText(invocation.helpTopic);
            return kExitVerdict;
        case Command::Run:
        case Command::Explain:
            return JudgeCommand(invocation, streams);
        case Command::Batch:
            return BatchCommand(invocation, streams);
        case Command::Replay:
            return ReplayCommand(invocation, streams);
        case Command::Version:
            return VersionCommand(invocation, streams);
        case Command::Configs:
            WriteConfigurations(invocation.test, streams.out);
            return kExitVerdict;
    }
    return kExitUsage;
}

}  // namespace qrv::tool
