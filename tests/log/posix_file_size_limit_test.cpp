// The log's files under a file size limit (RLIMIT_FSIZE) of this very process: an append that would
// cross it is not attempted, and a write beyond it under the guard (as when another program grew
// the file in between) fails without the signal that would end the process. The limit is the
// test's own soft limit, set for each case once its files are made, and given back after it.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "log_test_support.h"
#include "platform/platform.h"
#include "platform/posix_file_size_limit.h"

namespace qrv {
namespace {

constexpr rlim_t kLimit = 4096;

class FileSizeLimit : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous_), 0);
        if (previous_.rlim_max != RLIM_INFINITY && previous_.rlim_max < kLimit) {
            GTEST_SKIP() << "the hard limit is below the test's";
        }
    }
    void TearDown() override {
        if (limited_) {
            setrlimit(RLIMIT_FSIZE, &previous_);
        }
    }
    // From now on until the case ends, the process's files may not grow beyond kLimit.
    void Limit() {
        struct rlimit limit = previous_;
        limit.rlim_cur = kLimit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        limited_ = true;
    }

    test::LogDirectory directory_;
    struct rlimit previous_ {};
    bool limited_ = false;
};

TEST_F(FileSizeLimit, AnAppendThatWouldCrossItIsDroppedWhole) {
    const std::string before(4000, 'x');
    directory_.Write("log.txt", before);
    Limit();
    EXPECT_TRUE(platform::FitsFileSizeLimit(kLimit));
    EXPECT_FALSE(platform::FitsFileSizeLimit(kLimit + 1));
    EXPECT_TRUE(platform::AppendToFile(directory_.PathOf("log.txt"), std::string(96, 'y')));
    EXPECT_FALSE(platform::AppendToFile(directory_.PathOf("log.txt"), "z"));
    EXPECT_EQ(directory_.Read("log.txt"), before + std::string(96, 'y'));
}

TEST_F(FileSizeLimit, ACopyBeyondItIsNotMade) {
    directory_.Write("log2.txt", std::string(kLimit + 1, 'x'));
    Limit();
    EXPECT_EQ(platform::CopyToTemporary(directory_.PathOf("log2.txt"), directory_.PathOf("log3.tmp")),
              platform::TemporaryOutcome::Failed);
    EXPECT_FALSE(directory_.Exists("log3.tmp"));
}

// The guard alone, with a write straight past the limit: it fails, and no signal ends the test.
TEST_F(FileSizeLimit, AWriteBeyondItUnderTheGuardFailsWithoutTheSignal) {
    directory_.Write("log.txt", std::string(kLimit, 'x'));
    Limit();
    const int fd = open(directory_.PathOf("log.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ssize_t written = 0;
    {
        const platform::FileSizeSignalGuard guard;
        written = write(fd, "y", 1);
    }
    close(fd);
    EXPECT_EQ(written, -1);
    EXPECT_EQ(directory_.Read("log.txt"), std::string(kLimit, 'x'));
}

}  // namespace
}  // namespace qrv
