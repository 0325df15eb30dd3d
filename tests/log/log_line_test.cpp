// The entry line made in one buffer: its numbers exactly as the printf format of an entry writes
// them, and lines longer than the buffer on the stack kept whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "log/log_entry.h"
#include "log/log_line.h"

namespace qrv {
namespace {

// Values of the time fields around the widths that the format pads to, and the extremes.
const std::int16_t kFieldValues[] = {-32768, -1000, -100, -99, -10, -9,  -1,   0,
                                     1,      9,     10,   99,  100, 999, 1000, 32767};

// The reference text that the hand-made start is compared with. Six fields of at most six
// characters, as in -32768, with the separators and the level name used here come to 61
// characters, so the buffer holds them all.
std::string PrintfStart(const platform::LocalTime& t, const char* level) {
    char text[128];
    std::snprintf(text, sizeof text, "%02hd/%02hd/%hd %02hd:%02hd:%02hd - %s - ", t.day, t.month, t.year,
                  t.hour, t.minute, t.second, level);
    return text;
}

TEST(EntryStart, WritesEveryFieldAsTheEntryFormatDoes) {
    // One field at a time takes each of the 16 values while the others keep ordinary ones, so a
    // failure points to one field. Each must follow its own padding: 9 is "09" as a day but "9" as
    // a year.
    for (std::int16_t platform::LocalTime::*field :
         {&platform::LocalTime::day, &platform::LocalTime::month, &platform::LocalTime::year,
          &platform::LocalTime::hour, &platform::LocalTime::minute, &platform::LocalTime::second}) {
        for (const std::int16_t value : kFieldValues) {
            platform::LocalTime time{5, 4, 2017, 9, 3, 7};
            time.*field = value;
            // A new line for each value, since appending adds to what is already there.
            LogLine line;
            AppendEntryStart(line, time, "INFO_LOG_LEVEL");
            EXPECT_EQ(std::string(line.View()), PrintfStart(time, "INFO_LOG_LEVEL")) << value;
        }
    }
}

// The width counts the minus sign and is a minimum, not a limit: -7 at width 3 is "-07", and
// -1000000 at width 3 is written whole.
TEST(LogLine, WritesDecimalsAsPrintfDoes) {
    for (const std::int32_t value : {INT32_MIN, -1000000, -7, 0, 7, 42, 2147483647}) {
        for (const int width : {1, 2, 3, 12}) {
            char expected[32];
            std::snprintf(expected, sizeof expected, "%0*d", width, static_cast<int>(value));
            LogLine line;
            line.AppendDecimal(value, static_cast<std::size_t>(width));
            EXPECT_EQ(std::string(line.View()), expected) << value << " width " << width;
        }
    }
}

// Short pieces alternate with ones of over 100 characters, up to 5347 in all. Checking after each
// piece shows that earlier text survives whenever the storage has to grow, wherever in a piece
// that happens.
TEST(LogLine, KeepsALineLongerThanItsBufferWhole) {
    std::string expected;
    LogLine line;
    for (int piece = 0; piece < 300; ++piece) {
        const std::string text = std::to_string(piece) + (piece % 7 == 0 ? std::string(100, 'x') : ",");
        line.Append(text);
        expected += text;
        ASSERT_EQ(std::string(line.View()), expected) << "after piece " << piece;
    }
}

TEST(FrameEntry, ListsEveryByteOfFramesOfAnyLength) {
    std::vector<std::uint8_t> bytes(300);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // The factor is odd, so 256 bytes in a row all differ and a skipped or repeated byte shows
        // up. The frame begins 0x0b, 0x30.
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    // A frame of n bytes takes 5n + 7 characters, so 300 bytes give 1507.
    for (const int count : {1, 2, 63, 64, 65, 100, 102, 103, 128, 129, 300}) {
        std::string expected = "Frame : ";
        for (int i = 0; i < count; ++i) {
            char item[8];
            std::snprintf(item, sizeof item, "%s0x%02x", i == 0 ? "" : ",",
                          bytes[static_cast<std::size_t>(i)]);
            expected += item;
        }
        EXPECT_EQ(FrameEntryText(bytes.data(), count), expected) << count;
    }
}

// Escaping makes the text longer than its value: the two line-end bytes become eight characters,
// so a value of 3012 bytes gives a text of 3024 with its label. The line end comes after the long
// run, so escaping must still work there.
TEST(ParameterEntry, WithAValueLongerThanTheBufferIsWrittenWhole) {
    const std::string value = std::string(3000, 'v') + "\r\n" + std::string(10, 'w');
    EXPECT_EQ(ParameterEntryText("ECU", value),
              "ECU : " + std::string(3000, 'v') + "\\x0d\\x0a" + std::string(10, 'w'));
}

}  // namespace
}  // namespace qrv
