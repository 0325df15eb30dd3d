// Field logs written by the built library itself, as workshops' hosts write them, and replayed by
// qrv through another copy of the library: every call found, each one that can be made again
// made again with the same code, and the rest counted by their reasons, never guessed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "child_process.h"
#include "command_line/commands.h"
#include "engine_tests/engine_tests.h"
#include "field_calls.h"
#include "judging/frame_input.h"
#include "library_copy.h"
#include "log/log_entry.h"
#include "log_lines.h"
#include "logs/replay_rows.h"
#include "outputs/csv.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

using Row = std::vector<std::string>;

using namespace tool::replay_columns;

constexpr const char* kHeader =
    "file,line,time,time_iso,test,ecu,vehicle,cal,size,frame,code_then,code_now,agreement,uncertain,"
    "meaning_then,meaning_now";

struct ReplayRun {
    int status = -1;
    std::string err;
    std::vector<Row> rows;
};

// qrv --lib library replay inputs..., run in this process as the program runs it; terminal: as
// when stderr is a terminal.
ReplayRun Replay(const std::string& library, const std::vector<std::string>& inputs, bool terminal = false) {
    std::vector<std::string> words = {"--lib", library, "replay"};
    words.insert(words.end(), inputs.begin(), inputs.end());
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    ReplayRun run;
    run.status = tool::Execute(arguments, {in, out, err, terminal});
    run.err = err.str();
    std::istringstream csv(out.str());
    tool::CsvReader reader(csv);
    tool::CsvRecord record;
    std::string error;
    bool header = true;
    while (reader.Next(record, error)) {
        EXPECT_EQ(error, "");
        if (header) {
            EXPECT_EQ(tool::CsvLine(record.fields), kHeader);
            header = false;
        } else {
            EXPECT_EQ(record.fields.size(), static_cast<std::size_t>(kCount)) << tool::CsvLine(record.fields);
            run.rows.push_back(record.fields);
        }
    }
    return run;
}

std::size_t CountAgreement(const ReplayRun& run, const std::string& agreement) {
    return static_cast<std::size_t>(std::count_if(
        run.rows.begin(), run.rows.end(), [&](const Row& row) { return row[kAgreement] == agreement; }));
}

const EngineTestDescription& DescriptionOf(const std::string& test) {
    for (const EngineTestDescription* description : kEngineTestDescriptions) {
        if (description->commandName == test) {
            return *description;
        }
    }
    throw std::invalid_argument("no engine test is named '" + test + "'");
}

std::int32_t FrameSizeOf(const std::string& test) {
    return DescriptionOf(test).frameSize.value;
}

struct MadeCall {
    FieldCall call;
    std::uint8_t code;
};

// What the replay's row shows of a call made again: test, ECU, vehicle, calibration as the log
// writes them, the size, the bytes the frame entry lists, the code then.
std::string RowKey(const MadeCall& made) {
    const FieldCall& call = made.call;
    const auto text = [](const std::optional<std::string>& value) {
        return value ? EscapeControlBytes(*value) : std::string();
    };
    std::string frame;
    if (call.frame && call.size > 0) {
        const auto listed = static_cast<std::size_t>(std::min(call.size, FrameSizeOf(call.test)));
        frame = HexOf(std::vector<std::uint8_t>(call.frame->begin(),
                                                call.frame->begin() + static_cast<std::ptrdiff_t>(listed)));
    }
    return tool::CsvLine({call.test, text(call.ecu), text(call.vehicle), text(call.calibration),
                          std::to_string(call.size), frame, std::to_string(made.code)});
}

std::string RowKey(const Row& row) {
    return tool::CsvLine(
        {row[kTest], row[kEcu], row[kVehicle], row[kCal], row[kSize], row[kFrame], row[kCodeThen]});
}

