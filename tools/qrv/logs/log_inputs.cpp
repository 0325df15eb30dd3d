#include "logs/log_inputs.h"

#include <filesystem>
#include <system_error>

namespace qrv::tool {

namespace {

constexpr int kHighestCopy = 99;

// The name of copy n of "log.txt" (n = 1 is the current file itself).
std::string LogFileName(int copy) {
    return copy == 1 ? "log.txt" : "log" + std::to_string(copy) + ".txt";
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    if (!directory.empty() && (directory.back() == '/' || directory.back() == '\\')) {
        return directory + name;
    }
    return directory + "/" + name;
}

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The log files of a directory, oldest first; a copy missing between two that exist breaks the
// run of files there.
void ListDirectory(const std::string& directory, std::vector<LogFile>& files) {
    bool previousExists = false;
    for (int copy = kHighestCopy; copy >= 1; --copy) {
        const std::string path = JoinPath(directory, LogFileName(copy));
        const bool exists = IsRegularFile(path);
        if (exists) {
            files.push_back({path, previousExists});
        }
        previousExists = exists;
    }
}

}  // namespace

bool ListLogFiles(const std::vector<std::string>& inputs, std::vector<LogFile>& files, std::string& error) {
    for (const std::string& input : inputs) {
        std::error_code status;
        if (std::filesystem::is_directory(input, status)) {
            const std::size_t before = files.size();
            ListDirectory(input, files);
            if (files.size() == before) {
                error = input + ": a directory without log.txt or any of its copies log2.txt ... log99.txt";
                return false;
            }
        } else if (IsRegularFile(input)) {
            files.push_back({input, false});
        } else {
            error = input + ": no such log file or directory";
            return false;
        }
    }
    return true;
}

}  // namespace qrv::tool
