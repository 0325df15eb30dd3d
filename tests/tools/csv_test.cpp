// CSV records as spreadsheets write them, and fields quoted only when they must be.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

#include "outputs/csv.h"

namespace qrv::tool {
namespace {

using Fields = std::vector<std::string>;

struct Expected {
    int line;
    Fields fields;
    const char* error;  // part of the message, or "" for none
};

struct CsvCase {
    const char* name;
    const char* input;
    std::vector<Expected> records;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CsvCase;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvInputs : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvInputs, GiveTheirRecords) {
    const CsvCase& c = GetParam();
    std::istringstream input(c.input);
    CsvReader reader(input);
    CsvRecord record;
    std::string error;
    for (const Expected& expected : c.records) {
        // A malformed record still counts as read: Next gives true and the fault is told in error
        // alone, with the fields that could be made out.
        ASSERT_TRUE(reader.Next(record, error));
        EXPECT_EQ(record.line, expected.line);
        EXPECT_EQ(record.fields, expected.fields);
        // An expected "" is found in any message, so this line alone would let an unexpected error
        // pass; the next one demands that both are empty or neither is.
        EXPECT_NE(error.find(expected.error), std::string::npos) << error;
        EXPECT_EQ(error.empty(), std::string(expected.error).empty()) << error;
    }
    // A final line break must not start another record: "a,b,c\nd,e,f\n" ends after two, while
    // "\n" alone is one record with one empty field.
    EXPECT_FALSE(reader.Next(record, error));
}

INSTANTIATE_TEST_SUITE_P(
    Records, CsvInputs,
    ::testing::Values(
        CsvCase{"plain", "a,b,c\nd,e,f\n", {{1, {"a", "b", "c"}, ""}, {2, {"d", "e", "f"}, ""}}},
        CsvCase{"byte_order_mark", "\xEF\xBB\xBFtest,ecu", {{1, {"test", "ecu"}, ""}}},
        CsvCase{"crlf_and_no_final_break", "a,b\r\nc,d", {{1, {"a", "b"}, ""}, {2, {"c", "d"}, ""}}},
        CsvCase{"blanks_around_unquoted_fields_dropped", " a , b b ,c ", {{1, {"a", "b b", "c"}, ""}}},
        CsvCase{"quoted_keeps_blanks_commas_quotes", "\" a,\"\"b\"\" \",c", {{1, {" a,\"b\" ", "c"}, ""}}},
        CsvCase{"empty_fields", ",,", {{1, {"", "", ""}, ""}}}, CsvCase{"empty_line", "\n", {{1, {""}, ""}}},
        CsvCase{"quoted_over_line_break", "\"a\nb\",c\nd", {{1, {"a\nb", "c"}, ""}, {3, {"d"}, ""}}},
        CsvCase{"text_after_closing_quote",
                "\"a\"b,c\nd",
                {{1, {"a", "c"}, "after the closing quote"}, {2, {"d"}, ""}}},
        CsvCase{"unterminated_quote", "a,\"b\nc", {{1, {"a", "b\nc"}, "never closed"}}}));

TEST(CsvOutput, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(CsvField("plain text"), "plain text");
    EXPECT_EQ(CsvField("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvField("say \"x\""), "\"say \"\"x\"\"\"");
    EXPECT_EQ(CsvField("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(CsvField(" padded"), "\" padded\"");
    // The empty last field shows only as the trailing comma, and the line comes without a break of
    // its own.
    EXPECT_EQ(CsvLine({"a", "b,c", ""}), "a,\"b,c\",");
}

TEST(CsvOutput, ReadsBackWhatItWrites) {
    // One field for each reason to quote, and an empty one at the end, which is lost if the reader
    // drops what follows the last comma.
    const Fields fields = {"x", " y ", "a,\"b\"", "one\ntwo", ""};
    std::istringstream input(CsvLine(fields) + "\n");
    CsvReader reader(input);
    CsvRecord record;
    std::string error;
    ASSERT_TRUE(reader.Next(record, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(record.fields, fields);
}

}  // namespace
}  // namespace qrv::tool
