// What qrv replay and batch make of their inputs as the field hands them over: a log with a copy
// missing, a log saved again in another form, files that are no log, texts that a spreadsheet or
// a terminal would take for commands, and the filters of the calls written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "command_line/commands.h"
#include "engine_tests/engine_tests.h"
#include "interleaved_log.h"
#include "library_copy.h"
#include "logs/replay_rows.h"
#include "outputs/csv.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

namespace fs = std::filesystem;

struct QrvRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the tool inside the test process through tool::Execute, with string streams in place of the
// console. The input becomes its standard input, which the batch tests read by giving - as the
// file.
QrvRun Qrv(const std::vector<std::string>& words, const std::string& input = "") {
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    QrvRun run;
    run.status = tool::Execute(arguments, {in, out, err, false});
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Reads CSV output back through the tool's own reader, so quoted fields return as the plain texts
// they stand for. Row 0 of the result is the first call; empty output and a lone header both give
// no rows.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
    std::istringstream csv(text);
    tool::CsvReader reader(csv);
    tool::CsvRecord record;
    std::string error;
    std::vector<std::vector<std::string>> rows;
    while (reader.Next(record, error)) {
        EXPECT_EQ(error, "");
        rows.push_back(record.fields);
    }
    if (!rows.empty()) {
        rows.erase(rows.begin());  // the header
    }
    return rows;
}

using namespace tool::replay_columns;

// Binary mode keeps CR LF and control bytes as given, where text mode on Windows would put another
// CR before each LF. An existing file is replaced, and the temporary stream closes at the end of
// the statement, before the tool opens the file.
void WriteFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// The last line ends in CR LF too, so texts can be appended to each other and the next entry
// starts on its own line.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// Gives each test a library to replay with, calls to write into logs and a directory for its
// files. Calls take their code from the same library that replays them, so they agree unless a
// test gives another code.
class ReplayInputs : public ::testing::Test {
  protected:
    // The replaying library: a copy without an ini file, so that it logs nothing.
    ReplayInputs() : library_(InstallLibraryCopy(libraryDirectory_.Path(), "")), loaded_(library_) {}

    // A valid call of the test with its configuration; its code then is the library's own,
    // unless another is given.
    WrittenCall Call(int test, const std::string& ecu, const std::string& vehicle, const std::string& cal,
                     std::uint8_t fill = 1, int codeThen = -1) const {
        // The frame gets exactly the size that the test's description asks for, and at() throws on
        // a test number outside the table.
        WrittenCall call;
        call.test = test;
        call.size = kEngineTestDescriptions.at(static_cast<std::size_t>(test))->frameSize.value;
        call.frame = std::vector<std::uint8_t>(static_cast<std::size_t>(call.size), fill);
        // From cal to ecu, as the library's function takes them and the reverse of this method's
        // parameters.
        call.texts = {cal, vehicle, ecu};
        const QrvTestFunction function = loaded_.exports().tests.at(static_cast<std::size_t>(test));
        int reserved = 0;
        // A codeThen of 0 or more is written as it is and the library is not asked; 0 is therefore
        // a code, and only a negative value means none given.
        call.code = codeThen >= 0 ? static_cast<std::uint8_t>(codeThen)
                                  : function(call.frame->data(), call.size, &reserved, cal.c_str(),
                                             vehicle.c_str(), ecu.c_str());
        return call;
    }

    // The calls of one text share its time, so a log with several times is made by appending
    // several results. The filter tests count on seven lines per call.
    std::string Lines(const std::vector<WrittenCall>& calls,
                      const std::string& time = "05/04/2017 09:03:07") const {
        std::vector<std::string> lines;
        for (const WrittenCall& call : calls) {
            const std::vector<std::string> entries = WrittenEntries(call, time);
            lines.insert(lines.end(), entries.begin(), entries.end());
        }
        return Joined(lines);
    }

    QrvRun Replay(std::vector<std::string> inputs, const std::vector<std::string>& options = {}) const {
        std::vector<std::string> words = {"--lib", library_, "replay"};
        words.insert(words.end(), options.begin(), options.end());
        words.insert(words.end(), inputs.begin(), inputs.end());
        return Qrv(words);
    }

