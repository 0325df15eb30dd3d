#include "log/log_file_names.h"

#include "log/log_names.h"

namespace qrv {

std::string LogFilePathIn(const std::string& directory) {
    return directory + kLogFileName;
}

std::string IniFilePathIn(const std::string& directory) {
    return directory + kIniFileName;
}

std::string LogCopyPath(const std::string& logFilePath, int n) {
    const std::size_t dot = logFilePath.rfind('.');
    const std::size_t baseLength = dot == std::string::npos ? logFilePath.size() : dot;
    return logFilePath.substr(0, baseLength) + std::to_string(n) + logFilePath.substr(baseLength);
}

}  // namespace qrv
