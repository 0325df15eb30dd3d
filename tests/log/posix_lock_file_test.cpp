// The lock file behind the POSIX named mutex: used only when it is a regular file of ours, never
// through a symbolic link, and only for names that are plain file names; it lies in /tmp, and in
// the user's private runtime directory only when the one of /tmp cannot be had. A wait takes the
// file that the name refers to at that moment, also after the file was removed or replaced; and
// the mutex locks and closes its descriptor only while that is still its own file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "environment.h"
#include "log_lines.h"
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

// Where the lock file goes for each kind of $XDG_RUNTIME_DIR, with the file of /tmp free or
// planted by someone else: /tmp comes first, as every process of the user finds it there whatever
// its environment; the runtime directory only holds the file when the one of /tmp cannot be had,
// and only when no one else may enter it, as another user could plant a lock file in anything
// else. Without either, there is no mutex of the name (the caller then serializes its own threads).
struct RuntimeDirectoryCase {
    const char* label;
    fs::perms permissions;
    bool ownedByAnotherUser;
    bool throughSymbolicLink;
    bool usable;
};

class RuntimeDirectory : public LockFile,
                         public testing::WithParamInterface<std::tuple<RuntimeDirectoryCase, bool>> {};

TEST_P(RuntimeDirectory, HoldsTheLockFileOnlyWhenTheSharedOneIsPlantedAndItIsPrivate) {
    const auto& [which, sharedPlanted] = GetParam();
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
    if (sharedPlanted) {
        fs::create_directory(path_);
    }

    platform::MutexHandle mutex = platform::CreateNamedMutex(kName);
    const fs::path inRuntime = runtime / path_.filename();
    EXPECT_EQ(fs::is_regular_file(inRuntime), sharedPlanted && which.usable);
    EXPECT_EQ(fs::is_regular_file(path_), !sharedPlanted) << "the shared directory comes first";
    EXPECT_EQ(mutex != nullptr, !sharedPlanted || which.usable);
    platform::CloseNamedMutex(mutex);
}

const RuntimeDirectoryCase kRuntimeDirectoryCases[] = {
    {"Private", fs::perms::owner_all, false, false, true},
    {"ReadableByOthers",
     fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
         fs::perms::others_exec,
     false, false, false},
    {"WritableByAll", fs::perms::all, false, false, false},
    {"OfAnotherUser", fs::perms::owner_all, true, false, false},
    {"ASymbolicLink", fs::perms::owner_all, false, true, false},
};

INSTANTIATE_TEST_SUITE_P(Kinds, RuntimeDirectory,
                         testing::Combine(testing::ValuesIn(kRuntimeDirectoryCases), testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).label) +
                                    (std::get<1>(info.param) ? "SharedPlanted" : "SharedFree");
                         });

TEST_F(LockFile, ARelativeRuntimeDirectoryIsNotUsed) {
    test::SetEnvironmentValue("XDG_RUNTIME_DIR", "runtime");
    platform::MutexHandle mutex = platform::CreateNamedMutex(kName);
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(fs::exists(path_));
    platform::CloseNamedMutex(mutex);
}

// Whether another open file of path cannot take the lock now: someone holds the file's lock.
bool LockedByAnother(const fs::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return locked;
}

// The process's descriptor of path, or -1.
int DescriptorOf(const fs::path& path) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", error)) {
        std::error_code unreadable;
        if (fs::read_symlink(entry.path(), unreadable) == path) {
            return std::stoi(entry.path().filename().string());
        }
    }
    return -1;
}

// What is done to the lock file's name while a handle holds it open, between two of its waits.
struct NameChangeCase {
    const char* label;
    void (*change)(const fs::path& path);
};

void RemoveIt(const fs::path& path) {
    fs::remove(path);
}

void ReplaceItWithAFileOfOurs(const fs::path& path) {
    const fs::path replacement = path.string() + ".new";
    std::ofstream(replacement.string()).put('x');
    fs::rename(replacement, path);
}

class NameChange : public LockFile, public testing::WithParamInterface<NameChangeCase> {};