    // Members are built in this order and destroyed in reverse: the directory exists before the
    // library is copied into it, and loaded_ is gone before the directory that holds its file.
    TempDirectory libraryDirectory_;
    std::string library_;
    LoadedLibrary loaded_;
    TempDirectory work_;
};

// Higher numbers are older and log.txt is the newest, so the order is log4, the absent log3, log2,
// log. Status 8 reports the gap although the rest is read: 2 + 1 + 1 calls give the 4 rows.
TEST_F(ReplayInputs, AMissingCopyIsNamedTheOthersReadAndTheStatusSaysSo) {
    const fs::path dir = work_ / "workshop";
    fs::create_directory(dir);
    WriteFile(dir / "log4.txt", Lines({Call(0, "KR5M", "P12", "01"), Call(1, "KR5M", "P12", "01")}));
    WriteFile(dir / "log2.txt", Lines({Call(2, "KR5M", "P12", "01")}));
    WriteFile(dir / "log.txt", Lines({Call(0, "KR5M", "P16", "02")}));
    const QrvRun run = Replay({dir.string()});
    EXPECT_EQ(run.status, 8) << run.err;
    EXPECT_NE(run.err.find("log3.txt missing: calls between log4.txt and log2.txt are not in this replay"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(CsvRows(run.out).size(), 4U);
    EXPECT_NE(run.err.find("3 files read"), std::string::npos) << run.err;

    // A call that differs says more than the missing copy.
    WriteFile(dir / "log.txt", Lines({Call(0, "KR5M", "P16", "02", 1, 21)}));
    // log3.txt is still absent, so both conditions hold and 7 is chosen over 8.
    EXPECT_EQ(Replay({dir.string()}).status, 7);

    // The newest file gone: what came after the copies is not in the replay either.
    fs::remove(dir / "log.txt");
    // With log4.txt gone too, log3.txt no longer lies between two files, and the missing log.txt
    // is the gap to report.
    fs::remove(dir / "log4.txt");
    const QrvRun newest = Replay({dir.string(), "--html", (work_ / "page.html").string()});
    EXPECT_EQ(newest.status, 8) << newest.err;
    EXPECT_NE(newest.err.find("log.txt missing: calls after log2.txt are not in this replay"),
              std::string::npos)
        << newest.err;
    std::ifstream page(work_ / "page.html", std::ios::binary);
    const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("log.txt missing: calls after log2.txt are not in this replay"), std::string::npos);
}

// The log as editors and transfers leave it.
std::string Utf16(const std::string& text, bool littleEndian) {
    // After the byte order mark each character becomes two bytes, one of them zero, which is right
    // for ASCII text: E is 45 00 in little endian and 00 45 in big endian.
    std::string wide = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : text) {
        const char units[] = {c, '\0'};
        // Both forms give the string its length, since a plain C string would end at the zero
        // byte.
        wide += littleEndian ? std::string(units, 2) : std::string({'\0', c});
    }
    return wide;
}

