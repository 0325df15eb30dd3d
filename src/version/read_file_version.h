// The dotted file version ("2.2.0.0") of a library file, read from the version information that
// the file carries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qrv {

// Longest dotted version, "65535.65535.65535.65535", and its terminator.
constexpr std::size_t kDottedVersionBufferSize = 24;

// The four numbers of the two fixed file-version words, written "%d.%d.%d.%d": high and low
// 16 bits of mostSignificant, then of leastSignificant.
std::string DottedFileVersion(std::uint32_t mostSignificant, std::uint32_t leastSignificant);

// The dotted file version of the file at path; an empty text when the file carries version
// information that cannot be read; no value when it carries none (or the file is missing).
std::optional<std::string> ReadFileVersion(const std::string& path);

}  // namespace qrv
