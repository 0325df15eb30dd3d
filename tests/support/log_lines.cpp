/*
 * Reads log content back by shape. SplitEntries cuts it at "\r\n" and passes each line to
 * IsEntryLine, which, like EntryText, rests on TextStart. TextStart runs a chain of Take helpers
 * over one shrinking view: a helper that matches removes its part from the front, and one that
 * fails leaves the view as it was and ends the chain. Digits are counted but not checked for
 * range, so a month of 99 still passes.
 */
#include "log_lines.h"

#include <array>
#include <fstream>
#include <iterator>
#include <system_error>

namespace qrv::test {

namespace {

constexpr std::array<std::string_view, 7> kLevelNames = {
    "UNDEFINED_LOG_LEVEL", "FATAL_LOG_LEVEL", "ERROR_LOG_LEVEL", "WARN_LOG_LEVEL",
    "INFO_LOG_LEVEL",      "DEBUG_LOG_LEVEL", "TRACE_LOG_LEVEL"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Consumes exactly count digits from the front of text.
bool TakeDigits(std::string_view& text, std::size_t count) {
    // Checked first, so that the loop can index text without running past its end.
    if (text.size() < count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!IsDigit(text[i])) {
            return false;
        }
    }
    text.remove_prefix(count);
    return true;
}

bool TakeLiteral(std::string_view& text, std::string_view literal) {
    // substr stops at the end of text, so a text shorter than the literal compares unequal and
    // nothing is read beyond it.
    if (text.substr(0, literal.size()) != literal) {
        return false;
    }
    text.remove_prefix(literal.size());
    return true;
}

// The year: a full number without leading zeros.
bool TakeYear(std::string_view& text) {
    std::size_t digits = 0;
    while (digits < text.size() && IsDigit(text[digits])) {
        ++digits;
    }
    // One to five digits pass: "2024" and "10000" do, "0999" and "123456" do not. The test for no
    // digits comes first because text[0] must not be read from an empty view.
    if (digits == 0 || digits > 5 || text[0] == '0') {
        return false;
    }
    text.remove_prefix(digits);
    return true;
}

bool TakeLevelName(std::string_view& text) {
    // No name here is the start of another, so the order of the list does not affect the match.
    for (const std::string_view name : kLevelNames) {
        if (TakeLiteral(text, name)) {
            return true;
        }
    }
    return false;
}

// Position of the text in a well-formed line: after "DD/MM/YYYY hh:mm:ss - LEVEL - ".
std::size_t TextStart(std::string_view line) {
    std::string_view rest = line;
    const bool ok = TakeDigits(rest, 2) && TakeLiteral(rest, "/") && TakeDigits(rest, 2) &&
                    TakeLiteral(rest, "/") && TakeYear(rest) && TakeLiteral(rest, " ") &&
                    TakeDigits(rest, 2) && TakeLiteral(rest, ":") && TakeDigits(rest, 2) &&
                    TakeLiteral(rest, ":") && TakeDigits(rest, 2) && TakeLiteral(rest, " - ") &&
                    TakeLevelName(rest) && TakeLiteral(rest, " - ");
    // rest is always the tail of line, so the difference in size is the number of characters
    // consumed. For "01/02/2024 10:20:30 - INFO_LOG_LEVEL - x" that is 19 + 3 + 14 + 3 = 39, the
    // index of "x".
    return ok ? line.size() - rest.size() : std::string_view::npos;
}

}  // namespace

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool IsEntryLine(std::string_view line) {
    // TextStart does not look at the text part, so a lone "\r" or "\n" in it has to be searched
    // for here.
    return TextStart(line) != std::string_view::npos && line.find_first_of("\r\n") == std::string_view::npos;
}

std::string_view EntryText(std::string_view line) {
    const std::size_t start = TextStart(line);
    // A malformed line and an entry without text both give an empty view. The result points into
    // the caller's characters and is valid only as long as they are.
    return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

LogEntries SplitEntries(const std::string& content) {
    LogEntries entries;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = content.find("\r\n", start);
        if (end == std::string::npos) {
            // The tail counts as malformed even when it would pass IsEntryLine, because its "\r\n"
            // is absent.
            entries.unterminated = true;
            entries.lines.push_back(content.substr(start));
            ++entries.malformed;
            break;
        }
        entries.lines.push_back(content.substr(start, end - start));
        if (!IsEntryLine(entries.lines.back())) {
            ++entries.malformed;
        }
        // Content that ends in "\r\n" leaves start equal to its size here, so no empty last line
        // is added.
        start = end + 2;
    }
    return entries;
}

std::vector<std::filesystem::path> LogFiles(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> files;
    for (int number = 1; number <= 99; ++number) {
        const std::filesystem::path file =
            directory / (number == 1 ? std::string("log.txt") : "log" + std::to_string(number) + ".txt");
        // With an error code a file that is absent yields false instead of an exception, and a gap
        // in the numbers does not end the search.
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) {
            files.push_back(file);
        }
    }
    return files;
}

}  // namespace qrv::test
