// The lines of a log file, as tests compare them: the time of each entry masked, everything else
// exactly as written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qrv::test {

// Splits the content at its "\r\n" line ends and replaces each line's leading time
// ("05/04/2017 09:03:07 - ") by nothing, so that a line reads "INFO_LOG_LEVEL - SizeBuffer : 44".
// A line without a well-formed time keeps it and is marked "malformed: ", and a last line
// without its "\r\n" (or a lone "\r" or "\n" anywhere) gives a line "malformed line end".
std::vector<std::string> MaskedLogLines(const std::string& content);

// The masked line of an entry at INFO and at ERROR level.
std::string Info(const std::string& text);
std::string Error(const std::string& text);

// The frame entry text of count bytes: "Frame : 0x0a,0xff".
std::string FrameEntry(const std::uint8_t* bytes, std::int32_t count);

}  // namespace qrv::test
