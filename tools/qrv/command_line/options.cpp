/*
 * Builds the CLI11 parser of qrv from the tables in options.h. The CommandLine constructor fixes
 * the program-wide settings first, then goes through kCommands, creates a subcommand for each
 * entry and passes it to the function that declares what the command takes. Nothing is parsed
 * here: values are bound by reference to fields of Invocation and GivenWords, which CLI11 fills
 * during a later parse, so both objects must stay alive until then. Commands share fields such as
 * words.test, which works because at most one command is accepted per command line.
 */
#include "command_line/options.h"

#include <algorithm>

namespace qrv::tool {

namespace {

// CLI11 takes its names and texts as std::string, to which a string_view does not convert
// implicitly.
std::string Text(std::string_view text) {
    return std::string(text);
}

// CLI11 writes into the bound string at parse time; an option that is not given leaves it as it
// was. The help is a parameter of its own because one option can mean different things: --ecu is
// part of the configuration in run but a filter in batch. type_name replaces CLI11's generic type
// label, so the help shows "--ecu ECU".
CLI::Option* AddValue(CLI::App& command, const ValueOption& option, std::string& into,
                      std::string_view help) {
    return command.add_option(Text(option.name), into, Text(help))->type_name(Text(option.value));
}

// An option whose help is what its value is.
CLI::Option* AddValue(CLI::App& command, const ValueOption& option, std::string& into) {
    return AddValue(command, option, into, option.what);
}

// run and explain: the test, its configuration and its frame.
void AddJudgeArguments(CLI::App& command, Invocation& invocation, GivenWords& words) {
    // Not marked as required, so CLI11 accepts the command without TEST and words.test stays
    // empty; noticing that is left to the checks after the parse. It must be declared before the
    // FRAME positional, since CLI11 fills positionals in the order of their declaration.
    command.add_option("TEST", words.test, TestNamesForMessages());
    AddValue(command, kEcuOption, invocation.configuration.ecu);
    AddValue(command, kVehicleOption, invocation.configuration.vehicle);
    AddValue(command, kCalOption, invocation.configuration.calibration);
    // No variable is bound to these options: separate strings would lose the order in which
    // different options were given. The values stay in CLI11 and are read from there.
    for (const FrameOption& frame : kFrameOptions) {
        command.add_option(Text(frame.option.name))
            ->description(Text(frame.option.what))
            ->type_name(Text(frame.option.value))
            ->group(Text(kFrameGroup));
    }
    // Takes whatever follows TEST, not only "-": a stray word lands here without an error from
    // CLI11 and has to be refused after the parse.
    command.add_option(Text(kFramePositional))
        ->description("hex text on standard input")
        ->expected(-1)  // every one, however many
        ->option_text("-")
        ->group(Text(kFrameGroup));
    command.add_flag("--any-length", invocation.anyLength,
                     "hand a frame of the wrong length to the library all the same (it answers 255)");
}

// --lib, which every command takes; shown only where the command loads the library.
void AddLibraryOption(CLI::App& command, Invocation& invocation, bool loadsTheLibrary) {
    // Each declaration of --lib writes to the same field, whether it stands before or after the
    // command word. In CLI11 an empty group hides an option from the help but still parses it, so
    // --lib is accepted even by a command that has no use for it.
    CLI::Option* option = AddValue(command, kLibOption, invocation.libraryPath);
    if (!loadsTheLibrary) {
        option->group("");
    }
}

void DeclareRun(CLI::App& run, Invocation& invocation, GivenWords& words) {
    AddJudgeArguments(run, invocation, words);
    AddValue(run, kFormatOption, words.format,
             "one JSON object instead: test, ecu, vehicle, cal, frame, code, meaning");
}

void DeclareExplain(CLI::App& explain, Invocation& invocation, GivenWords& words) {
    AddJudgeArguments(explain, invocation, words);
    AddValue(explain, kFormatOption, words.format,
             "one JSON object instead of the text: the fields of run, the engine's code and agreement, the "
             "limits, each judged value with its window and verdict, and what the test logged");
    AddValue(explain, kHtmlOption, invocation.htmlPath,
             "also a report page of the call with a chart of its values against its limits");
}

// batch and replay: which calls are written, on standard output and on the page alike.
void AddFilters(CLI::App& command, Invocation& invocation, GivenWords& words, bool replay) {
    // The common start of the filter texts, so that --test reads "only the calls of this test:
    // ..." in replay and "only the rows of this test: ..." in batch. The filter values go to their
    // own words, apart from the configuration that run and explain fill through the same --ecu and
    // --vehicle.
    const std::string calls = replay ? "only the calls " : "only the rows ";
    AddValue(command, kTestFilterOption, words.filterTest, calls + "of this test: " + TestNamesForMessages());
    AddValue(command, kEcuOption, words.filterEcu,
             calls + "of this engine control unit type, compared exactly with the text the CSV shows");
    AddValue(command, kVehicleOption, words.filterVehicle,
             calls + "of this vehicle code, compared in the same way");
    AddValue(command, kCodeFilterOption, words.filterCode,
             calls + (replay ? "whose code then or code now is CODE, decimal (17) or hex (0x11)"
                             : "whose code is CODE, decimal (17) or hex (0x11)"));
    // The options below stay undeclared for batch. If one is given there, CLI11 keeps it among the
    // extras, because allow_extras is set, and does not fail the parse.
    if (!replay) {
        return;
    }
    // Stored straight into the filter, unlike its neighbours: a flag has no text that needs
    // checking or converting afterwards.
    command.add_flag(std::string(kDifferencesOnlyFlag), invocation.filter.differencesOnly,
                     "only the calls whose code now differs from their code then");
    AddValue(command, kSinceOption, words.since,
             "only the calls from TIME on, in the log's local time: 2017-04-05, 2017-04-05T09:03, "
             "2017-04-05T09:03:07 or 05/04/2017 09:03:07");
    AddValue(command, kUntilOption, words.until,
             "only the calls up to TIME, the same forms; a date or minute alone includes all of it");
}

void DeclareBatch(CLI::App& batch, Invocation& invocation, GivenWords& words) {
    batch.add_option("FILE.csv", invocation.batchInput, "the CSV file, or - for standard input")
        ->option_text("FILE.csv|-");
    AddValue(batch, kFormatOption, words.format,
             "one JSON object per row instead of CSV, with the same fields (code as a number)");
    AddValue(batch, kHtmlOption, invocation.htmlPath,
             "also a report page: the codes per test with their meanings, and every row in a table to "
             "filter, sort and search, each with a chart of its values against their limits");
    AddFilters(batch, invocation, words, false);
}

void DeclareReplay(CLI::App& replay, Invocation& invocation, GivenWords& words) {
    replay
        .add_option("LOG", invocation.replayInputs,
                    "log files, or directories holding log.txt and its copies")
        ->option_text("LOG|DIR ...");
    AddValue(replay, kFormatOption, words.format,
             "one JSON object per call instead of CSV, with the same fields (numbers as numbers, null where "
             "the CSV field is empty, uncertain as a list, texts without the CSV's apostrophe)");
    AddValue(
        replay, kHtmlOption, invocation.htmlPath,
        "also a report page: the codes per test with their meanings, the calls whose code differs, and "
        "every call in a table to filter, sort and search, each with a chart of its values against their "
        "limits");
    AddFilters(replay, invocation, words, true);
}

void DeclareConfigs(CLI::App& configs, GivenWords& words) {
    // Optional: without TEST, words.test keeps its initial empty text.
    configs.add_option("TEST", words.test, TestNamesForMessages() + "; without it, every test");
}

void DeclareCodes(CLI::App& codes, GivenWords& words) {
    codes.add_option("TEST", words.test, TestNamesForMessages() + "; without it, every test");
    AddValue(codes, kFormatOption, words.format,
             "one JSON object per test instead of the text: its name, title, export and ordinal, frame "
             "size and fields, calibrations, limits, judged values and rule, parameter error, and each code "
             "with its constant and meaning");
}

void DeclareHelp(CLI::App& help, GivenWords& words) {
    help.add_option("COMMAND", words.helpTopic, "the command whose help to show");
}

}  // namespace

const ValueOption* FindValueOption(std::string_view name) {
    // The name must match exactly: "--ecu" is found, while "--ecu=KR5M" or a flag such as
    // "--any-length" gives null. The result points into the constant table, so it stays valid for
    // the whole run and must not be deleted.
    const auto* found = std::find_if(kValueOptions.begin(), kValueOptions.end(),
                                     [name](const ValueOption& option) { return option.name == name; });
    return found == kValueOptions.end() ? nullptr : found;
}

CommandLine::CommandLine(Invocation& invocation, GivenWords& words)
    : program_("judge engine test frames through the QRV library, as a diagnostic application does", "qrv") {
    // The checks of what is left over, and the messages, are the tool's own (ParseArguments).
    program_.allow_extras();
    // Only "-" and "--" start options, on every system: "/path" is a path (CLI11 would read it as an
    // option on Windows), and the commands inherit this.
    program_.allow_windows_style_options(false);
    // No command at all is accepted, so a bare "qrv" or "qrv --lib PATH" gets through the parser.
    // The maximum of one also keeps a later command word from starting a second command: in "qrv
    // help run", "run" becomes the value of COMMAND.
    program_.require_subcommand(0, 1);
    // CLI11 copies these defaults into each option as it is created and into each subcommand as it
    // is added, so they must be set before any declaration. With TakeLast, "--ecu A --ecu B"
    // stores B instead of being an error.
    program_.option_defaults()
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->group(Text(kUsualGroup));
    program_.set_help_flag("-h,--help", "this help");
    AddLibraryOption(program_, invocation, true);
    for (const CommandEntry& entry : kCommands) {
        // The subcommand takes over the program's settings at this moment; a setting changed on
        // program_ after the loop would not reach it. program_ owns the returned object.
        CLI::App* command = program_.add_subcommand(Text(entry.word), Text(entry.description));
        command->allow_extras();
        commands_[static_cast<std::size_t>(entry.command)] = command;
        switch (entry.command) {
            case Command::Run:
                DeclareRun(*command, invocation, words);
                break;
            case Command::Explain:
                DeclareExplain(*command, invocation, words);
                break;
            case Command::Batch:
                DeclareBatch(*command, invocation, words);
                break;
            case Command::Replay:
                DeclareReplay(*command, invocation, words);
                break;
            // Nothing of its own to declare; it still gets --lib below and the inherited help
            // flag.
            case Command::Version:
                break;
            case Command::Configs:
                DeclareConfigs(*command, words);
                break;
            case Command::Codes:
                DeclareCodes(*command, words);
                break;
            case Command::Help:
                DeclareHelp(*command, words);
                break;
        }
        AddLibraryOption(*command, invocation,
                         entry.command != Command::Configs && entry.command != Command::Codes &&
                             entry.command != Command::Help);
    }
}

}  // namespace qrv::tool
