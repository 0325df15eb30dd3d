// Every process of one user that writes the library's directory is excluded from the others by the
// log's mutex, whatever its environment and whatever cleans /tmp. Two writer processes of one
// directory call at once with rotation, and every call's entries are kept exactly once: one
// writer with a runtime directory of its own ($XDG_RUNTIME_DIR, as a desktop session has) and one
// without (as cron, sudo or a service has); and a writer whose lock file is removed while it runs
// (as a cleaner of /tmp removes old files), with a second writer started afterwards. And as every
// writer of the directory is serialized, on a nearly full disk the undoing of one writer's cut
// write never cuts the other's line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "child_process.h"
#include "environment.h"
#include "fault_checks.h"
#include "library_copy.h"
#include "log_lines.h"
#include "private_tmp.h"
#include "small_file_system.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

namespace fs = std::filesystem;

constexpr int kCallsPerWriter = 1500;
// Enough copies of files of 21,000 bytes and more that rotation drops nothing of the two writers
// (some 1.4 MB).
const std::string kKeepingRotation = IniText("TRACE", 99, 20);
// Far longer than the writers need: only a hang reaches it.
constexpr std::chrono::seconds kWriterBound{300};
constexpr std::string_view kTagField = "ECU : ";

fs::path SharedLockFile() {
    return "/tmp/ConcurrentAccessMutex-" + std::to_string(geteuid()) + ".lock";
}