// Puts a CR before each LF, so a line end that is CR LF already becomes CR CR LF.
std::string LineEndsTwice(const std::string& text) {
    std::string twice;
    for (const char c : text) {
        twice += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return twice;
}

// The plain log sets the expected rows; each other form must give the same ones, with status 0 and
// a message naming the form.
TEST_F(ReplayInputs, TheFormsEditorsAndTransfersLeaveAreReadAsTheLogTheyWere) {
    const std::string log =
        Lines({Call(0, "KR5M", "P12", "01"), Call(1, "KR3L", "P16", "02", 0), Call(2, "KR5M", "P12", "03")});
    WriteFile(work_ / "log.txt", log);
    const QrvRun plain = Replay({(work_ / "log.txt").string()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    const auto rows = CsvRows(plain.out);
    ASSERT_EQ(rows.size(), 3U);
    struct Form {
        const char* name;
        std::string content;
        const char* said;
    };
    const Form forms[] = {
        {"bom.txt", "\xEF\xBB\xBF" + log, "UTF-8 with a byte order mark"},
        {"crcrlf.txt", LineEndsTwice(log), "line ends converted twice (CR CR LF)"},
        {"utf16le.txt", Utf16(log, true), "UTF-16 LE"},
        {"utf16be.txt", Utf16(log, false), "UTF-16 BE"},
    };
    for (const Form& form : forms) {
        WriteFile(work_ / form.name, form.content);
        const QrvRun run = Replay({(work_ / form.name).string()});
        EXPECT_EQ(run.status, 0) << form.name << ": " << run.err;
        EXPECT_NE(run.err.find(std::string("read as the log it was, from ") + form.said), std::string::npos)
            << run.err;
        const auto read = CsvRows(run.out);
        ASSERT_EQ(read.size(), rows.size()) << form.name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The first field is skipped, as the one that may differ between files; the others
            // must be equal.
            EXPECT_EQ(std::vector<std::string>(read[i].begin() + 1, read[i].end()),
                      std::vector<std::string>(rows[i].begin() + 1, rows[i].end()))
                << form.name << " row " << i;
        }
    }
}

// A run that re-judged no call must end with status 9, so that it is not taken for a replay
// without differences.
TEST_F(ReplayInputs, AReplayThatComparedNothingNeverPasses) {
    struct NothingCase {
        const char* name;
        std::string content;
        const char* why;
    };
    // damaged.txt holds one whole call of 7 lines, 1 line of control bytes and 9 of garbage, hence
    // 10 of 17; the whole call in it does not save the run.
    const NothingCase cases[] = {
        {"empty.txt", "", "no call of a test export found in 0 lines"},
        {"other.txt", "[settings]\r\nlanguage=fr\r\nwindow=maximised\r\n",
         "no call of a test export found in 3 lines"},
        {"damaged.txt",
         Lines({Call(0, "KR5M", "P12", "01")}) + std::string(20, '\x01') + "\r\n" +
             Joined(std::vector<std::string>(9, "garbage")),
         "damaged.txt: 10 of its 17 lines are not entries of the library's log"},
        {"below-info.txt", EntryLine("fnGetCodeForQRVCompTestII:Param Error", true) + "\r\n",
         "none of the 1 call found could be re-judged"},
    };
    for (const NothingCase& c : cases) {
        WriteFile(work_ / c.name, c.content);
        const QrvRun run = Replay({(work_ / c.name).string()});
        EXPECT_EQ(run.status, 9) << c.name << ": " << run.err;
        const std::size_t nothing = run.err.find("qrv replay: nothing compared: ");
        EXPECT_NE(nothing, std::string::npos) << c.name << ": " << run.err;
        // The search starts at the message found above, so the reason must follow it. If that
        // message is absent, nothing is npos and this check fails too.
        EXPECT_NE(run.err.find(c.why, nothing), std::string::npos) << c.name << ": " << run.err;
    }
}

// In CSV a text that starts with =, +, -, @ or a tab gets an apostrophe in front, while the number
// -1 in the size column stays bare.
TEST_F(ReplayInputs, TextsThatASpreadsheetWouldRunAreWrittenAsTexts) {
    std::vector<WrittenCall> calls = {Call(0, "=HYPERLINK(\"http://x\",\"y\")", "+1", "-2"),
                                      Call(1, "@SUM(A1)", "P12", "01")};
    calls.push_back(Call(2, "KR5M", "P12", "01"));
    calls.back().size = -1;  // a refusal: its size is a number, written as one
    calls.back().refused = true;
    calls.back().code = 255;
    // A forged line with a raw tab: the library writes a tab as \x09.
    std::string log = Lines(calls);
    // The label before the ECU text takes 6 characters and KR5M takes 4, so what lies before ecu +
    // 6 and from ecu + 10 on is kept, and the text with the raw tab goes between.
    const std::string forged = Lines({Call(0, "KR5M", "P12", "01")});
    const std::size_t ecu = forged.find("ECU : ");
    log += forged.substr(0, ecu + 6) + "\tKR5M" + forged.substr(ecu + 10);
    WriteFile(work_ / "log.txt", log);
    const QrvRun run = Replay({(work_ / "log.txt").string()});
    const auto rows = CsvRows(run.out);
    ASSERT_EQ(rows.size(), 4U) << run.err;
    EXPECT_EQ(rows[0][kEcu], "'=HYPERLINK(\"http://x\",\"y\")");
    EXPECT_EQ(rows[0][kVehicle], "'+1");
    EXPECT_EQ(rows[0][kCal], "'-2");
    EXPECT_EQ(rows[1][kEcu], "'@SUM(A1)");
    EXPECT_EQ(rows[2][kSize], "-1");
    EXPECT_EQ(rows[3][kEcu], "'\tKR5M");
    // JSON keeps the texts as they are.
    const QrvRun json = Replay({(work_ / "log.txt").string()}, {"--format", "json"});
    EXPECT_NE(json.out.find("\"ecu\":\"=HYPERLINK(\\\"http://x\\\",\\\"y\\\")\""), std::string::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"size\":-1"), std::string::npos) << json.out;

    // The same in batch, for the texts of its rows.
    std::string hex;
    for (int i = 0; i < 44; ++i) {
        hex += i == 0 ? "01" : " 01";
    }
    const QrvRun batch = Qrv({"--lib", library_, "batch", "-"}, "comp,=1+1,-P12,@01," + hex + "\n");
    EXPECT_NE(batch.out.find("\ncomp,'=1+1,'-P12,'@01,01 01"), std::string::npos) << batch.out;
    EXPECT_NE(batch.out.find(",255,"), std::string::npos) << batch.out;
}

// The version holds sequences that a terminal acts on: ESC ] 0 sets the window title up to the
// BEL, ESC [ 2 J clears the screen, and the bytes C2 9B are U+009B, the one-character form of ESC
// [. Messages must show them as visible escapes.
TEST_F(ReplayInputs, TextsOfALogReachTheTerminalWithTheirControlBytesEscaped) {
    // The literal is split because a hex escape takes in every hex digit after it, so the 2 would
    // become part of the 9b escape.
    const std::string version =
        "Version : v2\x1b]0;owned\x07\x1b[2J\xc2\x9b"
        "2J";
    WriteFile(work_ / "log.txt", Lines({Call(0, "KR5M", "P12", "01")}) + EntryLine("fnGetVersion") + "\r\n" +
                                     EntryLine(version) + "\r\n");
    const QrvRun run = Replay({(work_ / "log.txt").string()});
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("\xc2\x9b"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("versions seen: v2\\x1b]0;owned\\x07\\x1b[2J\\u009b2J"), std::string::npos)
        << run.err;

    const QrvRun batch = Qrv({"--lib", library_, "batch", "-"}, "\x1b[2Jcomp,KR5M,P12,01,00\n");
    EXPECT_EQ(batch.err.find('\x1b'), std::string::npos) << batch.err;
    EXPECT_NE(batch.err.find("unknown test '\\x1b[2Jcomp'"), std::string::npos) << batch.err;
}

TEST_F(ReplayInputs, ABatchFileSeparatedBySemicolonsIsToldSo) {
    const QrvRun batch = Qrv({"--lib", library_, "batch", "-"}, "comp;KR5M;P12;01;00 00\n");
    EXPECT_EQ(batch.status, 1);
    EXPECT_NE(
        batch.err.find("1 field, expected 5: test,ecu,vehicle,cal,frame (the fields are separated by commas, "
                       "not semicolons)"),
        std::string::npos)
        << batch.err;
}

// The log's dates are day first, so 05/04/2017 becomes 2017-04-05. An impossible date leaves the
// field empty but keeps the row, and the year 987 is padded to four digits.
TEST_F(ReplayInputs, TimesHaveTheirIsoFormBeside) {
    WriteFile(work_ / "log.txt", Lines({Call(0, "KR5M", "P12", "01")}, "05/04/2017 09:03:07") +
                                     Lines({Call(0, "KR5M", "P12", "01")}, "31/02/2017 09:03:07") +
                                     Lines({Call(0, "KR5M", "P12", "01")}, "01/01/987 23:59:59"));
    const auto rows = CsvRows(Replay({(work_ / "log.txt").string()}).out);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0][kTimeIso], "2017-04-05T09:03:07");
    EXPECT_EQ(rows[1][kTimeIso], "");  // no such day
    EXPECT_EQ(rows[2][kTimeIso], "0987-01-01T23:59:59");
}

