// Which entries the configured level lets through, and under which level name they are written.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "log_test_support.h"

namespace qrv {
namespace {

// The logger call a row makes. PrintTo shows the number, from 0 for Message to 4 for Parameter, so
// a new kind belongs at the end.
enum class Entry { Message, Frame, SizeBuffer, ReturnValue, Parameter };

struct LevelCase {
    const char* configured;  // log_level in the ini file; null: no ini file
    Entry entry;
    // Passed on by Message rows only; the other calls take no level, and their rows hold 0.
    std::int32_t messageLevel;
    const char* written;  // the line after the time stamp, or null for no entry
};

constexpr const char* kNoIni = nullptr;
constexpr const char* kNothing = nullptr;

// The rows fix the order FATAL 1, ERROR 2, WARN 3, INFO 4, DEBUG 5, TRACE 6, with 0 and below
// written as UNDEFINED. A message passes when its number is not above the configured one: WARN
// lets 3 and 2 through and drops 4. The other four kinds count as INFO entries, so WARN drops them
// too. A level text that is not one of the names, such as "info" or "4", works like UNDEFINED, and
// so does a missing ini file.
const LevelCase kLevelCases[] = {
    {"TRACE", Entry::Message, 6, "TRACE_LOG_LEVEL - message\r\n"},
    {"TRACE", Entry::Message, 7, kNothing},
    {"TRACE", Entry::Message, 0, "UNDEFINED_LOG_LEVEL - message\r\n"},
    {"TRACE", Entry::Message, -3, "UNDEFINED_LOG_LEVEL - message\r\n"},
    {"TRACE", Entry::Frame, 0, "INFO_LOG_LEVEL - Frame : 0x0a,0xff\r\n"},
    {"DEBUG", Entry::Message, 5, "DEBUG_LOG_LEVEL - message\r\n"},
    {"DEBUG", Entry::Message, 6, kNothing},
    {"DEBUG", Entry::SizeBuffer, 0, "INFO_LOG_LEVEL - SizeBuffer : -1\r\n"},
    {"INFO", Entry::Message, 4, "INFO_LOG_LEVEL - message\r\n"},
    {"INFO", Entry::Message, 2, "ERROR_LOG_LEVEL - message\r\n"},
    {"INFO", Entry::Message, 5, kNothing},
    {"INFO", Entry::Frame, 0, "INFO_LOG_LEVEL - Frame : 0x0a,0xff\r\n"},
    {"INFO", Entry::SizeBuffer, 0, "INFO_LOG_LEVEL - SizeBuffer : -1\r\n"},
    {"INFO", Entry::ReturnValue, 0, "INFO_LOG_LEVEL - ReturnValue : 0xff\r\n"},
    {"INFO", Entry::Parameter, 0, "INFO_LOG_LEVEL - ECU : EDC17\r\n"},
    {"WARN", Entry::Message, 3, "WARN_LOG_LEVEL - message\r\n"},
    {"WARN", Entry::Message, 2, "ERROR_LOG_LEVEL - message\r\n"},
    {"WARN", Entry::Message, 4, kNothing},
    {"WARN", Entry::Frame, 0, kNothing},
    {"WARN", Entry::SizeBuffer, 0, kNothing},
    {"WARN", Entry::ReturnValue, 0, kNothing},
    {"WARN", Entry::Parameter, 0, kNothing},
    {"ERROR", Entry::Message, 2, "ERROR_LOG_LEVEL - message\r\n"},
    {"ERROR", Entry::Message, 3, kNothing},
    {"ERROR", Entry::Message, 4, kNothing},
    {"ERROR", Entry::Parameter, 0, kNothing},
    {"FATAL", Entry::Message, 1, "FATAL_LOG_LEVEL - message\r\n"},
    {"FATAL", Entry::Message, 2, kNothing},
    {"FATAL", Entry::ReturnValue, 0, kNothing},
    {"UNDEFINED", Entry::Message, 0, "UNDEFINED_LOG_LEVEL - message\r\n"},
    {"UNDEFINED", Entry::Message, 1, kNothing},
    {"UNDEFINED", Entry::Message, 2, kNothing},
    {"UNDEFINED", Entry::Frame, 0, kNothing},
    {"info", Entry::Message, 2, kNothing},
    {"info", Entry::Message, 0, "UNDEFINED_LOG_LEVEL - message\r\n"},
    {"info", Entry::Parameter, 0, kNothing},
    {"4", Entry::Message, 2, kNothing},
    {"4", Entry::SizeBuffer, 0, kNothing},
    {"", Entry::Message, 2, kNothing},
    {"TRACE ", Entry::Message, 2, "ERROR_LOG_LEVEL - message\r\n"},   // the reader drops the blank
    {"\"INFO\"", Entry::Message, 4, "INFO_LOG_LEVEL - message\r\n"},  // and the quotes
    {kNoIni, Entry::Message, 0, "UNDEFINED_LOG_LEVEL - message\r\n"},
    {kNoIni, Entry::Message, 2, kNothing},
    {kNoIni, Entry::Message, 4, kNothing},
    {kNoIni, Entry::Frame, 0, kNothing},
    {kNoIni, Entry::SizeBuffer, 0, kNothing},
    {kNoIni, Entry::ReturnValue, 0, kNothing},
    {kNoIni, Entry::Parameter, 0, kNothing},
};

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing row, for
// example "(no ini) / entry 1 / level 0". The null check is needed because streaming a null
// character pointer is undefined.
void PrintTo(const LevelCase& row, std::ostream* out) {
    *out << (row.configured != nullptr ? row.configured : "(no ini)") << " / entry "
         << static_cast<int>(row.entry) << " / level " << row.messageLevel;
}

void MakeEntry(C_Logger& logger, const LevelCase& row) {
    // Chosen so that the expected "0x0a,0xff" shows both the leading zero and the lower-case
    // digits.
    static const std::uint8_t frame[] = {0x0A, 0xFF};
    switch (row.entry) {
        case Entry::Message:
            logger.LogMessage("message", row.messageLevel);
            break;
        case Entry::Frame:
            logger.LogFrame(frame, 2);
            break;
        case Entry::SizeBuffer:
            logger.LogSizeBuffer(-1);
            break;
        case Entry::ReturnValue:
            logger.LogReturnValue(0xFF);
            break;
        case Entry::Parameter:
            logger.LogParameter("ECU", "EDC17");
            break;
    }
}

// Each row gets a fixture of its own, hence a fresh directory, so a log.txt found afterwards comes
// from that row's single entry.
class LevelRule : public testing::TestWithParam<LevelCase> {
  protected:
    test::FixedLocalTime time_;
    test::LogDirectory directory_;
};

TEST_P(LevelRule, WritesWhatTheConfiguredLevelAllows) {
    const LevelCase& row = GetParam();
    // Compares pointers, not texts: the row with "" is not null and does get an ini file, with an
    // empty level.
    if (row.configured != kNoIni) {
        directory_.WriteIni(row.configured, 5, 100);
    }
    // The ini file has to be written before this, as the logger reads it when made. The temporary
    // logger is gone again before the file is checked.
    MakeEntry(*directory_.MakeLogger(), row);
    if (row.written == kNothing) {
        // A dropped entry must not even create an empty file.
        EXPECT_FALSE(directory_.Exists("log.txt"));
    } else {
        EXPECT_EQ(directory_.Read("log.txt"), test::kFixedStamp + std::string(row.written));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LevelRule, testing::ValuesIn(kLevelCases));

}  // namespace
}  // namespace qrv
