// The log on a nearly full disk, on both builds: the nearly full disk of the test programs
// (platform_test_hooks.h) plays a file system with little room left, call after call, while the
// logger writes and rotates. Every log file holds whole lines only, every copy is complete, and what
// the log holds stays in order: a rotation that does not fit changes no file.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "log_lines.h"
#include "log_test_support.h"

namespace qrv {
namespace {

constexpr int kMaxFiles = 4;

class FullDisk : public testing::Test {
  protected:
    // The numbers n of the entries "SizeBuffer : n" of every log file, oldest file first; every
    // file checked for whole lines, every copy for being there at all.
    std::vector<std::vector<int>> EntriesOldestFirst() const {
        std::vector<std::vector<int>> files;
        for (const auto& file : test::LogFiles(directory_.Path())) {
            const std::string content = test::ReadWholeFile(file);
            const test::LogEntries entries = test::SplitEntries(content);
            EXPECT_EQ(entries.malformed, 0u) << file.filename() << " holds a partial line";
            EXPECT_FALSE(entries.unterminated) << file.filename() << " ends in a partial line";
            EXPECT_TRUE(file.filename() == "log.txt" || !content.empty()) << file.filename() << " is empty";
            std::vector<int> numbers;
            for (const std::string& line : entries.lines) {
                const std::string_view text = test::EntryText(line);
                numbers.push_back(std::stoi(std::string(text.substr(text.rfind(' ') + 1))));
            }
            files.insert(files.begin(), numbers);
        }
        return files;
    }

    test::FixedLocalTime time_;
    test::LogDirectory directory_;
};

std::set<int> AllOf(const std::vector<std::vector<int>>& files) {
    std::set<int> all;
    for (const std::vector<int>& file : files) {
        all.insert(file.begin(), file.end());
    }
    return all;
}

// Room varies from call to call between nothing, part of a line, a line or a copy, and now and
// then the whole disk: appends and copies fail at every point of their writes. An entry leaves
// the log only with the oldest copy, which the rotation drops.
TEST_F(FullDisk, LeavesWholeLinesInOrderInEveryFile) {
    directory_.WriteIni("INFO", kMaxFiles, 1);
    const auto logger = directory_.MakeLogger();
    constexpr int kCalls = 1500;
    std::uint32_t random = 20171005;
    std::vector<std::vector<int>> before;
    for (int n = 0; n < kCalls; ++n) {
        random = random * 1103515245u + 12345u;
        const std::uint32_t draw = random >> 8;
        {
            const test::FreeSpace space(draw % 8 == 0 ? -1 : static_cast<std::int64_t>(draw % 4500));
            logger->LogSizeBuffer(n);
        }
        const std::vector<std::vector<int>> after = EntriesOldestFirst();
        std::set<int> droppable;
        if (before.size() == static_cast<std::size_t>(kMaxFiles)) {  // the oldest copy comes first
            droppable.insert(before.front().begin(), before.front().end());
        }
        const std::set<int> kept = AllOf(after);
        for (const int entry : AllOf(before)) {
            ASSERT_TRUE(kept.count(entry) == 1 || droppable.count(entry) == 1)
                << "entry " << entry << " was lost at call " << n;
        }
        before = after;
    }

    const std::vector<std::vector<int>> files = before;
    ASSERT_GE(files.size(), 2u) << "no rotation took place";
    std::size_t kept = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        kept += files[i].size();
        for (std::size_t k = 1; k < files[i].size(); ++k) {
            EXPECT_LT(files[i][k - 1], files[i][k]) << "file " << i << " holds entries out of order";
        }
        // Every file starts after the older one ends: no rotation ever leaves a file twice.
        if (i > 0 && !files[i - 1].empty() && !files[i].empty()) {
            EXPECT_LT(files[i - 1].back(), files[i].front())
                << "files " << i - 1 << " and " << i << " overlap";
        }
    }
    EXPECT_GT(kept, 0u);
}

// Room for every entry, never for the copies that a rotation makes (of log2.txt and log3.txt): the
// rotation cannot go through, so the current file keeps every entry and no copy changes; once the
// disk has room again, the next call rotates it whole.
TEST_F(FullDisk, CopiesThatDoNotFitLoseNoEntry) {
    directory_.WriteIni("INFO", kMaxFiles, 1);
    directory_.Write("log3.txt", std::string(test::kFixedStamp) + "INFO_LOG_LEVEL - SizeBuffer : -2\r\n");
    directory_.Write("log2.txt", std::string(test::kFixedStamp) + "INFO_LOG_LEVEL - SizeBuffer : -1\r\n");
    const auto logger = directory_.MakeLogger();
    constexpr int kCalls = 100;  // some 5500 bytes: due for rotation from about the 37th call
    for (int n = 0; n < kCalls; ++n) {
        const test::FreeSpace space(100);
        logger->LogSizeBuffer(n);
    }
    std::vector<int> all(kCalls);
    for (int n = 0; n < kCalls; ++n) {
        all[static_cast<std::size_t>(n)] = n;
    }
    EXPECT_EQ(EntriesOldestFirst(), (std::vector<std::vector<int>>{{-2}, {-1}, all}))
        << "a copy was made that did not fit";

    logger->LogSizeBuffer(kCalls);
    EXPECT_EQ(EntriesOldestFirst(), (std::vector<std::vector<int>>{{-2}, {-1}, all, {kCalls}}));
}

}  // namespace
}  // namespace qrv