std::vector<FieldCall> ExampleCalls() {
    std::ifstream file(ExecutableDirectory() + "replay_examples/frames.csv", std::ios::binary);
    EXPECT_TRUE(file) << "replay_examples/frames.csv beside the test";
    tool::CsvReader reader(file);
    tool::CsvRecord record;
    std::string error;
    std::vector<FieldCall> calls;
    while (reader.Next(record, error)) {
        if (record.fields.size() != 5 || record.fields[0] == "test" || record.fields[0].rfind('#', 0) == 0) {
            continue;
        }
        const tool::FrameReading frame = tool::ParseHexText(record.fields[4]);
        EXPECT_EQ(frame.error, "");
        calls.push_back(
            ValidCall(record.fields[0], frame.bytes, record.fields[1], record.fields[2], record.fields[3]));
    }
    EXPECT_GE(calls.size(), 30U);
    return calls;
}

// Refusals of every kind, texts with control bytes, and a compression test that logs an error.
std::vector<FieldCall> UnusualCalls() {
    const std::vector<std::uint8_t> comp(44, 0x01);
    const std::vector<std::uint8_t> hp(31, 0x02);
    const std::vector<std::uint8_t> runup(80, 0x03);
    std::vector<FieldCall> calls;
    std::vector<std::uint8_t> threeZero(44, 0);
    threeZero[14] = 0x03;  // A4 = 1000 (0x3e8), A1..A3 = 0: the series divides by zero
    threeZero[15] = 0xe8;
    calls.push_back(ValidCall("comp", threeZero, "KR5M", "P12", "01"));
    FieldCall shortFrame = ValidCall("comp", std::vector<std::uint8_t>(43, 0x04), "KR5M", "P12", "01");
    calls.push_back(shortFrame);
    FieldCall longFrame = ValidCall("hp", std::vector<std::uint8_t>(44, 0x05), "KR5M", "P12", "01");
    calls.push_back(longFrame);  // its parameter error is written at INFO
    for (const std::int32_t size : {0, -1, INT_MAX}) {
        FieldCall call =
            ValidCall(size == -1 ? "comp" : "runup", size == -1 ? comp : runup, "KR5M", "P12", "01");
        call.size = size;
        calls.push_back(call);
    }
    FieldCall nullFrame = ValidCall("runup", runup, "KR5M", "P12", "01");
    nullFrame.frame.reset();
    calls.push_back(nullFrame);
    FieldCall nullEcu = ValidCall("hp", hp, "KR5M", "P12", "01");
    nullEcu.ecu.reset();
    calls.push_back(nullEcu);
    FieldCall nullTexts = ValidCall("comp", comp, "KR5M", "P12", "01");
    nullTexts.vehicle.reset();
    nullTexts.calibration.reset();
    calls.push_back(nullTexts);
    FieldCall nullReserved = ValidCall("comp", comp, "KR5M", "P12", "01");
    nullReserved.nullReserved = true;
    calls.push_back(nullReserved);
    calls.push_back(
        ValidCall("comp", comp, "KR5M", "P12\r\n05/04/2017 09:03:07 - ERROR_LOG_LEVEL - forged", "01"));
    calls.push_back(ValidCall("runup", runup, std::string("KR5M\x01\x7f", 6), "P12", "\t01"));
    calls.push_back(ValidCall("hp", hp, "", "P12", "01"));
    return calls;
}

// A directory with a copy of the library and its ini file, where calls write their log.
class FieldDirectory {
  public:
    explicit FieldDirectory(const std::string& ini) : library_(InstallLibraryCopy(directory_.Path(), ini)) {}

    const std::string& Library() const { return library_; }
    std::string Path() const { return directory_.Path().string(); }
    std::filesystem::path operator/(const std::string& name) const { return directory_ / name; }

  private:
    TempDirectory directory_;
    std::string library_;
};

class FieldLog : public ::testing::Test {
  protected:
    // The replaying library: a copy without an ini file, so that it logs nothing.
    FieldLog() : replayer_(InstallLibraryCopy(replayerDirectory_.Path(), "")) {}

