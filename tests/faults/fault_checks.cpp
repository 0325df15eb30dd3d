/*
 * Gives the fault tests two kinds of check. One starts qrv_fault_helper with a command line, waits
 * for a bounded time and turns its exit status into a verdict, recording a test failure when the
 * helper does not start or does not finish. The other reads a directory from outside: it finds the
 * log files, splits them into entries, or captures file contents for a later comparison. The
 * functions share no state, so tests may combine them in any order.
 */
#include "fault_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <system_error>

#include "child_process.h"
#include "log_lines.h"
#include "special_files.h"

namespace qrv::test {

namespace fs = std::filesystem;

namespace {

// Far longer than the helper needs (its calls take milliseconds; starting it under Wine takes a
// second or two): only a hang reaches it.
constexpr std::chrono::seconds kHelperBound{60};

}  // namespace

// The loop stops at the first line that reaches the size: for 1500 bytes it writes ten lines of 56
// bytes and 17 of 57, so count is 27 and the text 1529 bytes. Zero bytes give an empty text and a
// count of 0.
std::string EarlierEntries(std::size_t bytes, std::size_t& count) {
    std::string entries;
    for (count = 0; entries.size() < bytes; ++count) {
        entries += "05/04/2017 09:03:07 - INFO_LOG_LEVEL - earlier entry " + std::to_string(count) + "\r\n";
    }
    return entries;
}

namespace {

// The exit status of the helper with arguments, or nothing when it did not start or hung.
std::optional<int> HelperStatus(const std::vector<std::string>& arguments) {
    ChildProcess helper(SiblingProgram("qrv_fault_helper"), arguments);
    if (!helper.Started()) {
        ADD_FAILURE() << "the helper did not start";
        return std::nullopt;
    }
    const std::optional<int> status = helper.WaitAtMost(kHelperBound);
    if (!status.has_value()) {
        ADD_FAILURE() << "the calls hung";
    }
    return status;
}

// Must equal the status that fault_helper.cpp returns under the same name.
constexpr int kCannotExpress = 77;

}  // namespace

bool CallsInHelperGiveTheirResults(const std::string& libraryPath, int rounds, const std::string& version) {
    // An empty optional never equals 0, so a helper that did not start or hung counts as false
    // here.
    return HelperStatus({"calls", libraryPath, std::to_string(rounds), version}) == 0;
}

bool CallsInHelpersGiveTheirResults(const std::string& libraryPath, int helpers, int rounds,
                                    const std::string& version) {
    // All helpers are started before the first wait; waiting inside the starting loop would run
    // them one after another.
    std::vector<std::unique_ptr<ChildProcess>> started;
    for (int helper = 0; helper < helpers; ++helper) {
        started.push_back(std::make_unique<ChildProcess>(
            SiblingProgram("qrv_fault_helper"),
            std::vector<std::string>{"calls", libraryPath, std::to_string(rounds), version}));
        if (!started.back()->Started()) {
            ADD_FAILURE() << "a helper did not start";
            return false;
        }
    }
    bool normal = true;
    for (const std::unique_ptr<ChildProcess>& helper : started) {
        const std::optional<int> status = helper->WaitAtMost(kHelperBound);
        if (!status.has_value()) {
            ADD_FAILURE() << "the calls hung";
        }
        // The wait stands outside this condition, so a failed helper does not keep the later ones
        // from being waited for. Each wait has its own 60 seconds.
        normal = normal && status == 0;
    }
    return normal;
}

std::optional<bool> CallsUnderFileSizeLimitGiveTheirResults(const std::string& libraryPath,
                                                            std::uint64_t bytes, int rounds,
                                                            const std::string& version) {
    const std::optional<int> status =
        HelperStatus({"limited-calls", std::to_string(bytes), libraryPath, std::to_string(rounds), version});
    // Only status 77 means "no such limit"; a hang leaves status empty, fails this comparison and
    // ends as false below.
    if (status == kCannotExpress) {
        return std::nullopt;
    }
    return status == 0;
}

Snapshot TakeSnapshot(const fs::path& directory) {
    Snapshot snapshot;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory, error)) {
        const std::string name = fs::relative(entry.path(), directory, error).generic_string();
        // Links are tested first because is_regular_file follows them and would record the
        // target's bytes as the link's own.
        if (IsSymbolicLink(entry.path())) {
            snapshot[name] = {"-> " + fs::read_symlink(entry.path(), error).string(), 0};
        } else if (entry.is_regular_file(error)) {
            snapshot[name] = {ReadWholeFile(entry.path()), PermissionBits(entry.path())};
        }
    }
    return snapshot;
}

std::vector<fs::path> RegularLogFiles(const fs::path& directory) {
    std::vector<fs::path> files;
    // Every number is tried, so a gap such as a missing log3.txt does not hide log4.txt.
    for (int n = 1; n <= 99; ++n) {
        const fs::path file =
            directory / (n == 1 ? std::string("log.txt") : "log" + std::to_string(n) + ".txt");
        std::error_code error;
        // symlink_status does not follow links, so a link, directory or pipe under a log file's
        // name is left out and never read.
        if (fs::is_regular_file(fs::symlink_status(file, error))) {
            files.push_back(file);
        }
    }
    return files;
}

void ExpectWholeLogFiles(const fs::path& directory) {
    for (const fs::path& file : RegularLogFiles(directory)) {
        const std::string content = ReadWholeFile(file);
        const LogEntries entries = SplitEntries(content);
        EXPECT_EQ(entries.malformed, 0u) << file.filename() << " holds a partial line";
        EXPECT_FALSE(entries.unterminated) << file.filename() << " ends in a partial line";
        // log.txt itself may be empty; only the numbered copies may not.
        if (file.filename() != "log.txt") {
            EXPECT_FALSE(content.empty()) << file.filename() << " is an empty copy";
        }
    }
}

std::vector<std::string> TemporaryFiles(const fs::path& directory) {
    std::vector<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        const std::string extension = entry.path().extension().string();
        // The last character is not examined: ".tmp" and ".tm1" both match, ".tm" does not.
        if (extension.size() == 4 && extension.compare(0, 3, ".tm") == 0) {
            names.push_back(entry.path().filename().string());
        }
    }
    // Directory iteration has no fixed order; sorting lets callers compare the result with an
    // expected list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace qrv::test
