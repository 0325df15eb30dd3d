// Reading back what the library wrote: its log files, split into entries, each checked against
// the entry format "DD/MM/YYYY hh:mm:ss - LEVEL_NAME - text" ending in "\r\n".
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qrv::test {

// The whole file, byte for byte; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

struct LogEntries {
    std::vector<std::string> lines;  // without their "\r\n"
    std::size_t malformed = 0;       // lines that do not have the entry format
    bool unterminated = false;       // content after the last "\r\n"
};

// Splits content at "\r\n" and checks every line. A lone "\r" or "\n" makes its line malformed.
LogEntries SplitEntries(const std::string& content);

// True when line (without "\r\n") has the entry format.
bool IsEntryLine(std::string_view line);

// The text part of an entry line: what follows the level name and " - ".
std::string_view EntryText(std::string_view line);

// "log.txt", "log2.txt" ... "log99.txt" of directory that exist, in that order.
std::vector<std::filesystem::path> LogFiles(const std::filesystem::path& directory);

}  // namespace qrv::test
