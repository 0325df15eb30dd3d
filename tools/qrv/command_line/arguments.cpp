/*
 * Turns the words of the command line into an Invocation, or into one error message with the help
 * topic that goes with it. ParseArguments lets CLI11 parse into the invocation and a set of raw
 * words, then hands both to a Checker. The Checker first finds the command, then reports words
 * CLI11 could not place, then converts and checks the raw words, and at last looks for things that
 * are missing. All checks write to the same ParsedArguments, and the first error stays, so their
 * order decides which message the user sees.
 */
#include "command_line/arguments.h"

#include <algorithm>
#include <map>

#include "command_line/options.h"

namespace qrv::tool {

namespace {

// Only an exact match counts. It serves both for the name of the subcommand CLI11 found and for
// the topic given to help.
std::optional<Command> ParseCommand(std::string_view word) {
    for (const CommandEntry& entry : kCommands) {
        if (entry.word == word) {
            return entry.command;
        }
    }
    return std::nullopt;
}

// The arguments as CLI11 takes them: last first. "--name=" gives the option an empty value, as it
// always has here; CLI11 itself would take the next argument as its value.
std::vector<std::string> ForParsing(const std::vector<std::string_view>& arguments) {
    std::vector<std::string> words;
    for (const std::string_view argument : arguments) {
        // True only when the first '=' is also the last character. "--ecu=" has size 6 and '=' at
        // 5, so it becomes "--ecu" and an empty word; "--ecu=a=" has its first '=' at 5 but size 8
        // and passes unchanged.
        if (argument.starts_with("--") && argument.find('=') == argument.size() - 1) {
            words.emplace_back(argument.substr(0, argument.size() - 1));
            words.emplace_back();
        } else {
            words.emplace_back(argument);
        }
    }
    // CLI11 takes words from the back of the vector. Name and empty value were added in reading
    // order, so after the reversal the name is still taken before its value.
    std::reverse(words.begin(), words.end());
    return words;
}

// "--name" of an option argument "--name" or "--name=VALUE".
std::string_view OptionName(std::string_view argument) {
    // Without '=' find returns npos, and substr then gives the whole word.
    return argument.substr(0, argument.find('='));
}

// The size test also keeps an empty argument from being indexed.
bool IsOption(std::string_view argument) {
    return argument.size() > 1 && argument[0] == '-';  // "-" alone is the standard input
}

std::string NeedsAValue(const ValueOption& option) {
    return std::string(option.name) + " needs a value (" + std::string(option.what) + ")";
}

std::string Missing(const ValueOption& option) {
    return "missing " + std::string(option.name) + " (" + std::string(option.what) + ")";
}

// Turns what CLI11 parsed into the invocation, with the tool's own checks and messages, the first
// fault found being the one reported.
class Checker {
  public:
    // Keeps references only, so the command line, the words and the result must outlive the
    // checker.
    Checker(const CommandLine& commandLine, const GivenWords& words, ParsedArguments& result)
        : commandLine_(commandLine), words_(words), result_(result) {}

    // Once CLI11 has parsed (or stopped): the command given, if any.
    void TakeCommand() { command_ = GivenCommand(); }

    // A value missing at the end of the command line: the only place where CLI11 finds one missing.
    void MissingValue(std::string_view lastArgument, const std::string& parserMessage) {
        // For a command line ending in "--ecu" the message names that option and what it expects.
        // When the last word is no known value option, CLI11's own text is used.
        const ValueOption* option = FindValueOption(OptionName(lastArgument));
        Fail(option != nullptr ? NeedsAValue(*option) : parserMessage);
    }

    // The message points to the help of the command being parsed.
    void Fail(std::string message) { Fail(std::move(message), command_); }

    // Later faults are dropped, message and topic together. Checks can therefore go on after a
    // failure without testing for it, and a new check must be placed where its priority belongs.
    void Fail(std::string message, std::optional<Command> topic) {
        if (result_.error.empty()) {
            result_.error = std::move(message);
            result_.errorTopic = topic;
        }
    }

    // After a parse, or after a parse that stopped for the help.
    void Check(bool helpAsked) {
        // Words left before the command are reported ahead of those after it. Finish runs only
        // without an error, so a wrong option is reported even when help was asked for, and
        // nothing is called missing while another fault stands.
        CheckLeftOver(commandLine_.Program(), std::nullopt);
        if (command_) {
            CheckLeftOver(commandLine_.Of(*command_), command_);
            CheckCommandWords();
        }
        if (result_.error.empty()) {
            Finish(helpAsked);
        }
    }

