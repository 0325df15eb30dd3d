// The lock file behind the POSIX named mutex: used only when it is a regular file of ours, never
// through a symbolic link, and only for names that are plain file names; it lies in the user's
// private runtime directory when there is one, else in /tmp.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "environment.h"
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
    std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');  // parameterized tests: "Name/Case"
    return "QrvLockFileTest-" + test + "-" + std::to_string(getpid());
}

class LockFile : public testing::Test {
  protected:
    // Without a runtime directory the lock files lie in /tmp.
    void SetUp() override {
        test::SetEnvironmentValue("XDG_RUNTIME_DIR", "");
        fs::remove_all(path_);
    }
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

TEST_F(LockFile, AFifoInItsPlaceIsRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    EXPECT_EQ(platform::CreateNamedMutex(kName), nullptr);
    EXPECT_EQ(fs::status(path_).type(), fs::file_type::fifo);
}

// Where the lock file goes for each kind of $XDG_RUNTIME_DIR: only a directory of the user's that
// no one else may enter is used, as another user could plant a lock file in anything else.
struct RuntimeDirectoryCase {
    const char* label;
    fs::perms permissions;
    bool ownedByAnotherUser;
    bool throughSymbolicLink;
    bool used;
};

class RuntimeDirectory : public LockFile, public testing::WithParamInterface<RuntimeDirectoryCase> {};

TEST_P(RuntimeDirectory, HoldsTheLockFileOnlyWhenPrivate) {
    const RuntimeDirectoryCase& which = GetParam();
    if (which.ownedByAnotherUser && geteuid() != 0) {
        GTEST_SKIP() << "only a privileged user can give a directory to another user";
    }
    const test::TempDirectory scratch;
    const fs::path runtime = scratch / "runtime";
    fs::create_directory(runtime);
    fs::permissions(runtime, which.permissions, fs::perm_options::replace);
    if (which.ownedByAnotherUser) {
        ASSERT_EQ(chown(runtime.c_str(), 65534, 65534), 0);
    }
    fs::path named = runtime;
    if (which.throughSymbolicLink) {
        named = scratch / "link";
        fs::create_directory_symlink(runtime, named);
    }
    test::SetEnvironmentValue("XDG_RUNTIME_DIR", named.string());

    platform::MutexHandle mutex = platform::CreateNamedMutex(kName);
    ASSERT_NE(mutex, nullptr);
    const fs::path inRuntime = runtime / path_.filename();
    EXPECT_EQ(fs::exists(inRuntime), which.used);
    EXPECT_EQ(fs::exists(path_), !which.used) << "the shared directory is the fallback";
    platform::CloseNamedMutex(mutex);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RuntimeDirectory,
    testing::Values(RuntimeDirectoryCase{"Private", fs::perms::owner_all, false, false, true},
                    RuntimeDirectoryCase{"ReadableByOthers",
                                         fs::perms::owner_all | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read |
                                             fs::perms::others_exec,
                                         false, false, false},
                    RuntimeDirectoryCase{"WritableByAll", fs::perms::all, false, false, false},
                    RuntimeDirectoryCase{"OfAnotherUser", fs::perms::owner_all, true, false, false},
                    RuntimeDirectoryCase{"ASymbolicLink", fs::perms::owner_all, false, true, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(LockFile, ARelativeRuntimeDirectoryIsNotUsed) {
    test::SetEnvironmentValue("XDG_RUNTIME_DIR", "runtime");
    platform::MutexHandle mutex = platform::CreateNamedMutex(kName);
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(fs::exists(path_));
    platform::CloseNamedMutex(mutex);
}

TEST(LockFileName, OnlyPlainNamesAreAccepted) {
    for (const wchar_t* name : {L"", L"a/b", L"../x", L".hidden", L"caf\u00e9", L"a b"}) {
        EXPECT_EQ(platform::CreateNamedMutex(name), nullptr);
    }
    EXPECT_EQ(platform::CreateNamedMutex(nullptr), nullptr);
}

}  // namespace
}  // namespace qrv
