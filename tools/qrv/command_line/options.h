// Every command and option of qrv, declared once for CLI11: each command with its one-line
// description, each option with the value it takes, its help text and the field that receives
// it. ParseArguments parses with these declarations and HelpText shows them, so that an option is
// accepted, stored and described in one place.
#pragma once

#include <CLI/CLI.hpp>
#include <array>
#include <string>
#include <string_view>

#include "command_line/arguments.h"

namespace qrv::tool {

// An option that takes a value: its name, its value as the help shows it, and what the value is,
// for the help and for the message of a missing value.
struct ValueOption {
    std::string_view name;
    std::string_view value;
    std::string_view what;
};

inline constexpr ValueOption kLibOption{"--lib", "PATH",
                                        "the library file to load instead of the one beside qrv"};
inline constexpr ValueOption kEcuOption{"--ecu", "ECU", "the engine control unit type, such as KR5M"};
inline constexpr ValueOption kVehicleOption{"--vehicle", "CODE", "the vehicle code, such as P12"};
inline constexpr ValueOption kCalOption{"--cal", "CAL", "the calibration reference, two digits such as 01"};
inline constexpr ValueOption kHexOption{"--hex", "TEXT",
                                        "the frame as hex text, such as \"00 00 03 e8 ...\""};
inline constexpr ValueOption kHexFileOption{
    "--hex-file", "PATH", "a text file of hex bytes (\"#\" starts a comment), as in examples/frames/"};
inline constexpr ValueOption kFileOption{"--file", "PATH", "a binary file of the raw bytes"};
inline constexpr ValueOption kFormatOption{"--format", "json", "json, or the command's usual text or csv"};
inline constexpr ValueOption kHtmlOption{"--html", "FILE", "the path of the HTML report to write"};
// The filters of batch and replay; --ecu and --vehicle are those above.
inline constexpr ValueOption kTestFilterOption{"--test", "TEST", "comp, hp or runup"};
inline constexpr ValueOption kCodeFilterOption{"--code", "CODE", "a code, decimal (17) or hex (0x11)"};
inline constexpr ValueOption kSinceOption{"--since", "TIME",
                                          "a local time such as 2017-04-05, 2017-04-05T09:03 or "
                                          "2017-04-05T09:03:07"};
inline constexpr ValueOption kUntilOption{"--until", "TIME", kSinceOption.what};
inline constexpr std::string_view kDifferencesOnlyFlag = "--differences-only";

inline constexpr std::array kValueOptions = {kLibOption,  kEcuOption,        kVehicleOption,    kCalOption,
                                             kHexOption,  kHexFileOption,    kFileOption,       kFormatOption,
                                             kHtmlOption, kTestFilterOption, kCodeFilterOption, kSinceOption,
                                             kUntilOption};

// The filters that only replay takes: batch rows have no code then and no time.
inline constexpr std::array kReplayOnlyFilters = {kDifferencesOnlyFlag, kSinceOption.name, kUntilOption.name};

// The value option of that name; null for any other.
const ValueOption* FindValueOption(std::string_view name);

// The options that give the frame of run and explain, and the kind of source each is.
struct FrameOption {
    ValueOption option;
    FrameSource::Kind kind;
};
inline constexpr std::array kFrameOptions = {FrameOption{kHexOption, FrameSource::Kind::HexText},
                                             FrameOption{kHexFileOption, FrameSource::Kind::HexFile},
                                             FrameOption{kFileOption, FrameSource::Kind::BinaryFile}};

// The group of the options that the help lists without a heading.
inline constexpr std::string_view kUsualGroup = "Options";

// The group of the frame's options in the help, and the positionals of run and explain after
// TEST, of which only "-" is one: the frame as hex text on standard input. Their values are read
// in the order given among the frame's options (CLI::App::parse_order), to name the first of two.
inline constexpr std::string_view kFrameGroup = "FRAME, exactly one of";
inline constexpr std::string_view kFramePositional = "FRAME";

struct CommandEntry {
    std::string_view word;
    Command command;
    std::string_view description;
};

constexpr std::array<CommandEntry, 7> kCommands = {{
    {"run", Command::Run, "the code of one frame and its meaning"},
    {"explain", Command::Explain,
     "the numbers behind one frame's code: values, deviations, limits, verdicts, a chart"},
    {"batch", Command::Batch, "judge one frame per CSV row; writes the rows with their codes as CSV"},
    {"replay", Command::Replay,
     "the calls of the library's log made again; each code now against its code then"},
    {"version", Command::Version, "the version the library reports"},
    {"configs", Command::Configs, "the configurations the library has limits for"},
    {"help", Command::Help, "the help of qrv, or of one command"},
}};

// The words of a command line that are checked once it is parsed, as given.
struct GivenWords {
    std::string test;       // run, explain, configs: TEST
    std::string format;     // --format
    std::string helpTopic;  // help COMMAND
    // The filters of batch and replay, as given.
    std::string filterTest;
    std::string filterEcu;
    std::string filterVehicle;
    std::string filterCode;
    std::string since;
    std::string until;
};

// The command line of qrv as CLI11 declarations, storing what it parses into invocation and words.
class CommandLine {
  public:
    CommandLine(Invocation& invocation, GivenWords& words);

    CLI::App& Program() { return program_; }
    const CLI::App& Program() const { return program_; }
    // The subcommand of a command.
    const CLI::App& Of(Command command) const { return *commands_[static_cast<std::size_t>(command)]; }

  private:
    CLI::App program_;
    std::array<CLI::App*, kCommands.size()> commands_{};  // by Command
};

}  // namespace qrv::tool
