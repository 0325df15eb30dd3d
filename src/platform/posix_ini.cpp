// POSIX side of the ini reads: the file is read whole and given to our own ini parser.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/posix_ini_parser.h"

namespace qrv::platform {

namespace {

// The Windows read offers 1023 characters of a zeroed 1024-byte buffer.
constexpr std::size_t kIniBufferSizeGiven = 1023;

// Reads the file to its end straight into the text (no block on the stack: a call may run on a
// host thread with a small stack).
std::optional<std::string> ReadAll(int fd) {
    constexpr std::size_t kBlock = std::size_t{16} * 1024;
    std::string content;
    for (;;) {
        const std::size_t filled = content.size();
        content.resize(filled + kBlock);
        const ssize_t count = read(fd, content.data() + filled, kBlock);
        content.resize(filled + (count > 0 ? static_cast<std::size_t>(count) : 0));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return std::nullopt;
        }
        if (count == 0) {
            return content;
        }
    }
}

// The bytes of the regular file at path; nothing when it cannot be opened or read, or is not a
// regular file (a directory reads as a missing file, as it does for the Windows functions).
std::optional<std::string> ReadWholeFile(const char* path) {
    if (path == nullptr) {
        return std::nullopt;
    }
    // Not blocking, so that a FIFO in the file's place is only looked at, not waited on.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<std::string> content;
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        content = ReadAll(fd);
    }
    close(fd);
    return content;
}

std::optional<std::string_view> ViewOf(const std::optional<std::string>& content) {
    return content.has_value() ? std::optional<std::string_view>(*content) : std::nullopt;
}

}  // namespace

std::string ReadIniString(const char* section, const char* key, const char* defaultValue, const char* path) {
    const char* fallback = defaultValue != nullptr ? defaultValue : "";
    if (section == nullptr || key == nullptr) {
        return IniStringFrom(std::nullopt, "", "", fallback, kIniBufferSizeGiven);
    }
    const std::optional<std::string> content = ReadWholeFile(path);
    return IniStringFrom(ViewOf(content), section, key, fallback, kIniBufferSizeGiven);
}

std::int32_t ReadIniInt(const char* section, const char* key, std::int32_t defaultValue, const char* path) {
    if (section == nullptr || key == nullptr) {
        return defaultValue;
    }
    const std::optional<std::string> content = ReadWholeFile(path);
    return IniIntegerFrom(ViewOf(content), section, key, defaultValue);
}

}  // namespace qrv::platform
