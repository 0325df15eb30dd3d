// Where the log's files lie: the current log file and the ini file in the library's directory,
// and the numbered copies that rotation makes of the log file.
#pragma once

#include <string>

namespace qrv {

// directory (empty, or ending with its separator) followed by "log.txt".
std::string LogFilePathIn(const std::string& directory);

// directory followed by "QRV_vc80.ini".
std::string IniFilePathIn(const std::string& directory);

// Copy number n of the log file: the path before its last dot, then n in decimal, then the last
// dot and what follows it ("C:\dir\log.txt", 2 gives "C:\dir\log2.txt"). A path without a dot
// gets the number at its end.
std::string LogCopyPath(const std::string& logFilePath, int n);

// How many temporary names each copy has: when something else holds one, the next is tried.
inline constexpr int kTemporaryNamesPerCopy = 10;

// The name under which copy n is made until it takes its own name, as long as the copy's name:
// the path before its last dot, then n, then ".tmp" ("C:\dir\log.txt", 2 gives
// "C:\dir\log2.tmp"); the further names of the copy (choice 1 to kTemporaryNamesPerCopy - 1) end
// in ".tm1" to ".tm9".
std::string LogCopyTemporaryPath(const std::string& logFilePath, int n, int choice = 0);

}  // namespace qrv
