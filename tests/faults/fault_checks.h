// What the fault tests check after the library met a fault: the calls gave their normal results
// in a process of their own within a bounded wait, every log file holds whole entry lines and no
// copy is empty, and the files outside the library's directory are as they were.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qrv::test {

// Whole entry lines of at least bytes bytes, as an earlier session left them; count receives
// their number.
std::string EarlierEntries(std::size_t bytes, std::size_t& count);

// Runs every export rounds times in a helper process that loads the library at libraryPath as a
// host names it. version is the text fnGetVersion must give, or "none" when it must fail. True
// when every call gave its normal result; a helper that hangs (for longer than any call under a
// loaded sanitizer build takes) is killed, and the check fails.
bool CallsInHelperGiveTheirResults(const std::string& libraryPath, int rounds, const std::string& version);

// As CallsInHelperGiveTheirResults, with helpers helper processes calling at the same time.
bool CallsInHelpersGiveTheirResults(const std::string& libraryPath, int helpers, int rounds,
                                    const std::string& version);

// As CallsInHelperGiveTheirResults, in a helper whose file size limit is bytes (ulimit -f): true
// when every call gave its normal result and the helper ended normally, which a file size signal
// does not let it; nothing where the platform has no such limit.
std::optional<bool> CallsUnderFileSizeLimitGiveTheirResults(const std::string& libraryPath,
                                                            std::uint64_t bytes, int rounds,
                                                            const std::string& version);

// The bytes and permission bits of every file under a directory (symbolic links as such).
struct FileState {
    std::string bytes;  // for a link: "-> " and its target
    int mode = 0;
    bool operator==(const FileState& other) const { return bytes == other.bytes && mode == other.mode; }
};
using Snapshot = std::map<std::string, FileState>;
Snapshot TakeSnapshot(const std::filesystem::path& directory);

// The regular log files of directory ("log.txt", "log2.txt" ... "log99.txt"), in that order.
std::vector<std::filesystem::path> RegularLogFiles(const std::filesystem::path& directory);

// Every regular log file of directory holds whole entry lines only, and no copy is empty.
void ExpectWholeLogFiles(const std::filesystem::path& directory);

// The names in directory that end in ".tmp" or ".tm1" to ".tm9" (copies under a temporary name).
std::vector<std::string> TemporaryFiles(const std::filesystem::path& directory);

}  // namespace qrv::test
