// The help texts: every option a command takes is shown in its help, as it is declared, and no
// line is wider than a terminal of 100 columns.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "command_line/help.h"
#include "command_line/options.h"

namespace qrv::tool {
namespace {

// --lib is taken everywhere but shown only where the command loads the library (not by configs
// and codes, which read the engine's own lists).
bool ShownThoughAccepted(Command command, const ValueOption& option) {
    return option.name != kLibOption.name || (command != Command::Configs && command != Command::Codes);
}

// The help of help is the program's, which shows the frame of run and explain besides --lib.
TEST(Help, ShowsEveryOptionItsCommandTakes) {
    for (const CommandEntry& entry : kCommands) {
        if (entry.command == Command::Help) {
            continue;
        }
        const std::string help = HelpText(entry.command);
        for (const ValueOption& option : kValueOptions) {
            const ParsedArguments parsed = ParseArguments({entry.word, option.name, "x"});
            const bool accepted = parsed.error.find("unknown option") == std::string::npos;
            const std::string shown = std::string(option.name) + " " + std::string(option.value);
            EXPECT_EQ(accepted && ShownThoughAccepted(entry.command, option),
                      help.find(shown) != std::string::npos)
                << entry.word << " " << option.name << ": " << parsed.error;
        }
    }
}

TEST(Help, StartsWithTheCommandAndFitsOneHundredColumns) {
    for (const CommandEntry& entry : kCommands) {
        const std::string help = HelpText(entry.command);
        const std::string title =
            entry.command == Command::Help ? "qrv - " : "qrv " + std::string(entry.word) + " - ";
        EXPECT_EQ(help.rfind(title, 0), 0U) << help;
        std::istringstream lines(help);
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 100U) << entry.word << ": " << line;
        }
    }
}

}  // namespace
}  // namespace qrv::tool
