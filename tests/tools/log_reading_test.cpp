// Log lines read back: which entry each is, what it holds, and the texts restored from the log's
// escapes of control bytes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "logs/log_line_reader.h"
#include "outputs/text_forms.h"

namespace qrv::tool {
namespace {

// Each row of this table pairs one log line with the kind ReadLogLine must give it and, where it
// matters, the value or time it must carry. One parameterised test runs every row; the separate
// tests below cover what a row can't hold: the bytes of a frame, a frame over the size limit, and
// the text helpers that undo or write escapes.
struct LineCase {
    const char* line;
    EntryKind kind;
    const char* value;  // Parameter, VersionText; the time for others, "" when not checked
};

// GoogleTest finds this overload through the argument's namespace and uses it to describe a
// failing row, so a failure shows the log line itself instead of the struct's raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.line;
}

class LogLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(LogLines, AreReadAsTheEntryTheLibraryWrote) {
    const LineCase& c = GetParam();
    const LogLineEntry entry = ReadLogLine(c.line);
    // The casts make a mismatch print both kinds as plain numbers.
    EXPECT_EQ(static_cast<int>(entry.kind), static_cast<int>(c.kind));
    // For these two kinds an empty expected value is still compared, so the row ending in "ECU : "
    // does require an empty text; for other kinds "" skips the check.
    if (entry.kind == EntryKind::Parameter || entry.kind == EntryKind::VersionText) {
        EXPECT_EQ(entry.value, c.value);
    } else if (*c.value != '\0') {
        EXPECT_EQ(entry.time, c.value);
    }
}

// A line whose date, time or level can't be read is NotAnEntry, while a good prefix with a bad
// value is Damaged. Rows sit on either side of a limit: -2147483648 fits a signed 32-bit size,
// 2147483648 is one too many. The Vehicule row keeps its escapes, since reading a line doesn't
// undo them.
INSTANTIATE_TEST_SUITE_P(
    Entries, LogLines,
    ::testing::Values(
        LineCase{"05/04/2017 09:03:07 - INFO_LOG_LEVEL - fnGetCodeForQRVRunUpTest", EntryKind::TestCall,
                 "05/04/2017 09:03:07"},
        LineCase{"09/10/987 10:01:02 - INFO_LOG_LEVEL - Frame : ", EntryKind::Frame, "09/10/987 10:01:02"},
        LineCase{"05/04/2017 09:03:07 - INFO_LOG_LEVEL - Frame : 0x00,0x0a,0xff", EntryKind::Frame, ""},
        LineCase{"05/04/2017 09:03:07 - INFO_LOG_LEVEL - Frame : 0x00,0x0A", EntryKind::Damaged, ""},
        LineCase{"05/04/2017 09:03:07 - INFO_LOG_LEVEL - Frame : 0x00,", EntryKind::Damaged, ""},
        LineCase{"05/04/2017 09:03:07 - INFO_LOG_LEVEL - Frame : 0x0", EntryKind::Damaged, ""},
        LineCase{"05/04/2017 09:03:07 - INFO_LOG_LEVEL - SizeBuffer : -2147483648", EntryKind::SizeBuffer,
                 ""},
        LineCase{"05/04/2017 09:03:07 - INFO_LOG_LEVEL - SizeBuffer : 2147483648", EntryKind::Damaged, ""},
        LineCase{"05/04/2017 09:03:07 - INFO_LOG_LEVEL - SizeBuffer : +44", EntryKind::Damaged, ""},
        LineCase{"05/04/2017 09:03:07 - INFO_LOG_LEVEL - ReturnValue : 0xff", EntryKind::ReturnValue, ""},
        LineCase{"05/04/2017 09:03:07 - INFO_LOG_LEVEL - ReturnValue : 0xFF", EntryKind::Damaged, ""},
        LineCase{
            "05/04/2017 09:03:07 - INFO_LOG_LEVEL - Vehicule : X7\\x0d\\x0a05/04/2017 - ERROR_LOG_LEVEL - x",
            EntryKind::Parameter, "X7\\x0d\\x0a05/04/2017 - ERROR_LOG_LEVEL - x"},
        LineCase{"05/04/2017 09:03:07 - INFO_LOG_LEVEL - ECU : ", EntryKind::Parameter, ""},
        LineCase{"05/04/2017 09:03:07 - INFO_LOG_LEVEL - fnGetCodeForQRVHighPressureTest: Param Error",
                 EntryKind::ParameterError, ""},
        LineCase{"05/04/2017 09:03:07 - ERROR_LOG_LEVEL - fnGetCodeForQRVCompTestII:Param Error",
                 EntryKind::ParameterError, ""},
        LineCase{"05/04/2017 09:03:07 - ERROR_LOG_LEVEL - C_QRVCompTestII::ProcessCalcul() : Division par 0 ",
                 EntryKind::TestMessage, ""},
        LineCase{"05/04/2017 09:03:07 - INFO_LOG_LEVEL - Version : v2.2.0.0", EntryKind::VersionText,
                 "v2.2.0.0"},
        LineCase{"05/04/2017 09:03:07 - ERROR_LOG_LEVEL - Buffer Size Version Error", EntryKind::VersionError,
                 ""},
        LineCase{"01/01/2000 00:00:00 - UNDEFINED_LOG_LEVEL - level 0", EntryKind::OtherEntry, ""},
        LineCase{"05/04/2017 09:03:07 - NOTICE_LOG_LEVEL - fnGetVersion", EntryKind::NotAnEntry, ""},
        LineCase{"5/04/2017 09:03:07 - INFO_LOG_LEVEL - fnGetVersion", EntryKind::NotAnEntry, ""},
        LineCase{"05/04/2017 09:03:07 INFO_LOG_LEVEL - fnGetVersion", EntryKind::NotAnEntry, ""},
        LineCase{"", EntryKind::NotAnEntry, ""}));

TEST(LogLines, AFrameEntryHoldsItsBytes) {
    const LogLineEntry entry =
        ReadLogLine("05/04/2017 09:03:07 - INFO_LOG_LEVEL - Frame : 0x00,0x0a,0xff,0x7f");
    // Stops the test on a wrong count, so the bytes below are looked at only if the entry holds
    // them.
    ASSERT_EQ(entry.frameCount, 4U);
    EXPECT_EQ(entry.frame[1], 0x0A);
    EXPECT_EQ(entry.frame[2], 0xFF);
    EXPECT_EQ(entry.frame[3], 0x7F);
}

TEST(LogLines, AFrameLongerThanAnyTestsIsNoFrameEntry) {
    std::string line = "05/04/2017 09:03:07 - INFO_LOG_LEVEL - Frame : 0x00";
    // Starts at 1 because the line already lists one byte: it ends with kLargestFrame + 1 bytes,
    // the smallest count over the limit.
    for (std::size_t i = 1; i <= kLargestFrame; ++i) {
        line += ",0x01";
    }
    EXPECT_EQ(ReadLogLine(line).kind, EntryKind::Damaged);
}

TEST(LoggedTexts, OnlyTheEscapesOfControlBytesAreUndone) {
    struct TextCase {
        const char* logged;
        // A std::string with an explicit length can hold the zero byte one case expects; a plain C
        // string would end there.
        std::string text;
    };
    // In the source "\\x0d" is the four characters of an escape, not a byte. An escape takes
    // exactly two digits, so the "05" after "\\x0a" stays text.
    const TextCase cases[] = {
        {"P12", "P12"},
        {"X7\\x0d\\x0a05", std::string("X7\r\n05")},
        {"\\x00\\x1f\\x7f", std::string("\0\x1f\x7f", 3)},
        {"\\x41", "\\x41"},  // never written for a control byte: the caller's own text
        {"\\x0A", "\\x0A"},  // upper case digits: the same
        {"\\x7", "\\x7"},    // cut short
        {"a\\", "a\\"},
        {"\\\\x0a", "\\\n"},  // a backslash of the caller's, then an escaped line feed
        {"\xc3\xa9", "\xc3\xa9"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(UndoControlEscapes(c.logged), c.text) << c.logged;
    }
}

TEST(LoggedTexts, BytesThatAreNotUtf8AreWrittenAsEscapes) {
    EXPECT_EQ(ValidUtf8("P12 \xc3\xa9 \xe2\x82\xac"), "P12 \xc3\xa9 \xe2\x82\xac");
    // 0xff can't occur in UTF-8 and 0xc3 lacks its second byte; each gets its own escape.
    EXPECT_EQ(ValidUtf8("\xff\xc3"), "\\xff\\xc3");
    EXPECT_EQ(ValidUtf8("\xc0\xaf"), "\\xc0\\xaf");           // an overlong form
    EXPECT_EQ(ValidUtf8("\xed\xa0\x80"), "\\xed\\xa0\\x80");  // a surrogate
    // The ampersands of the new entities aren't escaped again, and the control byte becomes a
    // visible escape.
    EXPECT_EQ(HtmlText("<a href='x'>&\x01"), "&lt;a href=&#39;x&#39;&gt;&amp;\\x01");
}

}  // namespace
}  // namespace qrv::tool
