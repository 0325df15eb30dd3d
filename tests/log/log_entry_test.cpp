// The text of entries: the dated line, the typed entry texts, the escaping of parameter values
// and the level names.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "log/log_entry.h"
#include "log/log_levels.h"

namespace qrv {
namespace {

// The time fields are day, month, year, hour, minute, second: {5, 4, 2017, 9, 3, 7} must come out
// as 05/04/2017 09:03:07.
struct LineCase {
    platform::LocalTime time;
    const char* level;
    const char* text;
    const char* line;
};

// Every time field but the year is padded to two digits. The year is written as it is, so 987, 5
// and 10000 give three, one and five digits, and the stamp has no fixed width. An empty text still
// leaves both " - " separators, and a " - " within the text is kept, so only the first two
// separate fields.
const LineCase kLineCases[] = {
    {{5, 4, 2017, 9, 3, 7},
     "INFO_LOG_LEVEL",
     "SizeBuffer : 44",
     "05/04/2017 09:03:07 - INFO_LOG_LEVEL - SizeBuffer : 44\r\n"},
    {{31, 12, 1999, 23, 59, 59}, "ERROR_LOG_LEVEL", "x", "31/12/1999 23:59:59 - ERROR_LOG_LEVEL - x\r\n"},
    {{1, 1, 987, 0, 0, 0},
     "TRACE_LOG_LEVEL",
     "short year",
     "01/01/987 00:00:00 - TRACE_LOG_LEVEL - short year\r\n"},
    {{9, 10, 5, 10, 1, 2}, "UNDEFINED_LOG_LEVEL", "", "09/10/5 10:01:02 - UNDEFINED_LOG_LEVEL - \r\n"},
    {{1, 2, 10000, 3, 4, 5}, "INFO_LOG_LEVEL", "a - b", "01/02/10000 03:04:05 - INFO_LOG_LEVEL - a - b\r\n"},
};

class EntryLine : public testing::TestWithParam<LineCase> {};

// The level goes in as a finished name and is copied into the line; turning a number into that
// name is GetLevelName's task.
TEST_P(EntryLine, IsDatedAndEndsWithCarriageReturnLineFeed) {
    EXPECT_EQ(FormatEntryLine(GetParam().time, GetParam().level, GetParam().text), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Times, EntryLine, testing::ValuesIn(kLineCases));

// The count alone decides how many bytes are listed: 2 of the 4 bytes give "0x0a,0xff", with no
// comma at the end. Zero and negative counts give the bare prefix; INT_MIN would turn into a huge
// length if it were converted to an unsigned size unchecked.
TEST(EntryText, FrameListsEveryByteInLowerCaseHex) {
    const std::uint8_t bytes[] = {0x0A, 0xFF, 0x00, 0x10};
    EXPECT_EQ(FrameEntryText(bytes, 2), "Frame : 0x0a,0xff");
    EXPECT_EQ(FrameEntryText(bytes, 4), "Frame : 0x0a,0xff,0x00,0x10");
    EXPECT_EQ(FrameEntryText(bytes, 1), "Frame : 0x0a");
    EXPECT_EQ(FrameEntryText(bytes, 0), "Frame : ");
    EXPECT_EQ(FrameEntryText(bytes, -1), "Frame : ");
    EXPECT_EQ(FrameEntryText(bytes, INT_MIN), "Frame : ");
}

// INT32_MIN has no positive counterpart in 32 bits, so a conversion that negates first would
// overflow on it.
TEST(EntryText, SizeBufferIsSignedDecimal) {
    EXPECT_EQ(SizeBufferEntryText(-1), "SizeBuffer : -1");
    EXPECT_EQ(SizeBufferEntryText(44), "SizeBuffer : 44");
    EXPECT_EQ(SizeBufferEntryText(INT32_MIN), "SizeBuffer : -2147483648");
    EXPECT_EQ(SizeBufferEntryText(INT32_MAX), "SizeBuffer : 2147483647");
}

TEST(EntryText, ReturnValueIsTwoLowerCaseHexDigits) {
    EXPECT_EQ(ReturnValueEntryText(0x00), "ReturnValue : 0x00");
    EXPECT_EQ(ReturnValueEntryText(0xFF), "ReturnValue : 0xff");
    EXPECT_EQ(ReturnValueEntryText(16), "ReturnValue : 0x10");
}

TEST(EntryText, ParameterIsNameAndValue) {
    EXPECT_EQ(ParameterEntryText("RefCalibration", "01"), "RefCalibration : 01");
    EXPECT_EQ(ParameterEntryText("ECU", ""), "ECU : ");
}

struct EscapeCase {
    std::string value;
    std::string written;
};

// Bytes below 0x20 and 0x7f become \x and two lower-case hex digits, so a CR LF in a value cannot
// start a new line in the log. Space and '~', the neighbours of those ranges, stay. So does a
// backslash: a written \x0a may also have been those four characters in the value. Bytes from 0x80
// up stay too, which a comparison on signed char would get wrong, as they are negative there.
const EscapeCase kEscapeCases[] = {
    {"EDC17 C46 - v2.1 [x]", "EDC17 C46 - v2.1 [x]"},
    {"a\r\nb", "a\\x0d\\x0ab"},
    {"\r\n05/04/2017 09:03:07 - ERROR_LOG_LEVEL - forged",
     "\\x0d\\x0a05/04/2017 09:03:07 - ERROR_LOG_LEVEL - forged"},
    {"\t\x01\x1f", "\\x09\\x01\\x1f"},
    {"del\x7f", "del\\x7f"},
    {" ~", " ~"},
    {"\\x0a stays", "\\x0a stays"},
    {"\x80\xc3\xa9\xff", "\x80\xc3\xa9\xff"},
};

class ParameterValue : public testing::TestWithParam<EscapeCase> {};

TEST_P(ParameterValue, HasItsControlBytesEscaped) {
    EXPECT_EQ(ParameterEntryText("Vehicule", GetParam().value), "Vehicule : " + GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Values, ParameterValue, testing::ValuesIn(kEscapeCases));

// 0 and 7 lie just outside the named range; the negative levels catch a lookup that checks only
// the upper bound.
TEST(LevelName, NamesOneToSixAndUndefinedForAnythingElse) {
    const std::vector<std::pair<LogLevel, std::string>> names = {
        {0, "UNDEFINED_LOG_LEVEL"},  {1, "FATAL_LOG_LEVEL"},
        {2, "ERROR_LOG_LEVEL"},      {3, "WARN_LOG_LEVEL"},
        {4, "INFO_LOG_LEVEL"},       {5, "DEBUG_LOG_LEVEL"},
        {6, "TRACE_LOG_LEVEL"},      {7, "UNDEFINED_LOG_LEVEL"},
        {-1, "UNDEFINED_LOG_LEVEL"}, {INT32_MIN, "UNDEFINED_LOG_LEVEL"},
    };
    for (const auto& [level, name] : names) {
        EXPECT_EQ(GetLevelName(level), name) << level;
    }
}

// UNDEFINED is a valid name that gives level 0, whereas an unknown name gives no level at all, so
// callers must tell 0 from nullopt.
TEST(LevelOfIniName, IsOneOfTheSevenUpperCaseNamesExactly) {
    const std::vector<std::pair<std::string, LogLevel>> levels = {
        {"UNDEFINED", 0}, {"FATAL", 1}, {"ERROR", 2}, {"WARN", 3}, {"INFO", 4}, {"DEBUG", 5}, {"TRACE", 6}};
    for (const auto& [name, level] : levels) {
        EXPECT_EQ(LevelOfIniName(name), level) << name;
    }
    // Each text breaks exact matching in its own way: case, a blank at either end, a name cut
    // short or too long, nothing, a number, an unlisted word.
    for (const char* other : {"info", "Info", "INFO ", " INFO", "INF", "INFOS", "", "4", "NONE"}) {
        EXPECT_EQ(LevelOfIniName(other), std::nullopt) << '"' << other << '"';
    }
}

}  // namespace
}  // namespace qrv