  private:
    Invocation& invocation() { return result_.invocation; }

    // Empty when no command was given. Otherwise the subcommand's name is looked up in kCommands,
    // so both must use the same words.
    std::optional<Command> GivenCommand() const {
        const std::vector<CLI::App*> given = commandLine_.Program().get_subcommands();
        if (given.empty()) {
            return std::nullopt;
        }
        return ParseCommand(given.front()->get_name());
    }

    // What CLI11 could not place: unknown options, and words the command does not take. Those of
    // the program came before the command.
    void CheckLeftOver(const CLI::App& app, std::optional<Command> command) {
        // Holds the words left over at this level alone, which is why the program and the command
        // are checked one by one. The name taken below is a view into this local copy.
        const std::vector<std::string> leftOver = app.remaining();
        if (leftOver.empty()) {
            return;
        }
        const std::string& argument = leftOver.front();
        if (IsOption(argument)) {
            const std::string_view name = OptionName(argument);
            // Some filters exist for replay but not for batch. The message then says so, instead
            // of leaving the user to think the name was mistyped.
            const bool replayOnly = command == Command::Batch &&
                                    std::find(kReplayOnlyFilters.begin(), kReplayOnlyFilters.end(), name) !=
                                        kReplayOnlyFilters.end();
            // Passes the level being checked as the topic, not command_: an unknown option written
            // before "run" points to the general help, one written after it to the help of run.
            Fail("unknown option '" + std::string(name) + "'" +
                     (command ? " for " + std::string(CommandWord(command)) : std::string()) +
                     (replayOnly ? " (replay takes it: batch rows have no code then and no time)" : ""),
                 command);
        } else if (!command) {
            Fail("unknown command '" + argument +
                     "' (expected run, explain, batch, replay, version, configs or help)",
                 std::nullopt);
        } else if (command == Command::Configs) {
            Fail("unexpected argument '" + argument + "' (configs takes at most one test)");
        } else if (command == Command::Batch) {
            Fail("unexpected argument '" + argument + "' (batch reads one file)");
        } else {
            Fail("unexpected argument '" + argument + "'");
        }
    }

    // Handles only what was given; a missing test or frame is left to CheckJudgeArguments. CLI11's
    // count by name throws for an option the command does not define, so TEST and COMMAND are
    // asked for only under the commands that take them.
    void CheckCommandWords() {
        const CLI::App& command = commandLine_.Of(*command_);
        switch (*command_) {
            case Command::Run:
            case Command::Explain:
                if (command.count("TEST") > 0) {
                    TakeTest(false);
                }
                TakeFrame(command);
                break;
            case Command::Configs:
                if (command.count("TEST") > 0) {
                    TakeTest(true);
                }
                break;
            case Command::Help:
                if (command.count("COMMAND") > 0) {
                    TakeHelpTopic();
                }
                break;
            case Command::Batch:
            case Command::Replay:
                TakeFilters(command);
                break;
            case Command::Version:
                break;
        }
        // Not every command has this option, so the lookup that returns null is used, here and for
        // the HTML path.
        const CLI::Option* format = command.get_option_no_throw(std::string(kFormatOption.name));
        if (format != nullptr && format->count() > 0) {
            TakeFormat(words_.format);
        }
        const CLI::Option* html = command.get_option_no_throw(std::string(kHtmlOption.name));
        // "--html=" reaches CLI11 as an option with an empty value. It counts as given but names
        // no file, so it is reported like a missing value.
        if (html != nullptr && html->count() > 0 && invocation().htmlPath.empty()) {
            Fail(NeedsAValue(kHtmlOption));
        }
    }

    void TakeTest(bool configs) {
        // An unknown name leaves the test empty and records the error. The flag changes only the
        // end of the message, as configs may go without a test.
        invocation().test = ParseTestKind(words_.test);
        if (!invocation().test) {
            Fail("unknown test '" + words_.test + "' (expected " + std::string(TestNamesForMessages()) +
                 (configs ? ", or nothing for all three)" : ")"));
        }
    }

