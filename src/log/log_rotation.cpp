#include "log/log_rotation.h"

#include <algorithm>

#include "log/log_file_names.h"
#include "platform/platform.h"

namespace qrv {

std::int64_t MeasureLogFile(const std::string& path) {
    // Only a regular file counts: something else in its place (a directory) must not start a
    // rotation of the copies.
    return platform::MeasureRegularFile(path);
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
        switch (platform::CopyFileReplacing(source, LogCopyTemporaryPath(path, n + 1), target)) {
            case platform::CopyOutcome::Copied:
                break;
            case platform::CopyOutcome::SourceMissing:
                // Fewer rotations so far: the target's own content has moved up already.
                platform::RemoveRegularFile(target);
                break;
            case platform::CopyOutcome::Failed:
                // The source has not moved up, so neither it nor anything below it may be
                // replaced or deleted.
                return;
        }
    }
    platform::RemoveRegularFile(path);
}

}  // namespace qrv
