// Frames as hex text: the accepted spellings, comments, and errors that name the bad token.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

#include "judging/frame_input.h"

namespace qrv::tool {
namespace {

// A valid text has a null error and its bytes; a faulty one has part of the message and an empty
// frame.
struct HexCase {
    const char* name;
    const char* text;
    Frame bytes;
    const char* error;  // a part of the expected message; null when the text is valid
};

// Shows the case by its name in the test output instead of as raw bytes.
void PrintTo(const HexCase& c, std::ostream* os) {
    *os << c.name;
}

class HexTexts : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexTexts, GiveTheirBytesOrNameTheFault) {
    const HexCase& c = GetParam();
    const FrameReading reading = ParseHexText(c.text);
    if (c.error == nullptr) {
        EXPECT_EQ(reading.error, "");
        EXPECT_EQ(reading.bytes, c.bytes);
    } else {
        // Only a part is compared, so the message may say more around it. No bytes may come with
        // an error, not even those read before the bad token, such as the 00 of "00 zz 01".
        EXPECT_NE(reading.error.find(c.error), std::string::npos) << reading.error;
        EXPECT_TRUE(reading.bytes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, HexTexts,
    ::testing::Values(HexCase{"pairs_with_blanks", "00 00 03 e8", {0x00, 0x00, 0x03, 0xe8}, nullptr},
                      HexCase{"log_style", "0x0a,0xff", {0x0a, 0xff}, nullptr},
                      HexCase{"upper_case_prefix", "0X0A 0XfF", {0x0a, 0xff}, nullptr},
                      HexCase{"one_digit_after_prefix", "0x1 0x02", {0x01, 0x02}, nullptr},
                      HexCase{"run_of_digits", "000003E8", {0x00, 0x00, 0x03, 0xe8}, nullptr},
                      HexCase{"prefixed_run", "0x000003e8", {0x00, 0x00, 0x03, 0xe8}, nullptr},
                      HexCase{"lines_tabs_crlf", "01\t02\r\n03\n", {0x01, 0x02, 0x03}, nullptr},
                      HexCase{"comments", "# head\n01 02 # tail\n#03\n04", {0x01, 0x02, 0x04}, nullptr},
                      HexCase{"comment_right_after_byte", "01#02", {0x01}, nullptr},
                      HexCase{"byte_order_mark",
                              "\xEF\xBB\xBF"
                              "0a ff",
                              {0x0a, 0xff},
                              nullptr},
                      HexCase{"empty", "", {}, nullptr}, HexCase{"only_comment", "# nothing", {}, nullptr},
                      HexCase{"not_hex", "00 zz 01", {}, "'zz' is not hexadecimal"},
                      HexCase{"odd_digits", "00 abc", {}, "'abc' has an odd number of hex digits"},
                      HexCase{"single_digit_without_prefix", "1", {}, "'1' has an odd number"},
                      HexCase{"bare_prefix", "0x", {}, "'0x' has no hex digits"},
                      HexCase{"sign", "-01", {}, "'-01' is not hexadecimal"},
                      HexCase{"line_named_in_text_of_lines", "00\n01\n0g", {}, "'0g' (line 3)"}));

// An empty message means that the length fits. CheckFrameLength puts the option that gave the
// frame in front, while FrameLengthProblem gives the bare sentence.
TEST(FrameLength, NamesTheSourceTheCountAndTheTestsSize) {
    const Frame frame(43, 0);
    EXPECT_EQ(CheckFrameLength({FrameSource::Kind::HexText, "..."}, frame, ParseTestKind("comp").value()),
              "--hex: 43 bytes given, the compression frame has 44");
    // 31 bytes are the hp frame's exact size, so there is nothing to report.
    EXPECT_EQ(
        CheckFrameLength({FrameSource::Kind::HexText, "..."}, Frame(31, 0), ParseTestKind("hp").value()), "");
    // One byte checks the singular, "1 byte given", against the "43 bytes given" above.
    EXPECT_EQ(FrameLengthProblem(Frame(1, 0), ParseTestKind("runup").value()),
              "1 byte given, the run-up frame has 80");
}

TEST(FrameLength, PointsToHexFileWhenABinaryFileHoldsHexText) {
    // These are 31 pairs, just what the hp frame needs once parsed as hex, but 92 characters when
    // counted as they stand: 62 digits and 30 blanks.
    const std::string text =
        "00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10 11 12 13 14 15 23 24 25 26 27 28 29 30 31";
    // The characters themselves become the bytes, as a binary read of such a file would give them.
    const Frame asRead(text.begin(), text.end());
    const std::string message =
        CheckFrameLength({FrameSource::Kind::BinaryFile, "f.hex"}, asRead, ParseTestKind("hp").value());
    // The message must name both the source with its path and the option that would read the file
    // properly.
    EXPECT_NE(message.find("--file f.hex: "), std::string::npos) << message;
    EXPECT_NE(message.find("read it with --hex-file"), std::string::npos) << message;
}

// The text goes through the hex reading, since the comment line is skipped and "0a ff" gives two
// bytes rather than five characters.
TEST(FrameSources, StandardInputIsReadAsHexText) {
    std::istringstream input("# frame\n0a ff\n");
    const FrameReading reading = ReadFrame({FrameSource::Kind::StandardInput, "-"}, input);
    EXPECT_EQ(reading.error, "");
    EXPECT_EQ(reading.bytes, (Frame{0x0a, 0xff}));
}

// The stream is there only because ReadFrame takes one; a file source leaves it aside. The failure
// comes back as text in the reading, with option and path, and not as an exception.
TEST(FrameSources, AnUnreadableFileIsNamed) {
    std::istringstream unused;
    const FrameReading reading = ReadFrame({FrameSource::Kind::BinaryFile, "no/such/frame.bin"}, unused);
    EXPECT_EQ(reading.error, "--file no/such/frame.bin: cannot be read");
}

}  // namespace
}  // namespace qrv::tool
