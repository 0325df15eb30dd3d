// A host process that ends while other threads of it are inside the library ends: the library's
// unload step at process end never waits for a lock that such a thread holds, and never pulls the
// process-wide objects from under a thread that still runs (Linux runs it while they go on).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "end_mark_watch.h"
#include "environment.h"
#include "library_copy.h"
#include "log_lines.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

namespace fs = std::filesystem;

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

constexpr std::chrono::milliseconds kEndsWithin{60000};

#ifdef _WIN32
constexpr bool kMarksTheEnd = true;
#else
constexpr bool kMarksTheEnd = false;
#endif

class ProcessEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        // The named mutex of these hosts is their own: on Linux their lock file lies in a private
        // runtime directory, so that holding it keeps no other test waiting.
        fs::create_directory(runtime_);
        fs::permissions(runtime_, fs::perms::owner_all, fs::perm_options::replace);
        SetEnvironmentValue("XDG_RUNTIME_DIR", runtime_.string());
        library_ = InstallLibraryCopy(directory_.Path(), IniText("TRACE", 3, 10));
    }
    void TearDown() override { SetEnvironmentValue("XDG_RUNTIME_DIR", runtimeBefore_); }

    // Runs the host with arguments; it must end by itself, with status 0. Windows: the host marks
    // when the library's unload step has returned (endMark), and a hang after that mark is no
    // fault of the library: Wine's C runtime frees memory in its own unload step at a process end
    // and may wait for good for a heap lock that a thread ended by the system held (Windows
    // itself ends such a process at once).
    void ExpectEnds(std::vector<std::string> arguments, [[maybe_unused]] bool endMark = false) {
#ifdef _WIN32
        if (endMark) {
            arguments.push_back(endMark_.Name());
        }
#endif
        ChildProcess host(SiblingProgram("qrv_lifecycle_host"), arguments);
        ASSERT_TRUE(host.Started());
        const std::optional<int> status = host.WaitAtMost(kEndsWithin);
#ifdef _WIN32
        const bool marked = endMark_.TakeMark();
        if (!status.has_value() && endMark && marked) {
            std::cout
                << "the library's unload step returned; the system's end of the process after it hung\n";
            return;
        }
        if (endMark) {
            EXPECT_TRUE(marked) << "the process ended without the library's unload step";
        }
#endif
        ASSERT_TRUE(status.has_value()) << "the host process hangs at its end";
        EXPECT_EQ(*status, 0) << "a call gave a wrong result, or the end did not go as a normal end";
    }

    void ExpectWholeLines() const {
        for (const fs::path& file : LogFiles(directory_.Path())) {
            EXPECT_EQ(SplitEntries(ReadWholeFile(file)).malformed, 0u) << file;
        }
    }

    TempDirectory directory_;
    const fs::path runtime_ = directory_ / "runtime";
    const std::string runtimeBefore_ = EnvironmentValue("XDG_RUNTIME_DIR");
    std::string library_;
#ifdef _WIN32
    EndMarkWatch endMark_;
#endif
};

TEST_F(ProcessEnd, EndsWhileAThreadWaitsInsideACallForTheLogMutex) {
    ExpectEnds({"wait-for-mutex", library_});
    EXPECT_FALSE(fs::exists(directory_ / "log.txt")) << "the waiting call must not have written";
}

// At once (the threads then in their first call, making the logger and reading the ini file),
// shortly after, and once the calls run in full.
TEST_F(ProcessEnd, EndsWhileThreadsAreInTheMiddleOfTheirCalls) {
    for (const char* when : {"0", "0", "0", "5", "5", "after-a-round"}) {
        ExpectEnds({"end-while-calling", library_, "4", when}, kMarksTheEnd);
    }
    // Some entries were written (a process that ends in the middle of a rotation may leave the
    // copies without log.txt), and every line is whole.
    EXPECT_FALSE(LogFiles(directory_.Path()).empty());
    ExpectWholeLines();
}

}  // namespace
}  // namespace qrv::test
