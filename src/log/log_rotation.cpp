#include "log/log_rotation.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "log/log_file_names.h"
#include "platform/platform.h"

namespace qrv {

std::int64_t MeasureLogFile(const std::string& path) {
    // Only a regular file counts: something else in its place (a directory) cannot be opened as a
    // file on Windows, and must not start a rotation elsewhere either.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return 0;
    }
    // A stream position is 64 bits wide on both platforms, so files beyond 2 GiB measure right.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        return 0;
    }
    const std::streamoff size = file.tellg();
    return size > 0 ? static_cast<std::int64_t>(size) : 0;
}

void RotateLogFiles(const std::string& path, std::int32_t maxFiles, std::int32_t maxSizeThousands) {
    if (MeasureLogFile(path) / kBytesPerSizeUnit <= maxSizeThousands) {
        return;
    }
    const std::int32_t files = std::min(maxFiles, kMaxLogFileCount);
    // Oldest first, so that every copy moves up before its place is taken.
    for (std::int32_t n = files - 1; n >= 1; --n) {
        const std::string source = n == 1 ? path : LogCopyPath(path, n);
        const std::string target = LogCopyPath(path, n + 1);
        platform::RemoveFile(target);
        platform::CopyFileOverwrite(source, target);
    }
    platform::RemoveFile(path);
}

}  // namespace qrv
