// POSIX side of the ini reads: the file is read whole and given to our own ini parser.
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/portable_ini_parser.h"

namespace qrv::platform {

namespace {

// The Windows read offers 1023 characters of a zeroed 1024-byte buffer.
constexpr std::size_t kIniBufferSizeGiven = 1023;

std::optional<std::string> ReadWholeFile(const char* path) {
    if (path == nullptr) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        return std::nullopt;
    }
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
