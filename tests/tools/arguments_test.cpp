// The command line: what each command takes, and errors that name the argument and what was
// expected.
#include <gtest/gtest.h>

#include <ostream>

#include "command_line/arguments.h"

namespace qrv::tool {
namespace {

using Words = std::vector<std::string_view>;

// One row of the table of faults. The words are views that own no text, so they must point to
// string literals or to other storage that outlives the parse.
struct ErrorCase {
    const char* name;
    Words arguments;
    const char* error;  // a part of the expected message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ErrorCase; without it a failing row would be shown as raw bytes instead of its name.
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

// Only carries the parameter type. The rows run as the suite Errors/BadCommandLines, so the plain
// TEST further down can use the same suite name without a clash of fixtures.
class BadCommandLines : public ::testing::TestWithParam<ErrorCase> {};

// Looks for the expected part anywhere in the message. A line parsed without a fault leaves the
// message empty and fails here, as long as the row's text is not empty itself, since an empty text
// is found in every string.
TEST_P(BadCommandLines, NameTheFault) {
    const ParsedArguments parsed = ParseArguments(GetParam().arguments);
    EXPECT_NE(parsed.error.find(GetParam().error), std::string::npos) << parsed.error;
}

// A run command complete but for its frame: alone it is the row no_frame, and in rows built with
// RunWith the fault can only come from the words added.
const Words kRunPrefix = {"run", "comp", "--ecu", "KR5M", "--vehicle", "P12", "--cal", "01"};

// Appends to a copy, so the shared prefix stays as it is. The added words end the line, which is
// how RunWith({"--hex"}) makes an option with nothing after it.
Words RunWith(Words extra) {
    Words words = kRunPrefix;
    words.insert(words.end(), extra.begin(), extra.end());
    return words;
}

// No name generator is given, so GoogleTest numbers the rows by position, unknown_command being
// NameTheFault/0; a row put in the middle shifts the numbers after it. The rows missing_ecu and
// missing_cal each leave out one thing only, so that just one message can be right. The values sit
// close to valid ones: 0x100 is 256, one more than a byte holds; 17a begins as a number; 30
// February has the right form but is no day; T9:03 has one digit for the hour.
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
        ErrorCase{"help_on_nothing", {"help", "me"}, "no help on 'me'"},
        ErrorCase{"help_on_an_empty_word", {"help", ""}, "no help on ''"},
        // A fault beats the help asked for on the same line.
        ErrorCase{"help_and_a_fault", {"run", "--bogus", "--help"}, "unknown option '--bogus' for run"},
        ErrorCase{"option_before_its_command", {"--ecu", "KR5M", "run"}, "unknown option '--ecu'"},
        ErrorCase{"standard_input_twice", RunWith({"-", "-"}),
                  "-: the frame is already given by standard input"},
        ErrorCase{"second_command", {"run", "comp", "explain"}, "unexpected argument 'explain'"},
        ErrorCase{"empty_page_path", {"batch", "--html=", "a.csv"}, "--html needs a value"},
        ErrorCase{"value_missing_at_the_end", {"--lib"}, "--lib needs a value"},
        ErrorCase{"flag_with_a_value", RunWith({"--any-length=xyz", "--hex", "00"}), "--any-length"},
        ErrorCase{"filter_of_an_unknown_test",
                  {"replay", "log.txt", "--test", "all"},
                  "--test: unknown test 'all'"},
        ErrorCase{
            "code_beyond_a_byte", {"batch", "a.csv", "--code", "0x100"}, "--code: '0x100' is not a code"},
        ErrorCase{"code_not_a_number", {"replay", "log.txt", "--code", "17a"}, "--code: '17a' is not a code"},
        ErrorCase{"time_of_no_day",
                  {"replay", "log.txt", "--until", "2017-02-30"},
                  "--until: '2017-02-30' is not a time"},
        ErrorCase{"time_without_its_seconds_digits",
                  {"replay", "log.txt", "--since", "2017-04-05T9:03"},
                  "--since: '2017-04-05T9:03' is not a time"},
        ErrorCase{
            "since_needs_a_value", {"replay", "log.txt", "--since"}, "--since needs a value (a local time"},
        ErrorCase{"replay_filter_for_batch",
                  {"batch", "a.csv", "--differences-only"},
                  "unknown option '--differences-only' for batch (replay takes it"}));

// The topic depends on how far the line was understood: a fault before a known command has none,
// one after it has that command. "--lib" without a value shows both, with no topic when alone and
// Run after "run".
TEST(BadCommandLines, PointToTheHelpOfTheCommandTheyBelongTo) {
    struct TopicCase {
        Words arguments;
        std::optional<Command> topic;
    };
    const TopicCase cases[] = {
        {{"judge"}, std::nullopt},
        {{"--ecu", "KR5M", "run"}, std::nullopt},
        {{"--lib"}, std::nullopt},
        {{"run", "--lib"}, Command::Run},
        {{"run", "comp", "--verbose"}, Command::Run},
        {{"batch", "a.csv", "b.csv"}, Command::Batch},
        {{"help", "me"}, Command::Help},
    };
    // The message is checked as well as the topic, because a line parsed without a fault could
    // also have no topic and would then pass the first three rows.
    for (const TopicCase& c : cases) {
        const ParsedArguments parsed = ParseArguments(c.arguments);
        EXPECT_NE(parsed.error, "");
        EXPECT_EQ(parsed.errorTopic, c.topic) << parsed.error;
    }
}

// Mixes the ways to write an option: --lib ahead of the command, --ecu joined to its value by "=",
// the others with the value as the next word, and --any-length as a flag that takes none.
TEST(GoodCommandLines, RunTakesItsConfigurationFrameAndLibrary) {
    const ParsedArguments parsed =
        ParseArguments({"--lib", "/x/QRV_vc80.so", "run", "runup", "--ecu=KR5N", "--vehicle", "N37", "--cal",
                        "03", "--hex-file", "f.hex", "--any-length"});
    // Ends the test on a fault, so that the parser's message is shown rather than a row of field
    // mismatches that follow from it.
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

TEST(GoodCommandLines, ReplayTakesEveryFilter) {
    const ParsedArguments parsed = ParseArguments({"replay", "log.txt", "--test", "hp", "--ecu", "KR3L",
                                                   "--vehicle", "P16", "--code", "0x13", "--differences-only",
                                                   "--since", "05/04/2017 09:03", "--until", "2017-04-06"});
    ASSERT_EQ(parsed.error, "");
    const RowFilter& filter = parsed.invocation.filter;
    EXPECT_EQ(filter.test, TestKind::HighPressure);
    EXPECT_EQ(filter.ecu, "KR3L");
    EXPECT_EQ(filter.vehicle, "P16");
    // Codes may be given in hexadecimal: 0x13 is 1 * 16 + 3 = 19, the form in which Description
    // writes it below.
    EXPECT_EQ(filter.code, 0x13);
    EXPECT_TRUE(filter.differencesOnly);
    // The slashed date is read day first, so 05/04/2017 is 5 April and not 4 May; the seconds left
    // out become 0.
    EXPECT_EQ(filter.since, (LogTime{2017, 4, 5, 9, 3, 0}));
    // A date without a time stands for the end of that day when given to --until, so calls logged
    // during 6 April still fall within the range.
    EXPECT_EQ(filter.until, (LogTime{2017, 4, 6, 23, 59, 59}));
    EXPECT_EQ(
        filter.Description(),
        "--test hp --ecu KR3L --vehicle P16 --code 19 --differences-only --since 2017-04-05T09:03:00 --until "
        "2017-04-06T23:59:59");
    // Without filters every call is written; an empty ECU is a filter too.
    EXPECT_FALSE(ParseArguments({"replay", "log.txt"}).invocation.filter.Any());
    EXPECT_EQ(ParseArguments({"batch", "a.csv", "--ecu="}).invocation.filter.ecu, "");
}

TEST(GoodCommandLines, ValuesAsGiven) {
    // An option's value is the next argument whatever it looks like; the last of a repeated option
    // counts, --lib after the command as well; "--name=" is an empty value.
    const ParsedArguments parsed =
        ParseArguments({"--lib", "a.so", "run", "hp", "--ecu", "--vehicle", "--vehicle", "P12", "--cal", "01",
                        "--cal", "02", "--hex", "00", "--lib", "b.so"});
    ASSERT_EQ(parsed.error, "");
    // The first "--vehicle" is used up as the value of --ecu; the second is then read as the
    // option and takes P12.
    EXPECT_EQ(parsed.invocation.configuration.ecu, "--vehicle");
    EXPECT_EQ(parsed.invocation.configuration.calibration, "02");
    EXPECT_EQ(parsed.invocation.libraryPath, "b.so");
    // An empty library path is accepted, unlike the empty page path of "--html=", which the table
    // of faults expects to be refused.
    const ParsedArguments emptyLibrary = ParseArguments({"--lib=", "version"});
    ASSERT_EQ(emptyLibrary.error, "");
    EXPECT_EQ(emptyLibrary.invocation.command, Command::Version);
    EXPECT_EQ(emptyLibrary.invocation.libraryPath, "");
}

// A leading slash marks an option for many Windows programs; here such a word stays a path, both
// as an input and as the value of --html.
TEST(GoodCommandLines, PathsFromTheRootAreArgumentsOnEverySystem) {
    const ParsedArguments batch = ParseArguments({"batch", "/data/frames.csv", "--html", "/data/page.html"});
    ASSERT_EQ(batch.error, "");
    EXPECT_EQ(batch.invocation.batchInput, "/data/frames.csv");
    EXPECT_EQ(batch.invocation.htmlPath, "/data/page.html");
    const ParsedArguments replay = ParseArguments({"replay", "/logs", "/more/log.txt"});
    ASSERT_EQ(replay.error, "");
    // Replay takes several inputs and keeps them in the order given, where batch refuses a second
    // one (the row batch_two_inputs).
    EXPECT_EQ(replay.invocation.replayInputs, (std::vector<std::string>{"/logs", "/more/log.txt"}));
}

// A lone dash is a source of the frame, not an option without a name, and it may stand before the
// options of the configuration.
TEST(GoodCommandLines, DashReadsTheFrameFromStandardInput) {
    const ParsedArguments parsed =
        ParseArguments({"explain", "hp", "-", "--ecu", "KR5M", "--vehicle", "P12", "--cal", "01"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.invocation.command, Command::Explain);
    EXPECT_EQ(parsed.invocation.frame.kind, FrameSource::Kind::StandardInput);
}

// Asking for help lifts the demand for the rest: "explain comp -h" has neither configuration nor
// frame and is still no error. A wrong word on the line does remain one, as the row
// help_and_a_fault shows.
TEST(GoodCommandLines, HelpOfTheProgramAndOfEachCommand) {
    struct HelpCase {
        Words arguments;
        std::optional<Command> topic;
    };
    // No topic means help on the program as a whole, which an empty command line gets too; "help
    // batch" and "run --help" are two ways to name a command.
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
