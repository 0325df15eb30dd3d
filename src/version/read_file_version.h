// The dotted file version ("2.2.0.0") of a library file, read from the version information that
// the file, or the loaded module, carries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace qrv {

// Longest dotted version, "65535.65535.65535.65535", and its terminator.
constexpr std::size_t kDottedVersionBufferSize = 24;

// The four numbers of the two fixed file-version words, written "%d.%d.%d.%d": high and low
// 16 bits of mostSignificant, then of leastSignificant.
std::string DottedFileVersion(std::uint32_t mostSignificant, std::uint32_t leastSignificant);

// The dotted file version of what the platform read: an empty text when the version information
// is there but cannot be read; no value when there is none.
std::optional<std::string> DottedVersionOf(const platform::FileVersion& version);

// The dotted file version of the file at path, by the rule of DottedVersionOf (no value for a
// missing file). Inline, so that only a program that reads the version of a file carries the
// platform's file version functions: the library reads its own version from the loaded module
// (Windows: its image) and carries none of them, as they may load a library.
inline std::optional<std::string> ReadFileVersion(const std::string& path) {
    return DottedVersionOf(platform::ReadFixedFileVersion(path));
}

// The same for the version that the loaded module carries (platform::ReadModuleFixedFileVersion).
std::optional<std::string> ReadModuleVersion(platform::ModuleHandle module);

}  // namespace qrv
