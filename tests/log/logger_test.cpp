// The logger against a real directory: what reaches the file, what is dropped, and that the
// rotation check runs at every call.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "library_copy.h"
#include "log/c_lock.h"
#include "log_lines.h"
#include "log_test_support.h"

namespace qrv {
namespace {

class Logger : public testing::Test {
  protected:
    test::FixedLocalTime time_;
    test::LogDirectory directory_;
};

// One logger call with a null argument; the name only labels a failure.
struct NullCall {
    const char* name;
    std::function<void(C_Logger&)> call;
};

// Level 2 and the TRACE setting would let these entries through, so the null alone is what drops
// them. The null frame comes with a length of 4, which must not lead to a read.
const std::vector<NullCall> kNullCalls = {
    {"LogMessage(null)", [](C_Logger& logger) { logger.LogMessage(nullptr, 2); }},
    {"LogFrame(null)", [](C_Logger& logger) { logger.LogFrame(nullptr, 4); }},
    {"LogParameter(null, value)", [](C_Logger& logger) { logger.LogParameter(nullptr, "01"); }},
    {"LogParameter(name, null)", [](C_Logger& logger) { logger.LogParameter("RefCalibration", nullptr); }},
};

TEST_F(Logger, NullTextsGiveNoEntryButStillRunTheRotationCheck) {
    // A size of 1 puts the limit at 1 * 1000 + 1000 = 2000 bytes, exactly the length of the text
    // below, and two files leave room for one copy, log2.txt.
    directory_.WriteIni("TRACE", 2, 1);
    const std::string full(2000, 'x');
    for (const NullCall& nullCall : kNullCalls) {
        // Written anew in each round, because the rotation of the round before has taken log.txt
        // away.
        directory_.Write("log.txt", full);
        nullCall.call(*directory_.MakeLogger());
        EXPECT_FALSE(directory_.Exists("log.txt")) << nullCall.name;
        EXPECT_EQ(directory_.Read("log2.txt"), full) << nullCall.name;
    }
}

TEST_F(Logger, WithoutIniFileNothingIsWrittenButAFullLogIsDeleted) {
    // Without an ini file the size limit is 1000 bytes: 999 stay untouched, while the 1000 bytes
    // written further down are deleted.
    directory_.Write("log.txt", std::string(999, 'x'));
    auto logger = directory_.MakeLogger();
    logger->LogMessage("fnGetVersion", 4);
    logger->LogMessage("error", 2);
    logger->LogSizeBuffer(44);
    EXPECT_EQ(directory_.Read("log.txt"), std::string(999, 'x'));

    directory_.Write("log.txt", std::string(1000, 'x'));
    logger->LogSizeBuffer(44);
    EXPECT_FALSE(directory_.Exists("log.txt"));
    // The full log was deleted, not moved: the default number of files leaves no room for a copy.
    EXPECT_FALSE(directory_.Exists("log2.txt"));
}

TEST_F(Logger, ReadsTheIniFileOnlyWhenMade) {
    directory_.WriteIni("TRACE", 5, 100);
    auto logger = directory_.MakeLogger();
    // If the logger looked at the file again, this level would drop the entry below.
    directory_.WriteIni("UNDEFINED", 5, 100);
    logger->LogReturnValue(0x10);
    EXPECT_EQ(directory_.Read("log.txt"),
              std::string(test::kFixedStamp) + "INFO_LOG_LEVEL - ReturnValue : 0x10\r\n");
}

TEST_F(Logger, AppendsOneLinePerEntryToWhatIsThere) {
    directory_.WriteIni("INFO", 5, 100);
    directory_.Write("log.txt", "earlier\r\n");
    auto logger = directory_.MakeLogger();
    logger->LogParameter("RefCalibration", "01");
    // The line break inside the value must come out as the visible text \x0d\x0a, or one entry
    // would spread over two lines.
    logger->LogParameter("Vehicule", "a\r\nb");
    EXPECT_EQ(directory_.Read("log.txt"), std::string("earlier\r\n") + test::kFixedStamp +
                                              "INFO_LOG_LEVEL - RefCalibration : 01\r\n" + test::kFixedStamp +
                                              "INFO_LOG_LEVEL - Vehicule : a\\x0d\\x0ab\r\n");
}

// Every kind of entry, so that a failure of any of them shows.
void LogOneOfEach(C_Logger& logger) {
    // The calls below are all valid and at INFO or more severe, so under TRACE it is not the level
    // that holds any of them back.
    const std::uint8_t frame[] = {1, 2};
    logger.LogMessage("fnGetCodeForQRVRunUpTest", 4);
    logger.LogMessage("QRVRunUpTest::Error Size Vector", 2);
    logger.LogFrame(frame, 2);
    logger.LogSizeBuffer(2);
    logger.LogParameter("ECU", "EDC17");
    logger.LogReturnValue(0xFF);
}

TEST_F(Logger, ALogFileThatCannotBeOpenedDropsTheEntries) {
    directory_.WriteIni("TRACE", 5, 100);
    // A directory of that name makes opening the log for writing fail, even for a privileged user,
    // whom file permissions would not stop.
    std::filesystem::create_directory(directory_.Path() / "log.txt");
    LogOneOfEach(*directory_.MakeLogger());
    EXPECT_TRUE(std::filesystem::is_directory(directory_.Path() / "log.txt"));
    EXPECT_FALSE(directory_.Exists("log2.txt"));
}

TEST_F(Logger, ADirectoryThatDoesNotExistDropsTheEntries) {
    // Ends with the separator, like the text LogDirectory hands to its loggers.
    const std::string missing = directory_.WithSeparator() + "missing" +
                                static_cast<char>(std::filesystem::path::preferred_separator);
    C_Logger logger(missing);
    LogOneOfEach(logger);
    // Logging must not create the directory on its own.
    EXPECT_FALSE(std::filesystem::exists(directory_.Path() / "missing"));
}

TEST_F(Logger, AnEmptyDirectoryMeansTheCurrentDirectory) {
    // The current directory belongs to the whole process, so it is put back before the check;
    // later tests and the removal of the scratch directory then do not meet a changed one.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(directory_.Path());
    C_Logger("").LogMessage("fnGetVersion", 0);  // level 0 entries need no ini file
    std::filesystem::current_path(previous);
    EXPECT_EQ(directory_.Read("log.txt"),
              std::string(test::kFixedStamp) + "UNDEFINED_LOG_LEVEL - fnGetVersion\r\n");
}

// A directory path of about 300 characters: nothing overflows or crashes. Where the platform reads
// the ini file at such a path, logging and rotation work as anywhere; where it does not (the Windows
// ini functions), the defaults apply: no entry, and the full log file is deleted without a copy.
TEST_F(Logger, LongPathsWorkWhereThePlatformAcceptsThem) {
    std::filesystem::path deep = directory_.Path();
    // Each pass adds 41 characters, the separator included, so the path ends up between 300 and
    // 340 long while each added name stays short enough for common file systems.
    while (deep.string().size() < 300) {
        deep /= std::string(40, 'd');
    }
    std::filesystem::create_directories(deep);
    const std::string full(2000, 'x');
    std::ofstream(deep / "QRV_vc80.ini", std::ios::binary) << test::IniText("INFO", 3, 1);
    std::ofstream(deep / "log.txt", std::ios::binary) << full;
    // Appending an empty name gives the path its trailing separator, so that file names can be
    // added as plain text.
    const std::string directory = (deep / "").string();
    // Asks the platform whether it can read this very file, so the expectation follows what it can
    // do, not which system it is.
    const bool iniRead = platform::ReadIniString("LOGGER_PARAMETERS", "log_level", "",
                                                 (directory + "QRV_vc80.ini").c_str()) == "INFO";

    C_Logger(directory).LogSizeBuffer(44);
    if (iniRead) {
        // Only the new entry is in log.txt: the rotation ran first and moved the 2000 old bytes to
        // log2.txt.
        EXPECT_EQ(test::ReadWholeFile(deep / "log.txt"),
                  std::string(test::kFixedStamp) + "INFO_LOG_LEVEL - SizeBuffer : 44\r\n");
        EXPECT_EQ(test::ReadWholeFile(deep / "log2.txt"), full);
    } else {
        EXPECT_FALSE(std::filesystem::exists(deep / "log.txt"));
        EXPECT_FALSE(std::filesystem::exists(deep / "log2.txt"));
    }
}

TEST(LoggerInstance, IsMadeOnceAndDeletedWithItsLock) {
    // The instance is shared by the whole process, so one left by an earlier test has to go first.
    C_Logger::DeleteInstance();
    EXPECT_EQ(C_Logger::PeekInstance(), nullptr);
    C_Logger* logger = C_Logger::GetInstance();
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(C_Logger::GetInstance(), logger);
    EXPECT_EQ(C_Logger::PeekInstance(), logger);
    // Making the logger has made the lock as well; deleting the logger below must take both away.
    EXPECT_NE(C_Lock::PeekInstance(), nullptr);
    C_Logger::DeleteInstance();
    EXPECT_EQ(C_Logger::PeekInstance(), nullptr);
    EXPECT_EQ(C_Lock::PeekInstance(), nullptr);
}

TEST(LockInstance, OpensTheNamedMutex) {
    C_Lock* lock = C_Lock::GetInstance();
    ASSERT_NE(lock, nullptr);
    EXPECT_NE(lock->GetHandle(), nullptr);
    EXPECT_EQ(C_Lock::GetInstance(), lock);
    // Also leaves no lock instance behind for the tests that follow.
    C_Lock::DeleteInstance();
    EXPECT_EQ(C_Lock::PeekInstance(), nullptr);
}

}  // namespace
}  // namespace qrv