// The calls each filter selects, by the order they were written in, from a log of six calls.
struct FilterCase {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores
    // and must differ in each case.
    const char* name;
    std::vector<std::string> options;
    std::vector<int> replayed;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.name;
}

// The lines of the calls that the page holds, from its data (outputs/page_data.h): each call's
// line is written as its difference from the line of the call before.
std::vector<long> PageLines(const std::string& html) {
    const std::string start = R"(<script type="application/json" id="page-data">)";
    const std::size_t from = html.find(start);
    // A page without data gives no lines, which fails the test, as each case expects at least one
    // call.
    if (from == std::string::npos) {
        return {};
    }
    const std::size_t to = html.find("</script>", from);
    const nlohmann::json data =
        nlohmann::json::parse(html.substr(from + start.size(), to - from - start.size()));
    std::vector<long> lines;
    long line = 0;
    for (const nlohmann::json& difference : data["line"]) {
        line += difference.get<long>();
        lines.push_back(line);
    }
    return lines;
}

// ReplayInputs already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class ReplayFilters : public ReplayInputs, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(ReplayFilters, SelectTheSameCallsInTheCsvTheJsonAndThePage) {
    const FilterCase& c = GetParam();
    // Six calls of seven lines each, in rising order of time. Only call 3 is given a code, 17,
    // which is the 0x11 of the CodeThen case and the one difference that DifferencesOnly expects.
    const std::string log = Lines({Call(0, "KR5M", "P12", "01")}, "05/04/2017 09:00:00") +
                            Lines({Call(1, "KR5M", "P12", "01", 0)}, "05/04/2017 10:00:00") +
                            Lines({Call(2, "KR3L", "P16", "02")}, "06/04/2017 09:00:00") +
                            Lines({Call(0, "KR3L", "P12", "01", 1, 17)}, "06/04/2017 09:30:00") +
                            Lines({Call(1, "KR5M", "P16", "01", 0)}, "07/04/2017 08:00:00") +
                            Lines({Call(2, "KR5M", "P12", "01")}, "08/04/2017 12:00:00");
    WriteFile(work_ / "log.txt", log);
    std::vector<std::string> options = c.options;
    options.insert(options.end(), {"--html", (work_ / "page.html").string()});
    const QrvRun csv = Replay({(work_ / "log.txt").string()}, options);
    const auto rows = CsvRows(csv.out);
    std::vector<int> lines;
    for (const auto& row : rows) {
        lines.push_back((std::stoi(row[kLine]) - 1) / 7);
    }
    EXPECT_EQ(lines, c.replayed) << csv.err;
    // The second run keeps the filters and the page's path and adds only the format. The page is
    // read after it, so both runs must have finished by then.
    options.insert(options.end(), {"--format", "json"});
    const QrvRun json = Replay({(work_ / "log.txt").string()}, options);
    // JSON output has one line per call and no header, so counting line breaks counts the calls.
    EXPECT_EQ(static_cast<std::size_t>(std::count(json.out.begin(), json.out.end(), '\n')),
              c.replayed.size());
    std::ifstream page(work_ / "page.html", std::ios::binary);
    const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    const std::vector<long> onThePage = PageLines(html);
    for (int call = 0; call < 6; ++call) {
        const bool shown = std::find(c.replayed.begin(), c.replayed.end(), call) != c.replayed.end();
        const bool held = std::find(onThePage.begin(), onThePage.end(), call * 7 + 1) != onThePage.end();
        EXPECT_EQ(held, shown) << "call " << call;
    }
    // The loop looks only for the six starting lines; the size also rules out a line held twice or
    // one where no call starts.
    EXPECT_EQ(onThePage.size(), c.replayed.size());
}