    // An option the command does not define counts as not given, which lets TakeFilters serve
    // batch and replay with the same code.
    static bool Given(const CLI::App& command, const ValueOption& option) {
        const CLI::Option* given = command.get_option_no_throw(std::string(option.name));
        return given != nullptr && given->count() > 0;
    }

    // The filters of batch and replay, each checked as given.
    void TakeFilters(const CLI::App& command) {
        RowFilter& filter = invocation().filter;
        if (Given(command, kTestFilterOption)) {
            filter.test = ParseTestKind(words_.filterTest);
            if (!filter.test) {
                Fail("--test: unknown test '" + words_.filterTest + "' (expected " +
                     std::string(TestNamesForMessages()) + ")");
            }
        }
        if (Given(command, kEcuOption)) {
            filter.ecu = words_.filterEcu;
        }
        if (Given(command, kVehicleOption)) {
            filter.vehicle = words_.filterVehicle;
        }
        if (Given(command, kCodeFilterOption)) {
            filter.code = ReadGivenCode(words_.filterCode);
            if (!filter.code) {
                Fail("--code: '" + words_.filterCode +
                     "' is not a code (expected 0 to 255, such as 17 or 0x11)");
            }
        }
        TakeTime(command, kSinceOption, words_.since, false, filter.since);
        TakeTime(command, kUntilOption, words_.until, true, filter.until);
        // Compared only when both times could be read; a range whose two ends are equal is
        // accepted.
        if (filter.since && filter.until && *filter.until < *filter.since) {
            Fail("--until " + words_.until + " is before --since " + words_.since);
        }
    }

    void TakeTime(const CLI::App& command, const ValueOption& option, const std::string& given, bool upTo,
                  std::optional<LogTime>& time) {
        if (!Given(command, option)) {
            return;
        }
        // A text that cannot be read leaves the time empty, so the comparison of the two ends is
        // skipped after the error.
        time = ReadGivenTime(given, upTo);
        if (!time) {
            Fail(std::string(option.name) + ": '" + given + "' is not a time (expected " +
                 std::string(option.what) + ")");
        }
    }

    void TakeHelpTopic() {
        const std::optional<Command> topic = ParseCommand(words_.helpTopic);
        if (topic) {
            invocation().helpTopic = *topic;
        } else {
            Fail("no help on '" + words_.helpTopic +
                 "' (expected a command: run, explain, batch, replay, version or configs)");
        }
    }

    // The frame options and the positionals after TEST, in the order given: one frame at most,
    // and no positional but "-".
    void TakeFrame(const CLI::App& command) {
        // CLI11's parse order names an option again for each value, while results() holds all
        // values of that option together. The counter, starting at 0, picks the value that belongs
        // to this turn: for "--hex A --file F --hex B" the turns read hex 0, file 0 and hex 1.
        std::map<const CLI::Option*, std::size_t> taken;  // the values of each option read so far
        for (const CLI::Option* option : command.parse_order()) {
            const std::string name = option->get_name();
            const auto frame = std::find_if(kFrameOptions.begin(), kFrameOptions.end(),
                                            [&](const FrameOption& f) { return f.option.name == name; });
            // Options such as --ecu are in the parse order too and have nothing to do with the
            // frame.
            if (name != kFramePositional && frame == kFrameOptions.end()) {
                continue;
            }
            const std::string& value = option->results().at(taken[option]++);
            if (frame != kFrameOptions.end()) {
                SetFrame(frame->kind, value, frame->option.name);
            } else if (value == "-") {
                SetFrame(FrameSource::Kind::StandardInput, value, "-");
            } else {
                Fail("unexpected argument '" + value + "'");
            }
        }
    }

    void SetFrame(FrameSource::Kind kind, std::string value, std::string_view option) {
        // The first frame is kept and any second one is a fault, even from the same option: after
        // "--hex 01", both another "--hex 02" and "-" fail.
        if (invocation().frame.kind != FrameSource::Kind::None) {
            Fail(std::string(option) + ": the frame is already given by " + SourceLabel(invocation().frame) +
                 " (give exactly one of --hex, --hex-file, --file and -)");
            return;
        }
        invocation().frame = {kind, std::move(value)};
    }

