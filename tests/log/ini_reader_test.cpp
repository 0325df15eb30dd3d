// One table of ini files and the values read from them. Natively it checks our own reader; the
// Windows build runs the same table against GetPrivateProfileStringW/IntW (values in the ANSI code
// page, as the ANSI functions give them), so passing on both shows that the two readers agree.
// The values are those of Windows, which our reader follows. Where Wine, which runs the Windows
// build here, reads a file otherwise than Windows does (a UTF-8 byte-order mark, big-endian
// UTF-16), the row says what Wine gives as well, and the Windows build expects that under Wine.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "test_paths.h"
#include "wine_detection.h"

namespace qrv {
namespace {

constexpr const char* kMissing = "?";  // default text, to tell an absent key from an empty value
// The number default is a value that no row expects from real text. It tells an absent key or an
// empty value, which give the default, from text that is not a number, which gives 0: "k=" yields
// -7 and "k=abc" yields 0.
constexpr std::int32_t kMissingNumber = -7;

using namespace std::string_literals;

// What Wine gives for a file that it reads otherwise than Windows.
struct WineReading {
    std::string text;
    std::int32_t number;
};

struct IniCase {
    const char* name;
    std::string content;  // the file's bytes (NUL bytes too); kNoFile for "no file at all"
    const char* section;
    const char* key;
    std::string expectedText;  // as Windows reads it
    std::int32_t expectedNumber;
    std::optional<WineReading> underWine = std::nullopt;  // only where Wine differs from Windows
};

// Compared with the whole content of a row, so no row may use these bytes as real file text. It
// must stay defined before kIniCases: objects in one source file are initialized in order, and the
// table copies it.
const std::string kNoFile = "\x01no file";

// Builds the values whose length matters, with the count readable in the row, such as 1022 against
// 1023.
std::string Repeat(char c, std::size_t count) {
    return std::string(count, c);
}

// The text saved as UTF-16 (the "Unicode" of Windows editors), with or without its byte-order
// mark. The text's characters are ASCII, so each is one code unit.
std::string Utf16(const std::string& text, bool bigEndian, bool withMark = true) {
    std::string bytes;
    // Appends one 16-bit unit as two bytes in the chosen order. '[' is 0x005B, so it becomes 5B 00
    // in little-endian and 00 5B in big-endian order.
    const auto put = [&bytes, bigEndian](unsigned unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xff);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };
    // The mark goes through the same function as the text, so it comes out as FF FE or FE FF to
    // match the order. Text glued behind an earlier part must leave it out, as the surrogate row
    // does, or a second mark would land inside the value.
    if (withMark) {
        put(0xFEFF);
    }
    for (const char c : text) {
        // The cast keeps a byte above 127 from being sign-extended where char is signed: 0xE9
        // would otherwise set the high byte to 0xFF. The loop runs over the string's size, so a
        // NUL becomes a unit of its own, 00 00.
        put(static_cast<unsigned char>(c));
    }
    return bytes;
}

// Always with the mark; rows that need text without it call Utf16 directly.
std::string Utf16Le(const std::string& text) {
    return Utf16(text, false);
}

std::string Utf16Be(const std::string& text) {
    return Utf16(text, true);
}

const IniCase kIniCases[] = {
    {"PlainCrlf", "[S]\r\nk=42\r\n", "S", "k", "42", 42},
    {"PlainLf", "[S]\nk=42\n", "S", "k", "42", 42},
    {"NoFinalLineEnd", "[S]\nk=42", "S", "k", "42", 42},
    {"LoggerSettings",
     "[LOGGER_PARAMETERS]\r\nlog_level=TRACE\r\nmax_nb_logfiles=10\r\nmax_logfile_size=10000\r\n",
     "LOGGER_PARAMETERS", "max_logfile_size", "10000", 10000},
    {"TextValueReadAsNumber", "[LOGGER_PARAMETERS]\r\nlog_level=TRACE\r\n", "LOGGER_PARAMETERS", "log_level",
     "TRACE", 0},
    {"SectionInOtherCase", "[logger_parameters]\nlog_level=INFO\n", "LOGGER_PARAMETERS", "log_level", "INFO",
     0},
    {"KeyInOtherCase", "[S]\nLOG_LEVEL=info\n", "S", "log_level", "info", 0},
    {"BlanksAroundNamesAndValue", "  [S]  \n  k  =  v w  \n", "S", "k", "v w", 0},
    {"OtherBlanksAroundValue",
     "[S]\nk=\v\f\x1a"
     "5\x1a\v\n",
     "S", "k", "5", 5},
    {"TabsAroundNamesAndValue", "\t[S]\t\n\tk\t=\t7\t\n", "S", "k", "7", 7},
    {"BlanksInsideBrackets", "[ S ]\nk=1\n", "S", "k", "1", 1},
    {"BlanksInsideKeyName", "[S]\nmy key = 1\n", "S", "my key", "1", 1},
    {"DoubleQuoted", "[S]\nk=\"v w\"\n", "S", "k", "v w", 0},
    {"SingleQuoted", "[S]\nk='v'\n", "S", "k", "v", 0},
    {"QuotedWithBlanksInside", "[S]\nk=\" v \"\n", "S", "k", " v ", 0},
    {"QuotedNumber", "[S]\nk=\"12\"\n", "S", "k", "12", 12},
    {"MixedQuotes", "[S]\nk=\"v'\n", "S", "k", "\"v'", 0},
    {"OpeningQuoteOnly", "[S]\nk=\"v\n", "S", "k", "\"v", 0},
    {"LoneQuote", "[S]\nk=\"\n", "S", "k", "\"", 0},
    {"EmptyQuotes", "[S]\nk=\"\"\n", "S", "k", "", kMissingNumber},
    {"SemicolonCommentLine", "[S]\n;k=1\n", "S", "k", kMissing, kMissingNumber},
    {"HashCommentLine", "[S]\n#k=1\n", "S", "k", kMissing, kMissingNumber},
    {"CommentLineBeforeKey", "; settings\n[S]\n;k=1\nk=2\n", "S", "k", "2", 2},
    {"TextAfterValueIsKept", "[S]\nk=1 ; note\n", "S", "k", "1 ; note", 1},
    {"KeyBeforeAnySection", "k=1\n[S]\nj=2\n", "S", "k", kMissing, kMissingNumber},
    {"SameKeyTwice", "[S]\nk=1\nk=2\n", "S", "k", "1", 1},
    {"SameSectionTwiceKeyInSecond", "[S]\na=1\n[T]\nb=2\n[S]\nk=3\n", "S", "k", kMissing, kMissingNumber},
    {"SameSectionInOtherCaseKeyInSecond", "[S]\na=1\n[s]\nk=3\n", "S", "k", kMissing, kMissingNumber},
    {"SameSectionTwiceKeyInBoth", "[S]\nk=1\n[S]\nk=2\n", "S", "k", "1", 1},
    {"KeyWithoutEquals", "[S]\nk\n", "S", "k", kMissing, kMissingNumber},
    {"KeyWithoutEqualsHidesALaterOne", "[S]\nk\nk=2\n", "S", "k", kMissing, kMissingNumber},
    {"EqualsInValue", "[S]\nk=a=b\n", "S", "k", "a=b", 0},
    {"EmptyValue", "[S]\nk=\n", "S", "k", "", kMissingNumber},
    {"BlankValue", "[S]\nk=   \n", "S", "k", "", kMissingNumber},
    {"Negative", "[S]\nk=-12\n", "S", "k", "-12", -12},
    {"Plus", "[S]\nk=+12\n", "S", "k", "+12", 12},
    {"SignThenBlank", "[S]\nk=- 5\n", "S", "k", "- 5", 0},
    {"LeadingZeros", "[S]\nk=007\n", "S", "k", "007", 7},
    {"LeadingZeroIsNotOctal", "[S]\nk=010\n", "S", "k", "010", 10},
    {"HexLooking", "[S]\nk=0x10\n", "S", "k", "0x10", 16},
    {"HexLookingUpperCase", "[S]\nk=0X10\n", "S", "k", "0X10", 0},
    {"HexPrefixOnly", "[S]\nk=0x\n", "S", "k", "0x", 0},
    {"NegativeHex", "[S]\nk=-0x10\n", "S", "k", "-0x10", -16},
    {"TrailingGarbage", "[S]\nk=12abc\n", "S", "k", "12abc", 12},
    {"NotANumber", "[S]\nk=abc\n", "S", "k", "abc", 0},
    {"DecimalPoint", "[S]\nk=1.9\n", "S", "k", "1.9", 1},
    {"AboveInt32", "[S]\nk=2147483648\n", "S", "k", "2147483648", -2147483647 - 1},
    {"AboveUint32", "[S]\nk=4294967297\n", "S", "k", "4294967297", 1},
    {"LongNumberIsReadFromItsFirst29Characters", "[S]\nk=" + Repeat('0', 27) + "427\n", "S", "k",
     Repeat('0', 27) + "427", 42},
    {"NegativeBelowInt32", "[S]\nk=-2147483649\n", "S", "k", "-2147483649", 2147483647},
    {"MinusOnly", "[S]\nk=-\n", "S", "k", "-", 0},
    {"BinaryPrefix", "[S]\nk=0b101\n", "S", "k", "0b101", 5},
    {"OctalPrefix", "[S]\nk=0o17\n", "S", "k", "0o17", 15},
    {"QuotedBlankThenNumber", "[S]\nk=\" 12\"\n", "S", "k", " 12", 12},
    {"LongValue", "[S]\nk=" + Repeat('a', 1100) + "\n", "S", "k", Repeat('a', 1022), 0},
    {"ValueOf1022", "[S]\nk=" + Repeat('b', 1022) + "\n", "S", "k", Repeat('b', 1022), 0},
    {"ValueOf1023", "[S]\nk=" + Repeat('c', 1023) + "\n", "S", "k", Repeat('c', 1022), 0},
    {"QuotedValueOf1021", "[S]\nk=\"" + Repeat('d', 1021) + "\"\n", "S", "k", Repeat('d', 1021), 0},
    {"QuotedValueOf1022", "[S]\nk=\"" + Repeat('e', 1022) + "\"\n", "S", "k", Repeat('e', 1021), 0},
    {"QuotedLongValue", "[S]\nk=\"" + Repeat('f', 1100) + "\"\n", "S", "k", Repeat('f', 1022), 0},
    {"MixedLineEnds", "[S]\r\na=1\nk=2\r\n", "S", "k", "2", 2},
    {"CarriageReturnsOnly", "[S]\rk=1\r", "S", "k", "1", 1},
    {"CarriageReturnEndsALineToo", "[S]\na=1\rk=2\n", "S", "k", "2", 2},
    {"EmptyLinesAndBlankLines", "\n\n[S]\n   \n\r\nk=1\n\n", "S", "k", "1", 1},
    // To Windows a UTF-8 byte-order mark is three bytes of the first line: a section header there is
    // no header, a later one is read as ever. Wine skips the mark.
    {"Utf8ByteOrderMarkHidesASectionOnTheFirstLine", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", kMissing,
     kMissingNumber, WineReading{"1", 1}},
    {"Utf8ByteOrderMarkHidesOnlyTheFirstSection", "\xEF\xBB\xBF[S]\r\nk=1\r\n[T]\r\nj=2\r\n", "T", "j", "2",
     2},
    {"Utf8ByteOrderMarkOnALineOfItsOwn", "\xEF\xBB\xBF\r\n[S]\r\nk=1\r\n", "S", "k", "1", 1},
    {"Utf8ByteOrderMarkBeforeTheLoggerSettings",
     "\xEF\xBB\xBF[LOGGER_PARAMETERS]\r\nlog_level=TRACE\r\nmax_nb_logfiles=10\r\n", "LOGGER_PARAMETERS",
     "max_nb_logfiles", kMissing, kMissingNumber, WineReading{"10", 10}},
    {"TextAfterSectionName", "[S] note\nk=1\n", "S", "k", "1", 1},
    {"UnclosedSectionLine", "[T]\n[S\nk=1\n", "T", "k", "1", 1},
    {"EmptyFile", "", "S", "k", kMissing, kMissingNumber},
    {"MissingFile", kNoFile, "S", "k", kMissing, kMissingNumber},
    {"MissingSection", "[T]\nk=1\n", "S", "k", kMissing, kMissingNumber},
    {"MissingKey", "[S]\nj=1\n", "S", "k", kMissing, kMissingNumber},
    {"BytesAbove127ComeBackAsTheyAre", "[S]\r\nk=caf\xE9 \x80 \xFF\r\n", "S", "k", "caf\xE9 \x80 \xFF", 0},
    // A NUL byte ends a name or a value (after the blanks around it are dropped); the line goes on
    // to its line end all the same.
    {"NulEndsTheValue", "[S]\r\nk=ab\0cd\r\n"s, "S", "k", "ab", 0},
    {"NulEndsANumber",
     "[S]\r\nk=12\0"
     "34\r\n"s,
     "S", "k", "12", 12},
    {"LineAfterANulIsRead", "[S]\r\nk=ab\0cd\r\nj=2\r\n"s, "S", "j", "2", 2},
    {"NulAloneIsAnEmptyValue", "[S]\r\nk=\0\r\n"s, "S", "k", "", kMissingNumber},
    {"BlankBeforeANulStays", "[S]\r\nk=a \0b\r\n"s, "S", "k", "a ", 0},
    {"BlankAfterANulGoes", "[S]\r\nk=a\0 \r\n"s, "S", "k", "a", 0},
    {"QuoteBehindANulDoesNotClose", "[S]\r\nk=\"ab\0cd\"\r\n"s, "S", "k", "\"ab", 0},
    {"QuotesBeforeANul", "[S]\r\nk=\"a\"\0x\r\n"s, "S", "k", "a", 0},
    {"NulEndsTheKeyName", "[S]\r\nk\0x=1\r\n"s, "S", "k", "1", 1},
    {"KeyNameUpToANulMustMatchWhole", "[S]\r\nk \0x=1\r\n"s, "S", "k", kMissing, kMissingNumber},
    {"EqualsBehindANulInTheKey", "[S]\r\nk\0=x=1\r\n"s, "S", "k", "x=1", 0},
    {"NulStartingALineHidesItsKey", "[S]\r\n\0k=1\r\nj=2\r\n"s, "S", "k", kMissing, kMissingNumber},
    {"KeyEndedByANulWithoutEqualsHidesALaterOne", "[S]\r\nk\0\r\nk=2\r\n"s, "S", "k", kMissing,
     kMissingNumber},
    {"NulEndsTheSectionName", "[S\0T]\r\nk=1\r\n"s, "S", "k", "1", 1},
    {"SectionNameUpToANulMustMatchWhole", "[S \0T]\r\nk=1\r\n"s, "S", "k", kMissing, kMissingNumber},
    {"ClosingBracketBehindANul", "[S\0]T]\r\nk=1\r\n"s, "S", "k", "1", 1},
    {"NulBeforeTheBracketMakesNoSection", "\0[S]\r\nk=1\r\n"s, "S", "k", kMissing, kMissingNumber},
    // UTF-16 little-endian with its byte-order mark reads as the same text in bytes; without it, it
    // is not read. Big-endian UTF-16 is not read by Windows (its bytes give no name); Wine reads it.
    {"Utf16LittleEndian", Utf16Le("[S]\r\nk=42\r\n"), "S", "k", "42", 42},
    {"Utf16BigEndian", Utf16Be("[S]\r\nk=42\r\n"), "S", "k", kMissing, kMissingNumber, WineReading{"42", 42}},
    {"Utf16LoggerSettings",
     Utf16Le("[LOGGER_PARAMETERS]\r\nlog_level=TRACE\r\nmax_nb_logfiles=10\r\nmax_logfile_size=10000\r\n"),
     "LOGGER_PARAMETERS", "log_level", "TRACE", 0},
    {"Utf16BigEndianLoggerSettings", Utf16Be("[LOGGER_PARAMETERS]\nmax_nb_logfiles=10\n"),
     "LOGGER_PARAMETERS", "max_nb_logfiles", kMissing, kMissingNumber, WineReading{"10", 10}},
    {"Utf16BlanksQuotesAndCase", Utf16Le("  [ s ]  \r\n  K  =  \" v \"  \r\n"), "S", "k", " v ", 0},
    {"Utf16OtherBlanks",
     Utf16Le("[S]\nk=\x1a"
             "5\x1a\v\n"),
     "S", "k", "5", 5},
    {"Utf16LongValue", Utf16Le("[S]\nk=" + Repeat('g', 1100) + "\n"), "S", "k", Repeat('g', 1022), 0},
    {"Utf16BigEndianLongValue", Utf16Be("[S]\nk=" + Repeat('g', 1100) + "\n"), "S", "k", kMissing,
     kMissingNumber, WineReading{Repeat('g', 1022), 0}},
    {"Utf16NulEndsTheValue", Utf16Le("[S]\r\nk=ab\0cd\r\nj=2\r\n"s), "S", "k", "ab", 0},
    {"Utf16NulEndsTheKeyName", Utf16Le("[S]\r\nk\0x=1\r\n"s), "S", "k", "1", 1},
    {"Utf16BigEndianNulEndsTheKeyName", Utf16Be("[S]\r\nk\0x=1\r\n"s), "S", "k", kMissing, kMissingNumber,
     WineReading{"1", 1}},
    {"Utf16UnpairedSurrogate",
     Utf16Le("[S]\r\nk=a") + "\x00\xD8"s + Utf16(std::string("b\r\n"), false, false), "S", "k", "a?b", 0},
    {"Utf16OddLastByte", Utf16Le("[S]\r\nk=42\r\n") + "[", "S", "k", "42", 42},
    {"Utf16MarkOnly", Utf16Le(""), "S", "k", kMissing, kMissingNumber},
    {"Utf16WithoutMark", Utf16("[S]\r\nk=42\r\n", false, false), "S", "k", kMissing, kMissingNumber},
    {"Utf16BigEndianWithoutMark", Utf16("[S]\r\nk=42\r\n", true, false), "S", "k", kMissing, kMissingNumber},
    {"Utf16MarkBeforeBytes", "\xFF\xFE[S]\r\nk=1\r\n", "S", "k", kMissing, kMissingNumber},
    {"Utf8MarkBeforeUtf16Mark", "\xEF\xBB\xBF" + Utf16Le("[S]\r\nk=1\r\n"), "S", "k", kMissing,
     kMissingNumber},
};

// The framework builds a new fixture for every row, so each case also gets its own directory
// object and nothing written for one row is seen by another.
class IniReader : public testing::TestWithParam<IniCase> {
  protected:
    // A file of its own per case: the Windows reader caches files by name and time.
    std::string WriteIni() const {
        // The row's name makes the path differ between cases even if two directories had the same
        // name.
        const std::string path = (directory_ / (std::string(GetParam().name) + ".ini")).string();
        // For the missing-file row the path is still returned, but nothing is created there.
        if (GetParam().content != kNoFile) {
            // Binary mode keeps the bytes as the row gives them; in text mode Windows would turn
            // each "\n" into "\r\n" and spoil the line-end and UTF-16 rows. The stream is a
            // temporary, so it is flushed and closed at the end of this statement, before a reader
            // opens the file.
            std::ofstream(path, std::ios::binary) << GetParam().content;
        }
        return path;
    }

