// The command line: what each command takes, and errors that name the argument and what was
// expected.
#include <gtest/gtest.h>

#include <ostream>

#include "command_line/arguments.h"

namespace qrv::tool {
namespace {

using Words = std::vector<std::string_view>;

struct ErrorCase {
    const char* name;
    Words arguments;
    const char* error;  // a part of the expected message
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class BadCommandLines : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(BadCommandLines, NameTheFault) {
    const ParsedArguments parsed = ParseArguments(GetParam().arguments);
    EXPECT_NE(parsed.error.find(GetParam().error), std::string::npos) << parsed.error;
}

const Words kRunPrefix = {"run", "comp", "--ecu", "KR5M", "--vehicle", "P12", "--cal", "01"};

Words RunWith(Words extra) {
    Words words = kRunPrefix;
    words.insert(words.end(), extra.begin(), extra.end());
    return words;
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadCommandLines,
    ::testing::Values(
        ErrorCase{"unknown_command", {"judge"}, "unknown command 'judge' (expected run, explain"},
        ErrorCase{"unknown_test",
                  {"run", "compression"},
                  "unknown test 'compression' (expected comp, hp or runup)"},
        ErrorCase{"no_test", {"run", "--ecu", "KR5M"}, "no test"},
        ErrorCase{
            "missing_ecu", {"run", "hp", "--vehicle", "P12", "--cal", "01", "--hex", "00"}, "missing --ecu"},
        ErrorCase{
            "missing_cal", {"explain", "hp", "--ecu", "KR5M", "--vehicle", "P12", "-"}, "missing --cal"},
        ErrorCase{"no_frame", kRunPrefix, "no frame (expected --hex TEXT, --hex-file PATH, --file PATH"},
        ErrorCase{"two_frames", RunWith({"--hex", "00", "--file", "f.bin"}),
                  "--file: the frame is already given by --hex"},
        ErrorCase{"option_without_value", RunWith({"--hex"}), "--hex needs a value"},
        ErrorCase{"unknown_option", RunWith({"--verbose"}), "unknown option '--verbose' for run"},
        ErrorCase{"frame_option_for_batch", {"batch", "--hex", "00"}, "unknown option '--hex' for batch"},
        ErrorCase{
            "batch_without_input", {"batch"}, "no input (expected a CSV file, or - for standard input)"},
        ErrorCase{"batch_two_inputs", {"batch", "a.csv", "b.csv"}, "unexpected argument 'b.csv'"},
        ErrorCase{"configs_unknown_test", {"configs", "all"}, "unknown test 'all'"},
        ErrorCase{"version_argument", {"version", "now"}, "unexpected argument 'now'"},
        ErrorCase{"help_on_nothing", {"help", "me"}, "no help on 'me'"}));

TEST(GoodCommandLines, RunTakesItsConfigurationFrameAndLibrary) {
    const ParsedArguments parsed =
        ParseArguments({"--lib", "/x/QRV_vc80.so", "run", "runup", "--ecu=KR5N", "--vehicle", "N37", "--cal",
                        "03", "--hex-file", "f.hex", "--any-length"});
    ASSERT_EQ(parsed.error, "");
    const Invocation& invocation = parsed.invocation;
    EXPECT_EQ(invocation.command, Command::Run);
    EXPECT_EQ(invocation.test, TestKind::RunUp);
    EXPECT_EQ(invocation.configuration.ecu, "KR5N");
    EXPECT_EQ(invocation.configuration.vehicle, "N37");
    EXPECT_EQ(invocation.configuration.calibration, "03");
    EXPECT_EQ(invocation.frame.kind, FrameSource::Kind::HexFile);
    EXPECT_EQ(invocation.frame.value, "f.hex");
    EXPECT_TRUE(invocation.anyLength);
    EXPECT_EQ(invocation.libraryPath, "/x/QRV_vc80.so");
}

TEST(GoodCommandLines, DashReadsTheFrameFromStandardInput) {
    const ParsedArguments parsed =
        ParseArguments({"explain", "hp", "-", "--ecu", "KR5M", "--vehicle", "P12", "--cal", "01"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.invocation.command, Command::Explain);
    EXPECT_EQ(parsed.invocation.frame.kind, FrameSource::Kind::StandardInput);
}

TEST(GoodCommandLines, HelpOfTheProgramAndOfEachCommand) {
    struct HelpCase {
        Words arguments;
        std::optional<Command> topic;
    };
    const HelpCase cases[] = {
        {{}, std::nullopt},
        {{"--help"}, std::nullopt},
        {{"help"}, std::nullopt},
        {{"help", "batch"}, Command::Batch},
        {{"run", "--help"}, Command::Run},
        {{"explain", "comp", "-h"}, Command::Explain},
        {{"configs", "--help"}, Command::Configs},
    };
    for (const HelpCase& c : cases) {
        const ParsedArguments parsed = ParseArguments(c.arguments);
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.invocation.command, Command::Help);
        EXPECT_EQ(parsed.invocation.helpTopic, c.topic);
    }
}

}  // namespace
}  // namespace qrv::tool