bool WaitForFile(const fs::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + kWriterBound;
    std::error_code error;
    while (!fs::exists(file, error)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class LockPeers : public ::testing::Test {
  protected:
    // Each test has a /tmp of its own where it can: removing the lock file of the real /tmp would
    // disturb every other process of the user that uses the library (other test runs on this
    // machine among them). Its directories lie there.
    void SetUp() override {
        tmp_ = std::make_unique<PrivateTmp>();
        scratch_ = std::make_unique<TempDirectory>();
        directory_ = *scratch_ / "plugins";
        fs::create_directory(directory_);
    }

    // A writer process of the library's directory with the environment it is given: runtime is
    // the $XDG_RUNTIME_DIR it sees (none when empty). It makes calls calls tagged with tag,
    // pausing before call pauseAt until the go file exists.
    std::unique_ptr<ChildProcess> StartWriter(const std::string& libraryPath, const std::string& tag,
                                              int pauseAt, const fs::path& runtime,
                                              int calls = kCallsPerWriter) const {
        SetEnvironmentValue("XDG_RUNTIME_DIR", runtime.string());
        auto writer = std::make_unique<ChildProcess>(
            SiblingProgram("qrv_fault_helper"),
            std::vector<std::string>{"tagged-calls", libraryPath, tag, std::to_string(calls),
                                     std::to_string(pauseAt), GoFile().string()});
        SetEnvironmentValue("XDG_RUNTIME_DIR", "");
        EXPECT_TRUE(writer->Started());
        return writer;
    }

    fs::path GoFile() const { return *scratch_ / "go"; }

    // A private runtime directory, as a desktop session gives its processes.
    fs::path MakeRuntimeDirectory() const {
        const fs::path runtime = *scratch_ / "runtime";
        fs::create_directory(runtime);
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        return runtime;
    }

    static void ExpectEndedWell(ChildProcess& writer, const std::string& tag) {
        const std::optional<int> status = writer.WaitAtMost(kWriterBound);
        ASSERT_TRUE(status.has_value()) << "writer " << tag << " hung";
        EXPECT_EQ(*status, 0) << "a call of writer " << tag << " gave a wrong result";
    }

    // How many lines one call of a writer leaves in the log, from a writer of one call alone.
    int LinesOfOneCall() const {
        const fs::path alone = *scratch_ / "alone";
        fs::create_directory(alone);
        ChildProcess writer(SiblingProgram("qrv_fault_helper"),
                            {"tagged-calls", InstallLibraryCopy(alone, kKeepingRotation), "alone", "1", "1",
                             (alone / "go").string()});
        EXPECT_EQ(writer.WaitAtMost(kWriterBound), std::optional<int>(0));
        return static_cast<int>(SplitEntries(ReadWholeFile(alone / "log.txt")).lines.size());
    }

    // Every call of the writers kept exactly once, with all its lines, in whole lines.
    void ExpectEveryCallKeptOnce(const std::vector<std::string>& tags) const {
        std::map<std::string, int> seen;
        std::size_t lines = 0;
        for (const fs::path& file : RegularLogFiles(directory_)) {
            const LogEntries entries = SplitEntries(ReadWholeFile(file));
            EXPECT_EQ(entries.malformed, 0u) << file.filename();
            EXPECT_FALSE(entries.unterminated) << file.filename();
            lines += entries.lines.size();
            for (const std::string& line : entries.lines) {
                const std::string_view text = EntryText(line);
                if (text.substr(0, kTagField.size()) == kTagField) {
                    ++seen[std::string(text.substr(kTagField.size()))];
                }
            }
        }
        for (const std::string& tag : tags) {
            int kept = 0;
            int duplicated = 0;
            for (int n = 0; n < kCallsPerWriter; ++n) {
                const auto found = seen.find(tag + "-" + std::to_string(n));
                kept += found != seen.end() && found->second == 1 ? 1 : 0;
                duplicated += found != seen.end() && found->second > 1 ? 1 : 0;
            }
            EXPECT_EQ(kept, kCallsPerWriter) << "calls of writer " << tag << " kept exactly once";
            EXPECT_EQ(duplicated, 0) << "calls of writer " << tag << " written more than once";
        }
        EXPECT_EQ(lines, tags.size() * kCallsPerWriter * static_cast<std::size_t>(LinesOfOneCall()));
        EXPECT_GT(RegularLogFiles(directory_).size(), 10u) << "the log should have been rotated often";
    }

    std::unique_ptr<PrivateTmp> tmp_;
    std::unique_ptr<TempDirectory> scratch_;
    fs::path directory_;
};

TEST_F(LockPeers, AWriterWithARuntimeDirectoryAndOneWithoutExcludeEachOther) {
    const std::string library = InstallLibraryCopy(directory_, kKeepingRotation);
    const auto desktop = StartWriter(library, "desktop", 0, MakeRuntimeDirectory());
    const auto service = StartWriter(library, "service", 0, "");
    std::ofstream(GoFile()) << "go\n";
    ExpectEndedWell(*desktop, "desktop");
    ExpectEndedWell(*service, "service");
    ExpectEveryCallKeptOnce({"desktop", "service"});
}

// The lock file is removed between two calls of a running writer; a second writer that starts
// afterwards makes a new one, which the first must take as well.
TEST_F(LockPeers, ALockFileRemovedWhileAWriterRunsIsTakenAnewByIt) {
    if (!tmp_->Made()) {
        GTEST_SKIP() << tmp_->Reason();
    }
    const std::string library = InstallLibraryCopy(directory_, kKeepingRotation);
    const auto first = StartWriter(library, "first", kCallsPerWriter / 4, "");
    ASSERT_TRUE(WaitForFile(GoFile().string() + ".paused"));
    ASSERT_TRUE(fs::remove(SharedLockFile())) << "the first writer's lock file was not in /tmp";
    const auto second = StartWriter(library, "second", 0, "");
    std::ofstream(GoFile()) << "go\n";
    ExpectEndedWell(*first, "first");
    ExpectEndedWell(*second, "second");
    ExpectEveryCallKeptOnce({"first", "second"});
}

// Two writers of a library on a small file system with a few pages left, rotating at 2000 bytes
// among four files: an entry that does not fit is undone whole, and no writer's undoing cuts the
// other's line, as no writer appends while the other does.
TEST_F(LockPeers, TwoWritersOnANearlyFullDiskLeaveOnlyWholeLines) {
    const SmallFileSystem disk(scratch_->Path());
    if (!disk.Mounted()) {
        GTEST_SKIP() << disk.Reason();
    }
    constexpr int kCalls = 300;
    const std::string library = InstallLibraryCopy(disk.Path(), IniText("TRACE", 4, 1));
    ASSERT_TRUE(disk.FillLeaving(12 * 1024)) << "the file system could not be filled";
    const auto desktop = StartWriter(library, "desktop", 0, MakeRuntimeDirectory(), kCalls);
    const auto service = StartWriter(library, "service", 0, "", kCalls);
    std::ofstream(GoFile()) << "go\n";
    ExpectEndedWell(*desktop, "desktop");
    ExpectEndedWell(*service, "service");
    ExpectWholeLogFiles(disk.Path());
    EXPECT_EQ(TemporaryFiles(disk.Path()), std::vector<std::string>());
}

}  // namespace
}  // namespace qrv::test
