/*
 * Turns the platform's two version words into dotted text, keeping "unreadable" apart from "none".
 */
#include "version/read_file_version.h"

#include <cstdio>

#include "platform/platform.h"

namespace qrv {

std::string DottedFileVersion(std::uint32_t mostSignificant, std::uint32_t leastSignificant) {
    char text[kDottedVersionBufferSize] = {};
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", static_cast<unsigned>(mostSignificant >> 16),
                  static_cast<unsigned>(mostSignificant & 0xffffu),
                  static_cast<unsigned>(leastSignificant >> 16),
                  static_cast<unsigned>(leastSignificant & 0xffffu));
    return text;
}

std::optional<std::string> DottedVersionOf(const platform::FileVersion& version) {
    switch (version.status) {
        case platform::FileVersionStatus::Found:
            return DottedFileVersion(version.mostSignificant, version.leastSignificant);
        case platform::FileVersionStatus::Unreadable:
            // Empty but present, so that C_VersionManager still writes "v" alone; nullopt would
            // leave its text null.
            return std::string();
        case platform::FileVersionStatus::None:
            break;
    }
    return std::nullopt;
}

std::optional<std::string> ReadModuleVersion(platform::ModuleHandle module) {
    return DottedVersionOf(platform::ReadModuleFixedFileVersion(module));
}

}  // namespace qrv