// Both time limits are inclusive: since 09:30 keeps call 3, written at 09:30:00, and an until
// without a time takes in its whole day. Filters given together must all hold: comp selects 0 and
// 3, KR3L 2 and 3, the date 2 to 5, which leaves 3.
INSTANTIATE_TEST_SUITE_P(
    Filters, ReplayFilters,
    ::testing::Values(
        FilterCase{"None", {}, {0, 1, 2, 3, 4, 5}}, FilterCase{"Test", {"--test", "hp"}, {1, 4}},
        FilterCase{"Ecu", {"--ecu", "KR3L"}, {2, 3}}, FilterCase{"Vehicle", {"--vehicle", "P16"}, {2, 4}},
        FilterCase{"CodeThen", {"--code", "0x11"}, {3}},
        FilterCase{"DifferencesOnly", {"--differences-only"}, {3}},
        FilterCase{"Since", {"--since", "2017-04-06T09:30"}, {3, 4, 5}},
        FilterCase{"Until", {"--until", "2017-04-06"}, {0, 1, 2, 3}},
        FilterCase{"SinceAndUntilInTheLogsForm",
                   {"--since", "05/04/2017 10:00", "--until", "07/04/2017"},
                   {1, 2, 3, 4}},
        FilterCase{"AllAtOnce", {"--test", "comp", "--ecu", "KR3L", "--since", "2017-04-06"}, {3}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

TEST_F(ReplayInputs, BatchTakesTheFiltersItsRowsCanHold) {
    std::string hex44;
    for (int i = 0; i < 44; ++i) {
        hex44 += i == 0 ? "01" : " 01";
    }
    std::string hex31;
    for (int i = 0; i < 31; ++i) {
        hex31 += i == 0 ? "00" : " 00";
    }
    const std::string rows =
        "comp,KR5M,P12,01," + hex44 + "\nhp,KR5M,P12,01," + hex31 + "\ncomp,KR3L,P16,02," + hex44 + "\n";
    const auto count = [](const QrvRun& run) { return CsvRows(run.out).size(); };
    EXPECT_EQ(count(Qrv({"--lib", library_, "batch", "-", "--test", "comp"}, rows)), 2U);
    EXPECT_EQ(count(Qrv({"--lib", library_, "batch", "-", "--ecu", "KR3L"}, rows)), 1U);
    EXPECT_EQ(count(Qrv({"--lib", library_, "batch", "-", "--vehicle", "P12", "--test", "hp"}, rows)), 1U);
    const QrvRun all = Qrv({"--lib", library_, "batch", "-"}, rows);
    const auto codes = CsvRows(all.out);
    ASSERT_EQ(codes.size(), 3U);
    // The code comes from the unfiltered run, at index 5 after the five input fields, so the test
    // does not depend on what the library answers. Other rows may share it, hence at least 1
    // below.
    const QrvRun coded = Qrv({"--lib", library_, "batch", "-", "--code", codes[1][5]}, rows);
    EXPECT_GE(count(coded), 1U);
    EXPECT_NE(coded.err.find("rows judged written, selected by --code " + codes[1][5]), std::string::npos)
        << coded.err;
    const QrvRun since = Qrv({"--lib", library_, "batch", "-", "--since", "2017-04-05"}, rows);
    EXPECT_EQ(since.status, 2);
    EXPECT_NE(
        since.err.find("unknown option '--since' for batch (replay takes it: batch rows have no code then "
                       "and no time)"),
        std::string::npos)
        << since.err;
}

// Status 2 marks a usage error, and the message must name the option and the value. 256 is one
// past the largest code, 2017-13-01 has a month 13, and the last two dates are valid but in the
// wrong order.
TEST_F(ReplayInputs, FiltersGivenWrongAreUsageErrors) {
    WriteFile(work_ / "log.txt", Lines({Call(0, "KR5M", "P12", "01")}));
    const std::string log = (work_ / "log.txt").string();
    struct Wrong {
        std::vector<std::string> options;
        const char* message;
    };
    const Wrong cases[] = {
        {{"--test", "compression"}, "--test: unknown test 'compression' (expected comp, "},
        {{"--code", "256"}, "--code: '256' is not a code (expected 0 to 255, such as 17 or 0x11)"},
        {{"--since", "2017-13-01"}, "--since: '2017-13-01' is not a time"},
        {{"--since", "2017-04-06", "--until", "2017-04-05"},
         "--until 2017-04-05 is before --since 2017-04-06"},
    };
    for (const Wrong& c : cases) {
        const QrvRun run = Replay({log}, c.options);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace qrv::test
