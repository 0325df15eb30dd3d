// The lock file behind the POSIX named mutex: used only when it is a regular file of ours, never
// through a symbolic link, and only for names that are plain file names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/platform.h"
#include "test_paths.h"

namespace qrv {
namespace {

namespace fs = std::filesystem;

fs::path LockFileOf(const std::string& name) {
    return "/tmp/" + name + "-" + std::to_string(geteuid()) + ".lock";
}

// A mutex name of each test's own, so that tests run in parallel never share a lock file.
std::string OwnMutexName() {
    return std::string("QrvLockFileTest-") + testing::UnitTest::GetInstance()->current_test_info()->name() +
           "-" + std::to_string(getpid());
}

class LockFile : public testing::Test {
  protected:
    void SetUp() override { fs::remove_all(path_); }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

    const std::string name_ = OwnMutexName();
    const std::wstring wideName_ = std::wstring(name_.begin(), name_.end());
    const wchar_t* const kName = wideName_.c_str();
    const fs::path path_ = LockFileOf(name_);
};

TEST_F(LockFile, IsMadeForTheUserAndOnlyReadable) {
    platform::MutexHandle mutex = platform::CreateNamedMutex(kName);
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(fs::is_regular_file(path_));
    EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    platform::CloseNamedMutex(mutex);
}

TEST_F(LockFile, ASymbolicLinkInItsPlaceIsNotFollowed) {
    const test::TempDirectory directory;
    const fs::path target = directory / "target";
    fs::create_symlink(target, path_);
    EXPECT_EQ(platform::CreateNamedMutex(kName), nullptr);
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(LockFile, ADirectoryInItsPlaceIsRefused) {
    fs::create_directory(path_);
    EXPECT_EQ(platform::CreateNamedMutex(kName), nullptr);
}

TEST_F(LockFile, AFileOfAnotherUserIsRefused) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only a privileged user can give a file to another user";
    }
    std::ofstream(path_.string()).put('x');
    ASSERT_EQ(chown(path_.c_str(), 65534, 65534), 0);
    EXPECT_EQ(platform::CreateNamedMutex(kName), nullptr);
}

TEST(LockFileName, OnlyPlainNamesAreAccepted) {
    for (const wchar_t* name : {L"", L"a/b", L"../x", L".hidden", L"caf\u00e9", L"a b"}) {
        EXPECT_EQ(platform::CreateNamedMutex(name), nullptr);
    }
    EXPECT_EQ(platform::CreateNamedMutex(nullptr), nullptr);
}

}  // namespace
}  // namespace qrv
