// The command line of qrv: a command, its test and configuration, where the frame comes from,
// and which library to load.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "judging/engine_kind.h"
#include "judging/frame_input.h"
#include "outputs/output_format.h"
#include "outputs/row_filter.h"

namespace qrv::tool {

enum class Command { Help, Run, Explain, Batch, Replay, Version, Configs };

struct Invocation {
    Command command = Command::Help;
    // For Help: the command whose help is asked for; none for the program's help.
    std::optional<Command> helpTopic;
    // --lib PATH; empty for the library beside the program.
    std::string libraryPath;
    // run, explain: the test (configs: the test to list, optional).
    std::optional<TestKind> test;
    Configuration configuration;
    FrameSource frame;
    // --any-length: hand a frame of the wrong size to the library all the same.
    bool anyLength = false;
    // batch: the CSV file, or "-" for standard input.
    std::string batchInput;
    // replay: the log files and directories, in the order given.
    std::vector<std::string> replayInputs;
    // --format: run, explain, batch, replay.
    OutputFormat format = OutputFormat::Usual;
    // --html FILE: explain, batch, replay; empty for none.
    std::string htmlPath;
    // batch, replay: which calls are written (--test, --ecu, --vehicle, --code; replay also
    // --differences-only, --since, --until).
    RowFilter filter;
};

struct ParsedArguments {
    Invocation invocation;
    // Empty when the command line is valid; otherwise what is wrong and what was expected.
    std::string error;
    // The command whose help the error message points to; none for the program's help.
    std::optional<Command> errorTopic;
};

// Parses the arguments after the program name.
ParsedArguments ParseArguments(const std::vector<std::string_view>& arguments);

// "run", "explain", ...; "qrv" for the program itself.
std::string_view CommandWord(std::optional<Command> command);

}  // namespace qrv::tool
