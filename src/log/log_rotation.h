// Rotation of the log file: once it has outgrown its limit it becomes copy 2, the older copies
// move one number up, the oldest beyond the configured count is dropped, and the next entry starts
// a new current file. A rotation goes through whole or changes nothing: every file that it would
// replace, move or delete is checked first (the library's own file, held by no other program in a
// way that keeps it from going), and so is the room for the copies; the copies are then made under
// temporary names, and only once all of them are complete do the files take their new names,
// oldest first, the current file last. A rotation that cannot go through leaves every file as it
// was: the current file keeps its entries and grows past its limit, and a later logging call
// rotates it once nothing is in the way any more.
#pragma once

#include <cstdint>
#include <string>

namespace qrv {

// Copy numbers have at most two digits: a larger configured count keeps this many files.
inline constexpr std::int32_t kMaxLogFileCount = 99;
inline constexpr std::int64_t kBytesPerSizeUnit = 1000;

// The size of the file in bytes, or 0 when it cannot be opened for reading or is not one of the
// library's own files.
std::int64_t MeasureLogFile(const std::string& path);

// Rotates the log file at path when its size in thousands of bytes (remainder dropped) exceeds
// maxSizeThousands, keeping at most maxFiles files in all (the current one and its copies).
void RotateLogFiles(const std::string& path, std::int32_t maxFiles, std::int32_t maxSizeThousands);

}  // namespace qrv
