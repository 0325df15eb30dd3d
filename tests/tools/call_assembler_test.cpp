// Calls put back together from log entries: attributed only where no other call could have
// written the entry, and counted by reason otherwise.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "logs/call_assembler.h"
#include "logs/log_line_reader.h"

namespace qrv::tool {
namespace {

using Lines = std::vector<std::string>;

std::string Entry(const std::string& text, const std::string& level = "INFO_LOG_LEVEL") {
    return "05/04/2017 09:03:07 - " + level + " - " + text;
}

std::string FrameOf(int bytes, unsigned value) {
    char item[8];
    std::snprintf(item, sizeof item, "0x%02x", value & 0xFFU);
    std::string text = "Frame : ";
    for (int i = 0; i < bytes; ++i) {
        text += (i == 0 ? "" : ",") + std::string(item);
    }
    return text;
}

// The seven entries of a valid compression call with its vehicle, its frame filled with value.
Lines CompressionCall(const std::string& vehicle, unsigned value = 1) {
    return {Entry("fnGetCodeForQRVCompTestII"), Entry(FrameOf(44, value)),      Entry("SizeBuffer : 44"),
            Entry("RefCalibration : 01"),       Entry("Vehicule : " + vehicle), Entry("ECU : KR5M"),
            Entry("ReturnValue : 0x10")};
}

Lines HighPressureCall(const std::string& vehicle) {
    return {Entry("fnGetCodeForQRVHighPressureTest"),
            Entry(FrameOf(31, 2)),
            Entry("SizeBuffer : 31"),
            Entry("RefCalibration : 01"),
            Entry("Vehicule : " + vehicle),
            Entry("ECU : KR5M"),
            Entry("ReturnValue : 0x13")};
}

// Line by line in turn, as two threads writing at the same pace.
Lines Alternating(const Lines& first, const Lines& second) {
    Lines lines;
    for (std::size_t i = 0; i < std::max(first.size(), second.size()); ++i) {
        if (i < first.size()) {
            lines.push_back(first[i]);
        }
        if (i < second.size()) {
            lines.push_back(second[i]);
        }
    }
    return lines;
}

Lines Joined(std::initializer_list<Lines> parts) {
    Lines lines;
    for (const Lines& part : parts) {
        lines.insert(lines.end(), part.begin(), part.end());
    }
    return lines;
}

// What a call must come out as: its status, its vehicle ("-" for a null text, "" when not
// checked) and the fields the log does not tell for certain ("?" when not checked).
struct ExpectedCall {
    CallStatus status;
    std::string vehicle;
    std::string uncertain = "?";
};

struct AssemblyCase {
    const char* name;
    Lines lines;
    std::vector<ExpectedCall> calls;
    bool writtenAtInfo = true;
};

void PrintTo(const AssemblyCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<LoggedCall> Assemble(const AssemblyCase& c) {
    CallAssembler assembler;
    std::size_t number = 0;
    for (const std::string& line : c.lines) {
        const LogLineEntry entry = ReadLogLine(line);
        ++number;
        if (entry.kind == EntryKind::NotAnEntry) {
            assembler.Damage();
        } else {
            assembler.Take(entry, {0, number});
        }
    }
    return assembler.TakeCalls({c.writtenAtInfo});
}

// "vehicle code": the uncertain fields by name.
std::string UncertainNames(const LoggedCall& call) {
    const std::pair<CallField, const char*> names[] = {
        {CallField::Test, "test"},       {CallField::Frame, "frame"},     {CallField::Size, "size"},
        {CallField::Calibration, "cal"}, {CallField::Vehicle, "vehicle"}, {CallField::Ecu, "ecu"},
        {CallField::End, "end"},         {CallField::CodeThen, "code"}};
    std::string text;
    for (const auto& [field, name] : names) {
        if (!call.Knows(field)) {
            text += (text.empty() ? "" : " ") + std::string(name);
        }
    }
    return text;
}

class Assembly : public ::testing::TestWithParam<AssemblyCase> {};

TEST_P(Assembly, GivesEachCallItsStatusAndOnlyItsOwnEntries) {
    const AssemblyCase& c = GetParam();
    const std::vector<LoggedCall> calls = Assemble(c);
    ASSERT_EQ(calls.size(), c.calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(static_cast<int>(calls[i].status), static_cast<int>(c.calls[i].status)) << "call " << i;
        if (calls[i].status == CallStatus::Interleaved) {
            EXPECT_FALSE(calls[i].uncertain.None()) << "call " << i;
        }
        if (!c.calls[i].vehicle.empty()) {
            ASSERT_TRUE(calls[i].Knows(CallField::Vehicle)) << "call " << i;
            EXPECT_EQ(calls[i].vehicle.value_or("-"), c.calls[i].vehicle) << "call " << i;
        }
        if (c.calls[i].uncertain != "?") {
            EXPECT_EQ(UncertainNames(calls[i]), c.calls[i].uncertain) << "call " << i;
        }
    }
}

const Lines kP12 = CompressionCall("P12", 1);
const Lines kP16 = CompressionCall("P16", 2);
const Lines kW9 = CompressionCall("W9", 3);

INSTANTIATE_TEST_SUITE_P(
    Logs, Assembly,
    ::testing::Values(
        AssemblyCase{
            "OneAfterAnother",
            Joined({kP12, HighPressureCall("P16"), kW9}),
            {{CallStatus::Complete, "P12"}, {CallStatus::Complete, "P16"}, {CallStatus::Complete, "W9"}}},
        AssemblyCase{
            "NullFrameAndTextRefused",
            {Entry("fnGetCodeForQRVRunUpTest"), Entry("SizeBuffer : 80"), Entry("RefCalibration : 01"),
             Entry("ECU : KR5M"), Entry("fnGetCodeForQRVRunUpTest:Param Error", "ERROR_LOG_LEVEL")},
            {{CallStatus::Complete, "-"}}},
        AssemblyCase{"WrongSizeRefused",
                     {Entry("fnGetCodeForQRVCompTestII"), Entry(FrameOf(43, 0)), Entry("SizeBuffer : 43"),
                      Entry("RefCalibration : 01"), Entry("Vehicule : P12"), Entry("ECU : KR5M"),
                      Entry("fnGetCodeForQRVCompTestII:Param Error", "ERROR_LOG_LEVEL")},
                     {{CallStatus::Complete, "P12"}}},
        AssemblyCase{"HighPressureRefusalAtInfo",
                     {Entry("fnGetCodeForQRVHighPressureTest"), Entry(FrameOf(31, 0)),
                      Entry("SizeBuffer : 1000"), Entry("RefCalibration : 01"), Entry("Vehicule : P5"),
                      Entry("ECU : KR5M"), Entry("fnGetCodeForQRVHighPressureTest: Param Error")},
                     {{CallStatus::Complete, "P5"}}},
        // The second call starts while the first waits for its code: no other call can take it.
        AssemblyCase{"ACodeThatOnlyOneCallCanTake",
                     Joined({Lines(kP12.begin(), kP12.end() - 1),
                             {kP16[0], kP12.back()},
                             Lines(kP16.begin() + 1, kP16.end())}),
                     {{CallStatus::Complete, "P12"}, {CallStatus::Complete, "P16"}}},
        // The vehicle could be the first call's after its calibration, or the second's with a null
        // calibration; the second's calibration that follows can only be its own, so the vehicle
        // was the first's.
        AssemblyCase{"AnEntrySettledByTheNextOne",
                     Joined({Lines(kP12.begin(), kP12.begin() + 4),
                             Lines(kP16.begin(), kP16.begin() + 3),
                             {kP12[4], kP16[3], kP12[5], kP12[6]},
                             Lines(kP16.begin() + 4, kP16.end())}),
                     {{CallStatus::Complete, "P12"}, {CallStatus::Complete, "P16"}}},
        // A frame of 44 bytes cannot be a high-pressure call's; the rest could be either's.
        // Either frame and either vehicle may be either call's; the rest is the same for both.
        AssemblyCase{"SameTestsInStepAreInterleaved",
                     Joined({Alternating(kP12, kP16), kW9}),
                     {{CallStatus::Interleaved, "", "frame vehicle"},
                      {CallStatus::Interleaved, "", "frame vehicle"},
                      {CallStatus::Complete, "W9", ""}}},
        // The frame's length tells the tests apart, and the size must match the frame: only the
        // vehicles and the codes may be either call's.
        AssemblyCase{"DifferentTestsInStepKeepWhatTheirFramesTell",
                     Joined({Alternating(kP12, HighPressureCall("P16")), kW9}),
                     {{CallStatus::Interleaved, "", "vehicle code"},
                      {CallStatus::Interleaved, "", "vehicle code"},
                      {CallStatus::Complete, "W9", ""}}},
        // The same frame and texts for both: whichever way the entries went, each call has the
        // same arguments and the same code.
        AssemblyCase{"AlikeCallsInStepAreKnownWhateverTheOrder",
                     Joined({Alternating(kP12, kP12), kW9}),
                     {{CallStatus::Complete, "P12", ""},
                      {CallStatus::Complete, "P12", ""},
                      {CallStatus::Complete, "W9", ""}}},
        AssemblyCase{"StartLostToRotation",
                     Joined({Lines(kP12.begin() + 2, kP12.end()), kP16}),
                     {{CallStatus::CutOff, ""}, {CallStatus::Complete, "P16"}}},
        // Only the name is lost: the frame's 44 bytes and the code make it a compression call.
        AssemblyCase{"NameLostTheFrameTellsTheTest",
                     Joined({Lines(kP12.begin() + 1, kP12.end()), kP16}),
                     {{CallStatus::CutOff, "P12", ""}, {CallStatus::Complete, "P16"}}},
        AssemblyCase{"EndOfTheInput",
                     Joined({kP12, Lines(kP16.begin(), kP16.end() - 2)}),
                     {{CallStatus::Complete, "P12"}, {CallStatus::CutOff, "P16"}}},
        // The line may have been an entry of the call, whose value is lost: the entries that
        // follow show that it was none of them, but the call is cut off all the same.
        AssemblyCase{"ALineThatIsNotAnEntryInsideACall",
                     Joined({Lines(kP12.begin(), kP12.begin() + 3),
                             {"05/04/2017 09:03:0"},
                             Lines(kP12.begin() + 3, kP12.end()),
                             kP16}),
                     {{CallStatus::CutOff, "P12", ""}, {CallStatus::Complete, "P16"}}},
        // The line in place of the vehicle: no other entry can be it, so it is uncertain.
        AssemblyCase{"AnEntryLostToALineThatIsNotOne",
                     Joined({Lines(kP12.begin(), kP12.begin() + 4),
                             {"05/04/2017 09:03:0"},
                             Lines(kP12.begin() + 5, kP12.end()),
                             kP16}),
                     {{CallStatus::CutOff, "", "vehicle"}, {CallStatus::Complete, "P16"}}},
        // The damaged entry is the call's size, its value lost; the rest is known.
        AssemblyCase{"ADamagedSizeInsideACall",
                     Joined({Lines(kP12.begin(), kP12.begin() + 2),
                             {Entry("SizeBuffer : 4x")},
                             Lines(kP12.begin() + 3, kP12.end())}),
                     {{CallStatus::CutOff, "P12", "size"}}},
        // A code that fits no call: the call before may have taken an entry of the lost one.
        AssemblyCase{"ACodeOfNoCallTaintsTheCallBefore",
                     Joined({kP12, {Entry("ReturnValue : 0x11")}, kP16}),
                     {{CallStatus::CutOff, ""}, {CallStatus::CutOff, ""}, {CallStatus::Complete, "P16"}}},
        AssemblyCase{"WrittenBelowInfo",
                     {Entry("fnGetCodeForQRVCompTestII:Param Error", "ERROR_LOG_LEVEL"),
                      Entry("fnGetCodeForQRVRunUpTest:Param Error", "ERROR_LOG_LEVEL")},
                     {{CallStatus::BelowInfo, ""}, {CallStatus::BelowInfo, ""}},
                     false}),
    [](const ::testing::TestParamInfo<AssemblyCase>& info) { return std::string(info.param.name); });

// Three calls in step: when two codes have come, it is not known which call is still open, so
// every entry that follows and that the open one could take makes the next call interleaved too.
TEST(Assembly, ThreeCallsInStepEndOnlyWhenAllThreeCodesHaveCome) {
    const Lines lines = Joined({Alternating(Alternating(kP12, kP16), CompressionCall("P19")), kW9});
    CallAssembler assembler;
    std::size_t number = 0;
    for (const std::string& line : lines) {
        assembler.Take(ReadLogLine(line), {0, ++number});
    }
    const std::vector<LoggedCall> calls = assembler.TakeCalls({true});
    ASSERT_EQ(calls.size(), 4U);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[i].status, CallStatus::Interleaved) << i;
    }
    EXPECT_EQ(calls[3].status, CallStatus::Complete);
    EXPECT_EQ(calls[3].vehicle.value_or(""), "W9");
}

TEST(Assembly, KeepsWhatACompleteCallWasGiven) {
    CallAssembler assembler;
    std::size_t number = 0;
    for (const std::string& line : CompressionCall("X7\\x0d\\x0a", 0xAB)) {
        assembler.Take(ReadLogLine(line), {3, ++number});
    }
    const std::vector<LoggedCall> calls = assembler.TakeCalls({true, true, true, true});
    ASSERT_EQ(calls.size(), 1U);
    const LoggedCall& call = calls[0];
    EXPECT_EQ(call.status, CallStatus::Complete);
    EXPECT_EQ(call.place.file, 3U);
    EXPECT_EQ(call.place.line, 1U);
    EXPECT_EQ(call.time, "05/04/2017 09:03:07");
    EXPECT_EQ(call.frame, Frame(44, 0xAB));
    EXPECT_EQ(call.size, 44);
    EXPECT_EQ(call.calibration, "01");
    EXPECT_EQ(call.vehicle, "X7\\x0d\\x0a");  // as written; the escapes are undone when the call is made
    EXPECT_EQ(call.ecu, "KR5M");
    EXPECT_EQ(call.end, CallEnd::ReturnValue);
    EXPECT_EQ(call.code, 0x10);
}

}  // namespace
}  // namespace qrv::tool
