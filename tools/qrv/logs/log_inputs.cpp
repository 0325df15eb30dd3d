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

// "log6.txt", "log6.txt and log5.txt", "log8.txt to log5.txt": copies from first down to last.
std::string CopyNames(int first, int last) {
    if (first == last) {
        return LogFileName(first);
    }
    return LogFileName(first) + (first - last == 1 ? " and " : " to ") + LogFileName(last);
}

// The log files of a directory, oldest first; a copy missing between two that exist breaks the
// run of files there, and is named.
void ListDirectory(const std::string& directory, LogFiles& files) {
    int older = 0;  // the last copy found, counting down
    for (int copy = kHighestCopy; copy >= 1; --copy) {
        const std::string path = JoinPath(directory, LogFileName(copy));
        if (!IsRegularFile(path)) {
            continue;
        }
        const bool follows = older == copy + 1;
        if (older != 0 && !follows) {
            files.missing.push_back(JoinPath(directory, CopyNames(older - 1, copy + 1)) +
                                    " missing: calls between " + LogFileName(older) + " and " +
                                    LogFileName(copy) + " are not in this replay");
        }
        files.files.push_back({path, follows});
        older = copy;
    }
    if (older > 1) {
        // The newest file itself is gone.
        files.missing.push_back(JoinPath(directory, CopyNames(older - 1, 1)) + " missing: calls after " +
                                LogFileName(older) + " are not in this replay");
    }
}

}  // namespace

bool ListLogFiles(const std::vector<std::string>& inputs, LogFiles& files, std::string& error) {
    for (const std::string& input : inputs) {
        std::error_code status;
        if (std::filesystem::is_directory(input, status)) {
            const std::size_t before = files.files.size();
            ListDirectory(input, files);
            if (files.files.size() == before) {
                error = input + ": a directory without log.txt or any of its copies log2.txt ... log99.txt";
                return false;
            }
        } else if (IsRegularFile(input)) {
            files.files.push_back({input, false});
        } else {
            error = input + ": no such log file or directory";
            return false;
        }
    }
    return true;
}

}  // namespace qrv::tool
