/*
 * Turns the raw log text into lines that can be compared between runs, by cutting off the time
 * stamp after checking its form. Departures from the form become extra or marked lines, so a
 * comparison with the expected lines fails and shows them. The other functions build such expected
 * lines.
 */
#include "masked_log_lines.h"

#include <cctype>
#include <cstdio>

namespace qrv::test {

namespace {

// "dd/mm/yyyy hh:mm:ss - ": two-digit fields, a year of four digits.
constexpr char kTimePattern[] = "99/99/9999 99:99:99 - ";
// Without the terminating null: 10 for the date, 1 space, 8 for the time and 3 for the separator
// make 22.
constexpr std::size_t kTimeLength = sizeof kTimePattern - 1;

bool HasTime(const std::string& line) {
    if (line.size() < kTimeLength) {
        return false;
    }
    for (std::size_t i = 0; i < kTimeLength; ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(line[i])) != 0;
        // A 9 in the pattern accepts any digit; every other character must match exactly.
        if (kTimePattern[i] == '9' ? !digit : line[i] != kTimePattern[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<std::string> MaskedLogLines(const std::string& content) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = content.find("\r\n", start);
        const std::string line =
            content.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The text was split at \r\n, so a \r or \n left inside is a stray one.
        if (line.find_first_of("\r\n") != std::string::npos) {
            lines.push_back("malformed line end");
        }
        lines.push_back(HasTime(line) ? line.substr(kTimeLength) : "malformed: " + line);
        if (end == std::string::npos) {
            lines.push_back("malformed line end");
            break;
        }
        start = end + 2;
    }
    return lines;
}

std::string Info(const std::string& text) {
    return "INFO_LOG_LEVEL - " + text;
}

std::string Error(const std::string& text) {
    return "ERROR_LOG_LEVEL - " + text;
}

// The caller guarantees count readable bytes. Bytes 0x00 and 0x03 give "Frame : 0x00,0x03"; a
// count of zero or less gives the prefix alone.
std::string FrameEntry(const std::uint8_t* bytes, std::int32_t count) {
    std::string text = "Frame : ";
    for (std::int32_t i = 0; i < count; ++i) {
        char item[8];
        std::snprintf(item, sizeof item, "%s0x%02x", i == 0 ? "" : ",", bytes[i]);
        text += item;
    }
    return text;
}

}  // namespace qrv::test
