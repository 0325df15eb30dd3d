// The two file operations of every log entry, on both sides of the seam: measuring the log file
// and appending a line to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "log_test_support.h"
#include "platform/platform.h"

namespace qrv {
namespace {

class FileAccess : public testing::Test {
  protected:
    test::LogDirectory directory_;
};

TEST_F(FileAccess, MeasuresARegularFileAndNothingElse) {
    directory_.Write("log.txt", std::string(1999, 'x'));
    directory_.Write("empty.txt", "");
    std::filesystem::create_directory(directory_.Path() / "folder");
    EXPECT_EQ(platform::MeasureRegularFile(directory_.PathOf("log.txt")), 1999);
    EXPECT_EQ(platform::MeasureRegularFile(directory_.PathOf("empty.txt")), 0);
    EXPECT_EQ(platform::MeasureRegularFile(directory_.PathOf("absent.txt")), 0);
    EXPECT_EQ(platform::MeasureRegularFile(directory_.PathOf("folder")), 0);
    EXPECT_EQ(platform::MeasureRegularFile(""), 0);
}

TEST_F(FileAccess, AppendsBytesAsTheyAreAndCreatesTheFile) {
    const std::string first = "first\r\n";
    const std::string second("second\0\n\r\n", 10);
    EXPECT_TRUE(platform::AppendToFile(directory_.PathOf("log.txt"), first));
    EXPECT_TRUE(platform::AppendToFile(directory_.PathOf("log.txt"), second));
    EXPECT_EQ(directory_.Read("log.txt"), first + second);
    EXPECT_EQ(platform::MeasureRegularFile(directory_.PathOf("log.txt")),
              static_cast<std::int64_t>(first.size() + second.size()));
}

TEST_F(FileAccess, AppendFailsWhereNoFileCanBeOpened) {
    std::filesystem::create_directory(directory_.Path() / "folder");
    EXPECT_FALSE(platform::AppendToFile(directory_.PathOf("missing/log.txt"), "x\r\n"));
    EXPECT_FALSE(platform::AppendToFile(directory_.PathOf("folder"), "x\r\n"));
    EXPECT_FALSE(directory_.Exists("missing"));
}

}  // namespace
}  // namespace qrv
