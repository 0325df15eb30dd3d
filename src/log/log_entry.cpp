/*
 * Composes log text piece by piece in a LogLine. The Append functions do the formatting on a line
 * that the caller owns, while the functions returning std::string run the same code on a line of
 * their own and copy it out, so both forms give identical text. Only parameter values pass through
 * the escaping step; names, level names and the text given to FormatEntryLine go in as they are.
 */
#include "log/log_entry.h"

#include <algorithm>

namespace qrv {

namespace {

constexpr std::string_view kSeparator = " : ";
constexpr std::string_view kHexPrefix = "0x";
constexpr std::size_t kTwoDigits = 2;

// Takes an unsigned byte because, where char is signed, bytes from 0x80 up would be negative and
// count as below 0x20.
bool IsControlByte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// The text, with its control bytes as \xNN.
void AppendEscaped(LogLine& line, std::string_view text) {
    // One pass copies a run of plain bytes and then escapes the control byte that stopped it, if
    // there is one. For the three bytes a, line feed, b the first pass writes a\x0a and removes
    // two bytes, and the second writes b.
    while (!text.empty()) {
        std::size_t plain = 0;
        while (plain < text.size() && !IsControlByte(static_cast<unsigned char>(text[plain]))) {
            ++plain;
        }
        line.Append(text.substr(0, plain));
        if (plain < text.size()) {
            line.Append("\\x").AppendHexByte(static_cast<std::uint8_t>(text[plain]));
            ++plain;
        }
        text.remove_prefix(plain);
    }
}

std::string TextOf(const LogLine& line) {
    return std::string(line.View());
}

}  // namespace

void AppendEntryStart(LogLine& line, const platform::LocalTime& time, std::string_view levelName) {
    // As "%02hd/%02hd/%hd %02hd:%02hd:%02hd - %s - " formats it.
    line.AppendDecimal(time.day, kTwoDigits).Append('/').AppendDecimal(time.month, kTwoDigits).Append('/');
    line.AppendDecimal(time.year).Append(' ');
    line.AppendDecimal(time.hour, kTwoDigits).Append(':').AppendDecimal(time.minute, kTwoDigits).Append(':');
    line.AppendDecimal(time.second, kTwoDigits).Append(" - ").Append(levelName).Append(" - ");
}

void AppendFrameText(LogLine& line, const std::uint8_t* bytes, std::int32_t count) {
    line.Append("Frame").Append(kSeparator);
    if (bytes == nullptr || count <= 0) {
        return;
    }
    // "0x" and two digits for each byte, a comma between two: written in runs of items at once.
    constexpr std::size_t kItemLength = 5;
    constexpr std::size_t kItemsAtOnce = 64;
    const auto items = static_cast<std::size_t>(count);
    // The inner loop advances done, so this loop has no step of its own.
    for (std::size_t done = 0; done < items;) {
        const std::size_t run = std::min(items - done, kItemsAtOnce);
        // An item takes five characters with its comma, and the very first has no comma. For 70
        // bytes the first run reserves 5 * 64 - 1 = 319 characters and the second 5 * 6 = 30,
        // together 349. The room must match exactly what the loop below writes.
        char* to = line.AppendRoom(kItemLength * run - (done == 0 ? 1 : 0));
        for (std::size_t i = 0; i < run; ++i, ++done) {
            // Tests done, not i, so that the first item of a later run still gets its comma.
            if (done > 0) {
                *to++ = ',';
            }
            to[0] = '0';
            to[1] = 'x';
            LogLine::WriteHexByte(to + 2, bytes[done]);
            to += 4;
        }
    }
}

void AppendSizeBufferText(LogLine& line, std::int32_t size) {
    line.Append("SizeBuffer").Append(kSeparator).AppendDecimal(size);
}

void AppendReturnValueText(LogLine& line, std::uint8_t code) {
    line.Append("ReturnValue").Append(kSeparator).Append(kHexPrefix).AppendHexByte(code);
}

void AppendParameterText(LogLine& line, std::string_view name, std::string_view value) {
    line.Append(name).Append(kSeparator);
    AppendEscaped(line, value);
}

std::string FormatEntryLine(const platform::LocalTime& time, std::string_view levelName,
                            std::string_view text) {
    LogLine line;
    AppendEntryStart(line, time, levelName);
    line.Append(text).Append(kEntryLineEnd);
    return TextOf(line);
}

std::string FrameEntryText(const std::uint8_t* bytes, std::int32_t count) {
    LogLine line;
    AppendFrameText(line, bytes, count);
    return TextOf(line);
}

std::string SizeBufferEntryText(std::int32_t size) {
    LogLine line;
    AppendSizeBufferText(line, size);
    return TextOf(line);
}

std::string ReturnValueEntryText(std::uint8_t code) {
    LogLine line;
    AppendReturnValueText(line, code);
    return TextOf(line);
}

std::string ParameterEntryText(std::string_view name, std::string_view value) {
    LogLine line;
    AppendParameterText(line, name, value);
    return TextOf(line);
}

std::string EscapeControlBytes(std::string_view text) {
    LogLine line;
    AppendEscaped(line, text);
    return TextOf(line);
}

}  // namespace qrv