    // One host's first calls: a version call, every example frame with the unusual calls among
    // them, and another version call after the twentieth.
    static std::vector<MadeCall> MakeFirstCalls(const Exports& exports) {
        char version[32];
        exports.version(version, sizeof version);
        std::vector<FieldCall> calls = ExampleCalls();
        const std::vector<FieldCall> unusual = UnusualCalls();
        calls.insert(calls.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(12, calls.size())),
                     unusual.begin(), unusual.end());
        std::vector<MadeCall> made;
        for (const FieldCall& call : calls) {
            made.push_back({call, MakeCall(exports, call)});
            if (made.size() == 20) {
                exports.version(version, sizeof version);
            }
        }
        return made;
    }

    // The ini of a rotation that the first calls fill a little more than once, whatever the
    // number of example frames: their log, written once without rotation, is measured.
    static std::string RotatingIni() {
        const FieldDirectory scratch(IniText("INFO", 1, 1000000));
        {
            LoadedLibrary library(scratch.Library());
            EXPECT_TRUE(library.Complete()) << library.error();
            MakeFirstCalls(library.exports());
        }
        const auto bytes = static_cast<int>(std::filesystem::file_size(scratch / "log.txt"));
        // A file rotates once it holds (size + 1) * 1000 bytes: about 60 % of the first calls.
        return IniText("INFO", 3, std::max(1, bytes * 6 / 10 / 1000 - 1));
    }

    // One host's calls: the first calls, then more example calls until rotation has made
    // log3.txt, and one more, which starts in the new log.txt. Rotation keeps three files, and the
    // calls stop after the second rotation, so that no entry is lost.
    std::vector<MadeCall> MakeRotatedLog(const FieldDirectory& field) const {
        LoadedLibrary library(field.Library());
        EXPECT_TRUE(library.Complete()) << library.error();
        std::vector<MadeCall> made = MakeFirstCalls(library.exports());
        EXPECT_FALSE(std::filesystem::exists(field / "log3.txt")) << "the first calls rotated twice";
        const std::vector<FieldCall> examples = ExampleCalls();
        std::size_t next = 0;
        for (; !std::filesystem::exists(field / "log3.txt") && next < 400; ++next) {
            const FieldCall& call = examples[next % examples.size()];
            made.push_back({call, MakeCall(library.exports(), call)});
        }
        EXPECT_TRUE(std::filesystem::exists(field / "log3.txt"));
        const FieldCall& last = examples[next % examples.size()];
        made.push_back({last, MakeCall(library.exports(), last)});
        // The oldest copy still starts with the first entry written: nothing was lost.
        const LogEntries oldest = SplitEntries(ReadWholeFile(field / "log3.txt"));
        EXPECT_FALSE(oldest.lines.empty());
        if (!oldest.lines.empty()) {
            EXPECT_EQ(EntryText(oldest.lines.front()), "fnGetVersion");
        }
        return made;
    }

    TempDirectory replayerDirectory_;
    std::string replayer_;
};

TEST_F(FieldLog, ReplayFindsEveryCallOfOneHostAcrossRotatedFilesAndAgreesOnAll) {
    const FieldDirectory field(RotatingIni());
    const std::vector<MadeCall> made = MakeRotatedLog(field);

    const ReplayRun run = Replay(replayer_, {field.Path()});
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.rows.size(), made.size()) << run.err;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const Row& row = run.rows[i];
        const bool tooLarge = made[i].call.size == INT_MAX;
        EXPECT_EQ(row[kAgreement], tooLarge ? "not re-judged: refused" : "same")
            << i << ": " << tool::CsvLine(row);
        EXPECT_EQ(RowKey(row), RowKey(made[i])) << i;
        if (!tooLarge) {
            EXPECT_EQ(row[kCodeNow], row[kCodeThen]) << i;
        }
    }
    // The calls go from the oldest file to the newest, and some call goes on from one into the next.
    EXPECT_NE(run.rows.front()[kFile].find("log3.txt"), std::string::npos);
    EXPECT_NE(run.rows.back()[kFile].find("log.txt"), std::string::npos);
    bool split = false;
    for (const char* name : {"log2.txt", "log.txt"}) {
        const LogEntries entries = SplitEntries(ReadWholeFile(field / name));
        split =
            split || (!entries.lines.empty() && EntryText(entries.lines.front()).rfind("fnGetCode", 0) != 0);
    }
    EXPECT_TRUE(split) << "no call was split by rotation; change the ini's size";

    const std::string calls = std::to_string(made.size());
    EXPECT_NE(
        run.err.find(
            calls + " calls found: " + std::to_string(made.size() - 1) + " re-judged (" +
            std::to_string(made.size() - 1) +
            " agree, 0 differ, 0 whose code then is uncertain), 1 not re-judged (0 interleaved, 0 cut off, 0 "
            "below INFO, 1 refused)"),
        std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("versions seen: v" QRV_EXPECTED_VERSION "\n"), std::string::npos) << run.err;

    // On a terminal, as batch does, the progress shows on stderr and is wiped before the summary.
    const ReplayRun shown = Replay(replayer_, {field.Path()}, true);
    const std::size_t progress = shown.err.find("\rqrv replay: 250 lines read");
    EXPECT_NE(progress, std::string::npos) << shown.err;
    EXPECT_LT(progress, shown.err.find("\r                    "));
    EXPECT_EQ(shown.err.substr(shown.err.find("qrv replay: " + calls + " calls found")),
              run.err.substr(run.err.find("qrv replay: " + calls + " calls found")));
}

