/*
 * Wraps a C stream whose null pointer marks a failed open, after which writing and closing do
 * nothing.
 */
#include "log/log_file_writer.h"

namespace qrv {

AppendedLogFile::AppendedLogFile(const std::string& path) : file_(std::fopen(path.c_str(), "ab")) {
    if (file_ != nullptr) {
        // Must precede any other operation on the stream.
        std::setvbuf(file_, nullptr, _IONBF, 0);
    }
}

AppendedLogFile::~AppendedLogFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void AppendedLogFile::Write(const std::string& line) {
    if (file_ != nullptr && !line.empty()) {
        std::fwrite(line.data(), 1, line.size(), file_);
    }
}

}  // namespace qrv
