// A host that closes descriptors it did not open, as a daemon closes every descriptor from 3 up,
// and then opens a file of its own that gets the number of the library's lock file: the library
// neither locks nor closes the host's file, not in its calls and not when it is unloaded, and its
// calls go on logging every entry.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "export_round.h"
#include "library_copy.h"
#include "log_lines.h"
#include "posix_forked_child.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

namespace fs = std::filesystem;

constexpr std::chrono::seconds kHangBound{120};
constexpr char kHostText[] = "the host's own line\n";

enum ChildFailure {
    kLockFileNotOpen = 10,
    kHostFileNotOnTheNumber,
    kCallFailed,
    kHostWriteFailed,
};

// The numbers of the process's open descriptors, from 3 up.
std::vector<int> DescriptorsFromThree() {
    std::vector<int> numbers;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd", error)) {
        const int number = std::stoi(entry.path().filename().string());
        if (number >= 3) {
            numbers.push_back(number);
        }
    }
    return numbers;
}

// The number of the descriptor whose file name holds part, or -1.
int DescriptorNamed(const std::string& part) {
    for (const int number : DescriptorsFromThree()) {
        std::error_code error;
        const std::string target =
            fs::read_symlink("/proc/self/fd/" + std::to_string(number), error).string();
        if (target.find(part) != std::string::npos) {
            return number;
        }
    }
    return -1;
}

int HostThatClosesEveryDescriptor(const std::string& libraryPath, const fs::path& hostFile) {
    LoadedLibrary loaded(libraryPath);
    if (!loaded.Complete() || !CallEveryExport(loaded.exports()).empty()) {
        return kCallFailed;
    }
    const int lockNumber = DescriptorNamed("ConcurrentAccessMutex");
    if (lockNumber < 0) {
        return kLockFileNotOpen;
    }
    for (const int number : DescriptorsFromThree()) {
        close(number);
    }
    const int host = open(hostFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (host != lockNumber && dup2(host, lockNumber) != lockNumber) {
        return kHostFileNotOnTheNumber;
    }
    if (host != lockNumber) {
        close(host);
    }
    for (int round = 0; round < 3; ++round) {
        if (!CallEveryExport(loaded.exports()).empty()) {
            return kCallFailed;
        }
    }
    loaded.Unload();
    const auto length = static_cast<ssize_t>(sizeof kHostText - 1);
    return write(lockNumber, kHostText, sizeof kHostText - 1) == length ? 0 : kHostWriteFailed;
}

TEST(HostDescriptors, AHostThatClosedTheLibrarysDescriptorKeepsTheFileItOpensOnTheNumber) {
    const TempDirectory directory;
    const std::string library = InstallLibraryCopy(directory.Path(), IniText("TRACE", 99, 10));
    const fs::path hostFile = directory / "host.txt";
    const std::optional<int> status =
        RunInForkedChild([&] { return HostThatClosesEveryDescriptor(library, hostFile); }, kHangBound);
    ASSERT_TRUE(status.has_value()) << "the host hung";
    EXPECT_EQ(*status, 0) << "10: no lock file open, 11: no host file on its number, 12: a call failed, "
                             "13: the host's write failed";
    EXPECT_EQ(ReadWholeFile(hostFile), kHostText);
    std::size_t lines = 0;
    for (const fs::path& file : LogFiles(directory.Path())) {
        const LogEntries entries = SplitEntries(ReadWholeFile(file));
        EXPECT_EQ(entries.malformed, 0u) << file;
        lines += entries.lines.size();
    }
    EXPECT_EQ(lines, static_cast<std::size_t>(4 * kEntriesOfOneRound));
}

}  // namespace
}  // namespace qrv::test
