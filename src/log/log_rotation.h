// Rotation of the log file: once it has outgrown its limit it is copied to copy 2, the older
// copies move one number up, the oldest beyond the configured count is dropped, and the current
// file is deleted. Each copy takes its place only when it is complete, and no file is deleted or
// replaced whose own copy did not complete: a rotation that cannot go through (a full disk, a copy
// in the way that is not a regular file) stops there, and the next logging call tries again.
#pragma once

#include <cstdint>
#include <string>

namespace qrv {

// Copy numbers have at most two digits: a larger configured count keeps this many files.
inline constexpr std::int32_t kMaxLogFileCount = 99;
inline constexpr std::int64_t kBytesPerSizeUnit = 1000;

// The size of the file in bytes, or 0 when it cannot be opened for reading or is not a regular
// file.
std::int64_t MeasureLogFile(const std::string& path);

// Rotates the log file at path when its size in thousands of bytes (remainder dropped) exceeds
// maxSizeThousands, keeping at most maxFiles files in all (the current one and its copies).
void RotateLogFiles(const std::string& path, std::int32_t maxFiles, std::int32_t maxSizeThousands);

}  // namespace qrv