    test::TempDirectory directory_;
};

// Found by the test framework through the namespace of IniCase, so it must stay beside that type.
// Without it, a failing row would be shown as a dump of the object's bytes.
void PrintTo(const IniCase& row, std::ostream* out) {
    *out << row.name;
}

// Keeps failure messages short for the long-value rows: 1022 times 'a' is shown as twelve of them
// and "...(1022 chars)". Text of up to 40 characters is shown whole.
std::string Printable(const std::string& text) {
    return text.size() > 40 ? text.substr(0, 12) + "...(" + std::to_string(text.size()) + " chars)" : text;
}

TEST_P(IniReader, ReadsTheValueOfTheKey) {
    const IniCase& row = GetParam();
    const bool asWine = row.underWine.has_value() && test::RunsUnderWine();
    const std::string& expectedText = asWine ? row.underWine->text : row.expectedText;
    const std::int32_t expectedNumber = asWine ? row.underWine->number : row.expectedNumber;
    const std::string path = WriteIni();
    const std::string text = platform::ReadIniString(row.section, row.key, kMissing, path.c_str());
    EXPECT_EQ(text, expectedText) << "got " << Printable(text) << ", want " << Printable(expectedText)
                                  << (asWine ? " (as Wine reads it)" : "");
    EXPECT_EQ(platform::ReadIniInt(row.section, row.key, kMissingNumber, path.c_str()), expectedNumber);
}

// Names each test after its row instead of its index, so a row can be added or moved without
// renaming the others. The framework refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(Table, IniReader, testing::ValuesIn(kIniCases),
                         [](const testing::TestParamInfo<IniCase>& info) {
                             return std::string(info.param.name);
                         });