TEST_F(FieldLog, AReturnValueChangedByHandGivesExactlyOneDisagreement) {
    const FieldDirectory field(RotatingIni());
    MakeRotatedLog(field);
    const TempDirectory copy;
    for (const char* name : {"log.txt", "log2.txt", "log3.txt"}) {
        std::filesystem::copy_file(field / name, copy / name);
    }
    std::string content = ReadWholeFile(copy / "log3.txt");
    const std::size_t code = content.find("ReturnValue : 0x10\r\n");
    ASSERT_NE(code, std::string::npos);
    content.replace(code, 18, "ReturnValue : 0x11");
    std::ofstream(copy / "log3.txt", std::ios::binary | std::ios::trunc) << content;

    const ReplayRun run = Replay(replayer_, {copy.Path().string()});
    EXPECT_EQ(run.status, 7) << run.err;
    ASSERT_EQ(CountAgreement(run, "different"), 1U) << run.err;
    const Row& different = *std::find_if(run.rows.begin(), run.rows.end(),
                                         [](const Row& row) { return row[kAgreement] == "different"; });
    EXPECT_EQ(different[kCodeThen], "17");
    EXPECT_EQ(different[kCodeNow], "16");
    EXPECT_NE(run.err.find(" agree, 1 differs, 0 whose code then is uncertain)"), std::string::npos)
        << run.err;
}

// Two writer processes make their calls into one log at once; the log they leave.
void WriteAtOnce(const FieldDirectory& field, int callsPerWriter) {
    ChildProcess first(SiblingProgram("field_log_writer"),
                       {field.Library(), "0", std::to_string(callsPerWriter)});
    ChildProcess second(SiblingProgram("field_log_writer"),
                        {field.Library(), "1", std::to_string(callsPerWriter)});
    ASSERT_TRUE(first.Started() && second.Started());
    // Both have loaded the library (under Wine a process takes a while to start), so that neither
    // makes its calls alone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(std::filesystem::exists(field / "ready0") && std::filesystem::exists(field / "ready1")) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ofstream(field / "go") << "go";
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
}

// The name lines of the calls that no other call can have a part in: all their entries in a row,
// with no other call open across them (every call named before has ended).
std::set<std::size_t> CallsAlone(const std::string& content) {
    const std::vector<std::string> lines = SplitEntries(content).lines;
    const char* const kinds[] = {
        "Frame : ", "SizeBuffer : ", "RefCalibration : ", "Vehicule : ", "ECU : ", "ReturnValue : "};
    std::set<std::size_t> alone;
    std::size_t open = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = EntryText(lines[i]);
        if (text.rfind("fnGetCode", 0) == 0 && text.find("Param Error") == std::string_view::npos) {
            bool inARow = open == 0 && i + 6 < lines.size();
            for (std::size_t k = 0; inARow && k < 6; ++k) {
                inARow = EntryText(lines[i + 1 + k]).rfind(kinds[k], 0) == 0;
            }
            if (inARow) {
                alone.insert(i + 1);
            }
            ++open;
        } else if (text.rfind("ReturnValue : ", 0) == 0 ||
                   text.find("Param Error") != std::string_view::npos) {
            --open;
        }
    }
    return alone;
}