// As a process started afterwards takes the file that the name then refers to, so does the
// handle's next wait: the two never hold different files.
TEST_P(NameChange, TheNextWaitTakesTheFileThatTheNameRefersToNow) {
    platform::MutexHandle mutex = platform::CreateNamedMutex(kName);
    ASSERT_NE(mutex, nullptr);
    platform::WaitNamedMutex(mutex);
    platform::ReleaseNamedMutex(mutex);
    GetParam().change(path_);

    platform::WaitNamedMutex(mutex);
    EXPECT_TRUE(fs::is_regular_file(path_));
    EXPECT_TRUE(LockedByAnother(path_)) << "the wait holds a file that the name no longer refers to";
    platform::ReleaseNamedMutex(mutex);
    EXPECT_FALSE(LockedByAnother(path_));
    platform::CloseNamedMutex(mutex);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NameChange,
                         testing::Values(NameChangeCase{"Removed", &RemoveIt},
                                         NameChangeCase{"Replaced", &ReplaceItWithAFileOfOurs}),
                         [](const auto& info) { return std::string(info.param.label); });

// What cleans /tmp by age (files whose times stay old, as a lock file's would: it is never written)
// finds the file of a mutex in use recent.
TEST_F(LockFile, AWaitMakesTheFilesTimesRecent) {
    platform::MutexHandle mutex = platform::CreateNamedMutex(kName);
    ASSERT_NE(mutex, nullptr);
    const auto monthAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
    fs::last_write_time(path_, monthAgo);
    platform::WaitNamedMutex(mutex);
    platform::ReleaseNamedMutex(mutex);
    EXPECT_GT(fs::last_write_time(path_), monthAgo + std::chrono::hours(24 * 29));
    platform::CloseNamedMutex(mutex);
}

TEST_F(LockFile, AFilePlantedAfterTheRemovalSendsTheNextWaitToThePrivateRuntimeDirectory) {
    const test::TempDirectory scratch;
    const fs::path runtime = scratch / "runtime";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    test::SetEnvironmentValue("XDG_RUNTIME_DIR", runtime.string());
    platform::MutexHandle mutex = platform::CreateNamedMutex(kName);
    ASSERT_NE(mutex, nullptr);
    fs::remove(path_);
    fs::create_directory(path_);

    platform::WaitNamedMutex(mutex);
    EXPECT_TRUE(LockedByAnother(runtime / path_.filename()));
    platform::ReleaseNamedMutex(mutex);
    platform::CloseNamedMutex(mutex);
    EXPECT_TRUE(fs::is_directory(path_)) << "what was planted is left as it is";
}

// A host that closes descriptors it did not open (a daemon closes every one from 3 up) and opens a
// file of its own on the number: the mutex neither locks nor closes the host's file, and takes a
// descriptor of its own lock file anew.
TEST_F(LockFile, ADescriptorThatTheHostTookOverIsNeitherLockedNorClosed) {
    platform::MutexHandle mutex = platform::CreateNamedMutex(kName);
    ASSERT_NE(mutex, nullptr);
    const int number = DescriptorOf(path_);
    ASSERT_GE(number, 0);
    const test::TempDirectory scratch;
    const fs::path hostFile = scratch / "host.txt";
    ASSERT_EQ(close(number), 0);
    const int host = open(hostFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(host, 0);
    ASSERT_TRUE(host == number || dup2(host, number) == number);
    if (host != number) {
        close(host);
    }

    platform::WaitNamedMutex(mutex);
    EXPECT_FALSE(LockedByAnother(hostFile)) << "the host's file was locked";
    EXPECT_TRUE(LockedByAnother(path_)) << "the wait holds no lock file of its own";
    platform::ReleaseNamedMutex(mutex);
    platform::CloseNamedMutex(mutex);

    EXPECT_EQ(write(number, "host", 4), 4) << "the host's descriptor was closed";
    close(number);
    EXPECT_EQ(test::ReadWholeFile(hostFile), "host");
}

TEST(LockFileName, OnlyPlainNamesAreAccepted) {
    for (const wchar_t* name : {L"", L"a/b", L"../x", L".hidden", L"caf\u00e9", L"a b"}) {
        EXPECT_EQ(platform::CreateNamedMutex(name), nullptr);
    }
    EXPECT_EQ(platform::CreateNamedMutex(nullptr), nullptr);
}

}  // namespace
}  // namespace qrv