// A directory can exist at the path, and on some platforms even be opened, while reading from it
// fails. Both readers must then give their defaults, as for an absent file.
TEST(IniReaderFile, ADirectoryInItsPlaceReadsAsAMissingFile) {
    const test::TempDirectory directory;
    std::filesystem::create_directory(directory / "QRV_vc80.ini");
    const std::string path = (directory / "QRV_vc80.ini").string();
    EXPECT_EQ(platform::ReadIniString("S", "k", kMissing, path.c_str()), kMissing);
    EXPECT_EQ(platform::ReadIniInt("S", "k", kMissingNumber, path.c_str()), kMissingNumber);
}

// The default passes through the same limits as a value from the file: trailing blanks go, and
// 1500 characters are cut to 1022. So a caller may not get back exactly the default it passed.
TEST(IniReaderDefault, LosesItsTrailingBlanksAndIsCutToTheBuffer) {
    const test::TempDirectory directory;
    // Nothing is created at this path, so each read below must fall back to its default.
    const std::string path = (directory / "absent.ini").string();
    EXPECT_EQ(platform::ReadIniString("S", "k", "value  ", path.c_str()), "value");
    EXPECT_EQ(platform::ReadIniString("S", "k", "", path.c_str()), "");
    // The temporary string lives until the end of the full expression, so its pointer stays valid
    // during the call.
    EXPECT_EQ(platform::ReadIniString("S", "k", Repeat('x', 1500).c_str(), path.c_str()), Repeat('x', 1022));
}

}  // namespace
}  // namespace qrv