// The arguments a row shows, without the code.
std::string ArgumentsKey(const Row& row) {
    return tool::CsvLine({row[kTest], row[kEcu], row[kVehicle], row[kCal], row[kSize], row[kFrame]});
}

std::string ArgumentsKey(const MadeCall& made) {
    const Row row = [&made] {
        std::istringstream key(RowKey(made));
        tool::CsvReader reader(key);
        tool::CsvRecord record;
        std::string error;
        reader.Next(record, error);
        return record.fields;
    }();
    return tool::CsvLine({row[0], row[1], row[2], row[3], row[4], row[5]});
}

TEST_F(FieldLog, CallsOfTwoProcessesWritingAtOnceAreMadeAgainOnlyWhenCertainlyTheirOwn) {
    constexpr int kCallsPerWriter = 150;
    // How the system schedules the two writers decides whether their calls overlap at all (under
    // Wine on two cores one may now and then make all its entries while the other waits): the
    // round is repeated, a few times at most, until one holds calls that overlap.
    constexpr int kMostRounds = 5;
    // Every call the writers make, with the code the library gives it.
    std::map<std::string, int> calls;
    std::map<std::string, std::set<std::string>> codesOf;  // by arguments
    {
        const TempDirectory quiet;
        LoadedLibrary library(InstallLibraryCopy(quiet.Path(), ""));
        for (const int writer : {0, 1}) {
            for (const FieldCall& call : WriterCalls(writer, kCallsPerWriter)) {
                const MadeCall made{call, MakeCall(library.exports(), call)};
                ++calls[RowKey(made)];
                codesOf[ArgumentsKey(made)].insert(std::to_string(made.code));
            }
        }
    }
    std::size_t overlapping = 0;
    for (int round = 0; round < kMostRounds && overlapping == 0; ++round) {
        const FieldDirectory field(IniText("INFO", 1, 1000000));
        WriteAtOnce(field, kCallsPerWriter);
        const std::set<std::size_t> alone = CallsAlone(ReadWholeFile(field / "log.txt"));
        const ReplayRun run = Replay(replayer_, {(field / "log.txt").string()});
        ASSERT_EQ(run.rows.size(), 2U * kCallsPerWriter) << run.err;
        std::map<std::string, int> made = calls;
        std::size_t same = 0;
        std::size_t codeUncertain = 0;
        std::size_t interleaved = 0;
        for (const Row& row : run.rows) {
            // What every reading agrees on is kept: all calls of both writers have these.
            EXPECT_EQ(row[kEcu], "KR5M") << tool::CsvLine(row);
            EXPECT_EQ(row[kCal], "01") << tool::CsvLine(row);
            ASSERT_NE(row[kTest], "") << tool::CsvLine(row);
            EXPECT_EQ(row[kSize], std::to_string(FrameSizeOf(row[kTest]))) << tool::CsvLine(row);
            if (row[kAgreement] == "same") {
                ++same;
                // A call made again is one the writers made, each at most once.
                EXPECT_GT(made[RowKey(row)]--, 0) << tool::CsvLine(row);
            } else if (row[kAgreement] == "code then uncertain") {
                ++codeUncertain;
                // Its arguments are a call's that the writers made, and the code now is that call's.
                ASSERT_EQ(codesOf.count(ArgumentsKey(row)), 1U) << tool::CsvLine(row);
                EXPECT_EQ(codesOf[ArgumentsKey(row)].count(row[kCodeNow]), 1U) << tool::CsvLine(row);
                EXPECT_EQ(row[kUncertain], "code_then") << tool::CsvLine(row);
            } else {
                ASSERT_EQ(row[kAgreement], "not re-judged: interleaved") << tool::CsvLine(row);
                ++interleaved;
                EXPECT_FALSE(row[kUncertain].empty()) << tool::CsvLine(row);
                // What it shows is what some call of the writers had.
                const bool consistent =
                    std::any_of(codesOf.begin(), codesOf.end(), [&row](const auto& entry) {
                        std::istringstream key(entry.first);
                        tool::CsvReader reader(key);
                        tool::CsvRecord record;
                        std::string error;
                        reader.Next(record, error);
                        const Row& args = record.fields;
                        return args[0] == row[kTest] && (row[kVehicle].empty() || args[2] == row[kVehicle]) &&
                               (row[kFrame].empty() || args[5] == row[kFrame]);
                    });
                EXPECT_TRUE(consistent) << tool::CsvLine(row);
            }
        }
        // A call that no other could have a part in is made again, whatever else the log holds.
        for (const Row& row : run.rows) {
            if (alone.count(static_cast<std::size_t>(std::stoul(row[kLine]))) > 0) {
                EXPECT_EQ(row[kAgreement], "same") << tool::CsvLine(row);
            }
        }
        EXPECT_EQ(same + codeUncertain + interleaved, 2U * kCallsPerWriter);
        // Two writers in step on the same test leave no call that can be told apart from the
        // other's: then nothing was compared, and the replay says so.
        EXPECT_EQ(run.status, same + codeUncertain > 0 ? 0 : 9) << run.err;
        EXPECT_NE(run.err.find(std::to_string(same + codeUncertain) + " re-judged (" + std::to_string(same) +
                               " agree, 0 differ, " + std::to_string(codeUncertain) +
                               " whose code then is uncertain), " + std::to_string(interleaved) +
                               " not re-judged (" + std::to_string(interleaved) +
                               " interleaved, 0 cut off, 0 below INFO, 0 refused)"),
                  std::string::npos)
            << run.err;
        overlapping = codeUncertain + interleaved;
        std::cout << "two writers at once: " << same + codeUncertain << " of " << 2 * kCallsPerWriter
                  << " calls re-judged (" << codeUncertain << " of them with their code then uncertain), "
                  << interleaved << " interleaved, " << alone.size() << " written alone\n";
    }
    EXPECT_GT(overlapping, 0U) << "in " << kMostRounds << " rounds the two writers never wrote at once";
}

