#include "command_line/arguments.h"

#include <array>

namespace qrv::tool {

namespace {

struct CommandEntry {
    std::string_view word;
    Command command;
};

constexpr std::array<CommandEntry, 7> kCommands = {{
    {"run", Command::Run},
    {"explain", Command::Explain},
    {"batch", Command::Batch},
    {"replay", Command::Replay},
    {"version", Command::Version},
    {"configs", Command::Configs},
    {"help", Command::Help},
}};

std::optional<Command> ParseCommand(std::string_view word) {
    for (const CommandEntry& entry : kCommands) {
        if (entry.word == word) {
            return entry.command;
        }
    }
    return std::nullopt;
}

bool IsHelpOption(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

// Walks the arguments of one command, taking option values in the "--name VALUE" or
// "--name=VALUE" forms.
class ArgumentCursor {
  public:
    explicit ArgumentCursor(const std::vector<std::string_view>& arguments) : arguments_(arguments) {}

    bool AtEnd() const { return index_ >= arguments_.size(); }
    std::string_view Next() { return arguments_[index_++]; }

    // For an option argument "--name" or "--name=VALUE": its name.
    static std::string_view OptionName(std::string_view argument) {
        return argument.substr(0, argument.find('='));
    }

    // The value of the option just taken; false when it has none.
    bool TakeValue(std::string_view argument, std::string& value) {
        const std::size_t equals = argument.find('=');
        if (equals != std::string_view::npos) {
            value = std::string(argument.substr(equals + 1));
            return true;
        }
        if (AtEnd()) {
            return false;
        }
        value = std::string(Next());
        return true;
    }

  private:
    const std::vector<std::string_view>& arguments_;
    std::size_t index_ = 0;
};

class Parser {
  public:
    explicit Parser(const std::vector<std::string_view>& arguments) : cursor_(arguments) {}

    ParsedArguments Parse() {
        while (!cursor_.AtEnd() && result_.error.empty()) {
            Take(cursor_.Next());
        }
        if (result_.error.empty()) {
            Finish();
        }
        if (!result_.error.empty()) {
            result_.errorTopic = command_;
        }
        return result_;
    }

  private:
    Invocation& invocation() { return result_.invocation; }

    void Fail(std::string message) {
        if (result_.error.empty()) {
            result_.error = std::move(message);
        }
    }

    void Take(std::string_view argument) {
        if (IsHelpOption(argument)) {
            helpAsked_ = true;
        } else if (argument.size() > 1 && argument[0] == '-') {  // "-" alone is the standard input
            TakeOption(argument);
        } else {
            TakePositional(argument);
        }
    }

    void TakePositional(std::string_view argument) {
        if (!command_) {
            command_ = ParseCommand(argument);
            if (!command_) {
                Fail("unknown command '" + std::string(argument) +
                     "' (expected run, explain, batch, replay, version, configs or help)");
            }
            return;
        }
        switch (*command_) {
            case Command::Run:
            case Command::Explain:
                if (!invocation().test) {
                    TakeTest(argument, false);
                } else if (argument == "-") {
                    SetFrame(FrameSource::Kind::StandardInput, "-", "-");
                } else {
                    Fail("unexpected argument '" + std::string(argument) + "'");
                }
                return;
            case Command::Configs:
                if (invocation().test) {
                    Fail("unexpected argument '" + std::string(argument) +
                         "' (configs takes at most one test)");
                } else {
                    TakeTest(argument, true);
                }
                return;
            case Command::Batch:
                if (!invocation().batchInput.empty()) {
                    Fail("unexpected argument '" + std::string(argument) + "' (batch reads one file)");
                } else {
                    invocation().batchInput = std::string(argument);
                }
                return;
            case Command::Replay:
                invocation().replayInputs.emplace_back(argument);
                return;
            case Command::Help:
                if (invocation().helpTopic) {
                    Fail("unexpected argument '" + std::string(argument) + "'");
                } else if (const auto topic = ParseCommand(argument)) {
                    invocation().helpTopic = *topic;
                } else {
                    Fail("no help on '" + std::string(argument) +
                         "' (expected a command: run, explain, batch, replay, version or configs)");
                }
                return;
            case Command::Version:
                break;
        }
        Fail("unexpected argument '" + std::string(argument) + "'");
    }

    void TakeTest(std::string_view argument, bool configs) {
        invocation().test = ParseTestKind(argument);
        if (!invocation().test) {
            Fail("unknown test '" + std::string(argument) + "' (expected " +
                 std::string(TestNamesForMessages()) + (configs ? ", or nothing for all three)" : ")"));
        }
    }

    bool Accepts(std::string_view option) const {
        if (option == "--lib") {
            return true;
        }
        const bool judging = command_ == Command::Run || command_ == Command::Explain;
        if (option == "--format") {
            return judging || command_ == Command::Batch || command_ == Command::Replay;
        }
        if (option == "--html") {
            return command_ == Command::Explain || command_ == Command::Batch || command_ == Command::Replay;
        }
        if (judging) {
            return option == "--ecu" || option == "--vehicle" || option == "--cal" || option == "--hex" ||
                   option == "--file" || option == "--hex-file" || option == "--any-length";
        }
        return false;
    }

    // --format json, or the command's usual output by its name: text for run and explain, csv for
    // batch and replay.
    void TakeFormat(std::string_view value) {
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

    void TakeOption(std::string_view argument) {
        const std::string_view name = ArgumentCursor::OptionName(argument);
        if (!Accepts(name)) {
            Fail("unknown option '" + std::string(name) + "'" +
                 (command_ ? " for " + std::string(CommandWord(command_)) : std::string()));
            return;
        }
        if (name == "--any-length") {
            invocation().anyLength = true;
            return;
        }
        std::string value;
        if (!cursor_.TakeValue(argument, value)) {
            Fail(std::string(name) + " needs a value (" + std::string(ValueDescription(name)) + ")");
            return;
        }
        Store(name, std::move(value));
    }

    static std::string_view ValueDescription(std::string_view option) {
        if (option == "--lib") {
            return "the path of the library file";
        }
        if (option == "--ecu") {
            return "the engine control unit type, such as KR5M";
        }
        if (option == "--vehicle") {
            return "the vehicle code, such as P12";
        }
        if (option == "--cal") {
            return "the calibration reference, two digits such as 01";
        }
        if (option == "--hex") {
            return "the frame as hex text, such as \"00 00 03 e8 ...\"";
        }
        if (option == "--format") {
            return "json, or the command's usual text or csv";
        }
        if (option == "--html") {
            return "the path of the HTML report to write";
        }
        return "a file path";
    }

    void Store(std::string_view name, std::string value) {
        if (name == "--lib") {
            invocation().libraryPath = std::move(value);
        } else if (name == "--ecu") {
            invocation().configuration.ecu = std::move(value);
        } else if (name == "--vehicle") {
            invocation().configuration.vehicle = std::move(value);
        } else if (name == "--cal") {
            invocation().configuration.calibration = std::move(value);
        } else if (name == "--format") {
            TakeFormat(value);
        } else if (name == "--html") {
            if (value.empty()) {
                Fail("--html needs a value (" + std::string(ValueDescription(name)) + ")");
            }
            invocation().htmlPath = std::move(value);
        } else if (name == "--hex") {
            SetFrame(FrameSource::Kind::HexText, std::move(value), name);
        } else if (name == "--file") {
            SetFrame(FrameSource::Kind::BinaryFile, std::move(value), name);
        } else {
            SetFrame(FrameSource::Kind::HexFile, std::move(value), name);
        }
    }

    void SetFrame(FrameSource::Kind kind, std::string value, std::string_view option) {
        if (invocation().frame.kind != FrameSource::Kind::None) {
            Fail(std::string(option) + ": the frame is already given by " + SourceLabel(invocation().frame) +
                 " (give exactly one of --hex, --hex-file, --file and -)");
            return;
        }
        invocation().frame = {kind, std::move(value)};
    }

    void Finish() {
        if (helpAsked_ || !command_ || command_ == Command::Help) {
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

    void CheckJudgeArguments() {
        const Configuration& configuration = invocation().configuration;
        if (!invocation().test) {
            Fail("no test (expected " + std::string(TestNamesForMessages()) + ")");
        } else if (configuration.ecu.empty()) {
            Fail("missing --ecu (" + std::string(ValueDescription("--ecu")) + ")");
        } else if (configuration.vehicle.empty()) {
            Fail("missing --vehicle (" + std::string(ValueDescription("--vehicle")) + ")");
        } else if (configuration.calibration.empty()) {
            Fail("missing --cal (" + std::string(ValueDescription("--cal")) + ")");
        } else if (invocation().frame.kind == FrameSource::Kind::None) {
            Fail(
                "no frame (expected --hex TEXT, --hex-file PATH, --file PATH, or - for hex text on standard "
                "input)");
        }
    }

    ArgumentCursor cursor_;
    ParsedArguments result_;
    std::optional<Command> command_;
    bool helpAsked_ = false;
};

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string_view>& arguments) {
    return Parser(arguments).Parse();
}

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
