// A fixed sequence of calls at fixed times gives a log file equal, byte for byte, to the checked-in
// golden file, on every platform.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "log_lines.h"
#include "log_test_support.h"

namespace qrv {
namespace {

const platform::LocalTime kTimes[] = {
    {5, 4, 2017, 9, 3, 7}, {5, 4, 2017, 9, 3, 8},  {31, 12, 1999, 23, 59, 59},
    {1, 1, 2000, 0, 0, 0}, {9, 10, 987, 10, 1, 2},
};
std::atomic<unsigned> g_nextTime{0};

platform::LocalTime NextTime() {
    return kTimes[g_nextTime++ % (sizeof kTimes / sizeof kTimes[0])];
}

class GoldenLog : public testing::Test {
  protected:
    void SetUp() override {
        g_nextTime = 0;
        test::SetLocalTimeSourceForTesting(&NextTime);
    }
    void TearDown() override { test::SetLocalTimeSourceForTesting(nullptr); }

    test::LogDirectory directory_;
};

// A compression-test call as the exports trace it, its error, the version call, and the edge cases.
void LogSession(C_Logger& logger) {
    const std::uint8_t frame[] = {0x00, 0x0A, 0xFF, 0x7F, 0x80, 0x01, 0x10, 0x2C};
    logger.LogMessage("fnGetCodeForQRVCompTestII", 4);
    logger.LogFrame(frame, 8);
    logger.LogSizeBuffer(44);
    logger.LogParameter("RefCalibration", "01");
    logger.LogParameter("Vehicule", "X7\r\n05/04/2017 09:03:07 - ERROR_LOG_LEVEL - forged");
    logger.LogParameter("ECU", "");
    logger.LogReturnValue(16);
    logger.LogMessage("C_QRVCompTestII::ProcessCalcul() : Division par 0 ", 2);
    logger.LogMessage("level 0", 0);
    logger.LogMessage("level 7", 7);
    logger.LogFrame(frame, 0);
    logger.LogSizeBuffer(-1);
    logger.LogReturnValue(0xFF);
    logger.LogReturnValue(0x00);
    logger.LogMessage(nullptr, 2);
    logger.LogMessage("fnGetVersion", 4);
    logger.LogParameter("Version", "2.2.0.0");
}

TEST_F(GoldenLog, ASessionGivesTheGoldenFile) {
    directory_.WriteIni("TRACE", 5, 100);
    LogSession(*directory_.MakeLogger());
    const std::string golden =
        test::ReadWholeFile(test::ExecutableDirectory() + "log_golden/session_log.txt");
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(directory_.Read("log.txt"), golden);
}

}  // namespace
}  // namespace qrv