TEST_F(FieldLog, ALogBelowInfoShowsOnlyTheRefusalsAtError) {
    const FieldDirectory field(IniText("ERROR", 1, 1000));
    {
        LoadedLibrary library(field.Library());
        const std::vector<FieldCall> unusual = UnusualCalls();
        for (const FieldCall& call : unusual) {
            MakeCall(library.exports(), call);
        }
    }
    const ReplayRun run = Replay(replayer_, {field.Path()});
    // Nothing could be compared: such a replay never passes, and says why.
    EXPECT_EQ(run.status, 9) << run.err;
    EXPECT_NE(run.err.find("nothing compared: none of the "), std::string::npos) << run.err;
    // The refusals of the exports whose parameter error is written at ERROR leave it (the
    // high-pressure test's is written at INFO), and valid calls leave nothing.
    std::size_t refusals = 0;
    for (const FieldCall& call : UnusualCalls()) {
        const bool refused = !call.frame || call.size != FrameSizeOf(call.test) || call.nullReserved ||
                             !call.calibration || !call.vehicle || !call.ecu;
        refusals +=
            refused && DescriptionOf(call.test).exportFunction.parameterErrorLevel == kErrorLevel ? 1 : 0;
    }
    ASSERT_EQ(run.rows.size(), refusals) << run.err;
    for (const Row& row : run.rows) {
        EXPECT_EQ(row[kAgreement], "not re-judged: below INFO");
        EXPECT_EQ(row[kCodeThen], "255");
        EXPECT_EQ(row[kFrame], "");
    }
    EXPECT_NE(run.err.find("0 cut off, " + std::to_string(refusals) + " below INFO"), std::string::npos)
        << run.err;
    // Both series of the compression frame with three readings of 0 divide by zero.
    EXPECT_NE(run.err.find("2 messages of the tests"), std::string::npos) << run.err;
}

TEST_F(FieldLog, AMissingInputIsAUsageError) {
    const TempDirectory empty;
    const ReplayRun run = Replay(replayer_, {empty.Path().string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("a directory without log.txt"), std::string::npos) << run.err;
    EXPECT_EQ(Replay(replayer_, {(empty / "no-such-log.txt").string()}).status, 2);
}

}  // namespace
}  // namespace qrv::test
