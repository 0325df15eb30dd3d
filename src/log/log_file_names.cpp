/*
 * Builds the log's paths as text only, without touching the disk: names are appended to the
 * directory as given, with no separator added, and a copy's number goes in where BaseLength finds
 * the last dot.
 */
#include "log/log_file_names.h"

#include "log/log_names.h"

namespace qrv {

std::string LogFilePathIn(const std::string& directory) {
    return directory + kLogFileName;
}

std::string IniFilePathIn(const std::string& directory) {
    return directory + kIniFileName;
}

namespace {

constexpr const char* kTemporaryExtension = ".tmp";

std::size_t BaseLength(const std::string& logFilePath) {
    const std::size_t dot = logFilePath.rfind('.');
    return dot == std::string::npos ? logFilePath.size() : dot;
}

}  // namespace

std::string LogCopyPath(const std::string& logFilePath, int n) {
    const std::size_t baseLength = BaseLength(logFilePath);
    return logFilePath.substr(0, baseLength) + std::to_string(n) + logFilePath.substr(baseLength);
}

std::string LogCopyTemporaryPath(const std::string& logFilePath, int n, int choice) {
    std::string path =
        logFilePath.substr(0, BaseLength(logFilePath)) + std::to_string(n) + kTemporaryExtension;
    // Choice 0 keeps ".tmp"; choice 3 overwrites the final 'p', giving "log2.tm3". The remainder
    // keeps this to one digit, so the length never changes.
    if (choice > 0) {
        path.back() = static_cast<char>('0' + choice % kTemporaryNamesPerCopy);
    }
    return path;
}

}  // namespace qrv