    // --format json, or the command's usual output by its name: text for run and explain, csv for
    // batch and replay.
    void TakeFormat(std::string_view value) {
        // The usual format has a different name by command, so "batch --format text" and "run
        // --format csv" are both refused, while json is accepted for either group.
        const bool judging = command_ == Command::Run || command_ == Command::Explain;
        const std::string_view usual = judging ? "text" : "csv";
        if (value == "json") {
            invocation().format = OutputFormat::Json;
        } else if (value == usual) {
            invocation().format = OutputFormat::Usual;
        } else {
            Fail("--format: '" + std::string(value) + "' is not a format of " +
                 std::string(CommandWord(command_)) + " (expected " + std::string(usual) + " or json)");
        }
    }

    void Finish(bool helpAsked) {
        // Help comes before the checks for missing things, so "run --help" does not ask for a
        // test. The topic is run in that case and also for "help run", where it comes from the
        // topic word; with no command at all it is empty.
        if (helpAsked || !command_ || command_ == Command::Help) {
            const std::optional<Command> topic =
                command_ == Command::Help ? invocation().helpTopic : command_;
            invocation().command = Command::Help;
            invocation().helpTopic = topic;
            return;
        }
        invocation().command = *command_;
        if (command_ == Command::Run || command_ == Command::Explain) {
            CheckJudgeArguments();
        } else if (command_ == Command::Batch && invocation().batchInput.empty()) {
            Fail("no input (expected a CSV file, or - for standard input)");
        } else if (command_ == Command::Replay && invocation().replayInputs.empty()) {
            Fail("no log (expected log files, or directories holding log.txt and its copies)");
        }
    }

    // Reports the first thing missing, in the order test, ECU, vehicle, calibration, frame. An
    // empty value counts as missing, so "--ecu=" gets the same message as no --ecu.
    void CheckJudgeArguments() {
        const Configuration& configuration = invocation().configuration;
        if (!invocation().test) {
            Fail("no test (expected " + std::string(TestNamesForMessages()) + ")");
        } else if (configuration.ecu.empty()) {
            Fail(Missing(kEcuOption));
        } else if (configuration.vehicle.empty()) {
            Fail(Missing(kVehicleOption));
        } else if (configuration.calibration.empty()) {
            Fail(Missing(kCalOption));
        } else if (invocation().frame.kind == FrameSource::Kind::None) {
            Fail(
                "no frame (expected --hex TEXT, --hex-file PATH, --file PATH, or - for hex text on standard "
                "input)");
        }
    }

    const CommandLine& commandLine_;
    const GivenWords& words_;
    ParsedArguments& result_;
    // Empty until TakeCommand has run. Fail with one argument uses it as the topic, so TakeCommand
    // has to come first.
    std::optional<Command> command_;
};

}  // namespace

// The locals are declared in the order they depend on each other: the command line refers to the
// invocation and the words, and the checker to all three. The handlers go from special to general,
// because CLI11's help and mismatch exceptions derive from ParseError and would otherwise be
// caught as plain errors.
ParsedArguments ParseArguments(const std::vector<std::string_view>& arguments) {
    ParsedArguments result;
    GivenWords words;
    CommandLine commandLine(result.invocation, words);
    Checker checker(commandLine, words, result);
    bool helpAsked = false;
    try {
        commandLine.Program().parse(ForParsing(arguments));
    } catch (const CLI::CallForHelp&) {
        helpAsked = true;  // the whole command line is parsed, and may still hold faults
    } catch (const CLI::ArgumentMismatch& mismatch) {
        checker.TakeCommand();
        // The missing value belongs to the last word as the user typed it, so the original
        // arguments are used, not the reversed ones. back() must not be called on an empty list.
        checker.MissingValue(arguments.empty() ? std::string_view() : arguments.back(), mismatch.what());
        return result;
    } catch (const CLI::ParseError& error) {
        checker.TakeCommand();
        checker.Fail(error.what());
        return result;
    }
    checker.TakeCommand();
    checker.Check(helpAsked);
    return result;
}

// The reverse of ParseCommand, for use in messages. No command, or one without an entry in
// kCommands, gives the name of the program.
std::string_view CommandWord(std::optional<Command> command) {
    if (!command) {
        return "qrv";
    }
    for (const CommandEntry& entry : kCommands) {
        if (entry.command == *command) {
            return entry.word;
        }
    }
    return "qrv";
}

}  // namespace qrv::tool
