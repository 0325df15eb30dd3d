#include "judging/frame_input.h"

#include <fstream>

namespace qrv::tool {

namespace {

// No frame is anywhere near this; larger inputs are refused before they are held in memory.
constexpr std::size_t kMaxInputBytes = 1 << 20;

constexpr std::string_view kExpectedHex = "expected bytes as pairs of hex digits, such as 03 e8 or 0x03,0xe8";

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == ',';
}

std::string TokenError(std::string_view token, int line, bool multiLine, std::string_view problem) {
    std::string message = "'" + std::string(token) + "'";
    if (multiLine) {
        message += " (line " + std::to_string(line) + ")";
    }
    return message + " " + std::string(problem) + " (" + std::string(kExpectedHex) + ")";
}

// Appends the bytes of one token; returns an error text or an empty one.
std::string AppendToken(std::string_view token, int line, bool multiLine, Frame& bytes) {
    std::string_view digits = token;
    const bool prefixed = digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    if (prefixed) {
        digits.remove_prefix(2);
    }
    if (digits.empty()) {
        return TokenError(token, line, multiLine, "has no hex digits");
    }
    for (const char c : digits) {
        if (HexDigitValue(c) < 0) {
            return TokenError(token, line, multiLine, "is not hexadecimal");
        }
    }
    if (prefixed && digits.size() == 1) {
        bytes.push_back(static_cast<std::uint8_t>(HexDigitValue(digits[0])));
        return {};
    }
    if (digits.size() % 2 != 0) {
        return TokenError(token, line, multiLine, "has an odd number of hex digits");
    }
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        bytes.push_back(
            static_cast<std::uint8_t>(HexDigitValue(digits[i]) * 16 + HexDigitValue(digits[i + 1])));
    }
    return {};
}

// The whole content of a file, at most kMaxInputBytes + 1 bytes of it; false when unreadable.
bool ReadWholeFile(const std::string& path, std::string& content) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    content.clear();
    char buffer[4096];
    while (content.size() <= kMaxInputBytes && file.read(buffer, sizeof buffer).gcount() > 0) {
        content.append(buffer, static_cast<std::size_t>(file.gcount()));
    }
    return !file.bad();
}

std::string ReadAll(std::istream& stream) {
    std::string content;
    char buffer[4096];
    while (content.size() <= kMaxInputBytes && stream.read(buffer, sizeof buffer).gcount() > 0) {
        content.append(buffer, static_cast<std::size_t>(stream.gcount()));
    }
    return content;
}

FrameReading Failure(const FrameSource& source, const std::string& problem) {
    return {{}, SourceLabel(source) + ": " + problem};
}

FrameReading FromText(const FrameSource& source, const std::string& text) {
    if (text.size() > kMaxInputBytes) {
        return Failure(
            source, "more than " + std::to_string(kMaxInputBytes) + " bytes of text, far more than a frame");
    }
    FrameReading reading = ParseHexText(text);
    if (!reading.error.empty()) {
        reading.error = SourceLabel(source) + ": " + reading.error;
    }
    return reading;
}

}  // namespace

FrameReading ParseHexText(std::string_view text) {
    FrameReading reading;
    // Text editors may start a UTF-8 file with a byte order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    const bool multiLine = text.find('\n') != std::string_view::npos;
    int line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '#') {
            while (i < text.size() && text[i] != '\n') {
                ++i;
            }
        } else if (IsSeparator(c)) {
            line += c == '\n' ? 1 : 0;
            ++i;
        } else {
            const std::size_t start = i;
            while (i < text.size() && !IsSeparator(text[i]) && text[i] != '#') {
                ++i;
            }
            reading.error = AppendToken(text.substr(start, i - start), line, multiLine, reading.bytes);
            if (!reading.error.empty()) {
                reading.bytes.clear();
                return reading;
            }
        }
    }
    return reading;
}

FrameReading ReadFrame(const FrameSource& source, std::istream& standardInput) {
    std::string content;
    switch (source.kind) {
        case FrameSource::Kind::HexText:
            return FromText(source, source.value);
        case FrameSource::Kind::StandardInput:
            return FromText(source, ReadAll(standardInput));
        case FrameSource::Kind::HexFile:
            if (!ReadWholeFile(source.value, content)) {
                return Failure(source, "cannot be read");
            }
            return FromText(source, content);
        case FrameSource::Kind::BinaryFile:
            if (!ReadWholeFile(source.value, content)) {
                return Failure(source, "cannot be read");
            }
            if (content.size() > kMaxInputBytes) {
                return Failure(
                    source, "more than " + std::to_string(kMaxInputBytes) + " bytes, far more than a frame");
            }
            return {Frame(content.begin(), content.end()), {}};
        case FrameSource::Kind::None:
            break;
    }
    return {{}, "no frame given (expected --hex TEXT, --hex-file PATH, --file PATH or -)"};
}

std::string SourceLabel(const FrameSource& source) {
    switch (source.kind) {
        case FrameSource::Kind::HexText:
            return "--hex";
        case FrameSource::Kind::BinaryFile:
            return "--file " + source.value;
        case FrameSource::Kind::HexFile:
            return "--hex-file " + source.value;
        case FrameSource::Kind::StandardInput:
            return "standard input";
        case FrameSource::Kind::None:
            break;
    }
    return "frame";
}

std::string FrameLengthProblem(const Frame& frame, TestKind kind) {
    const auto expected = static_cast<std::size_t>(FrameSize(kind));
    if (frame.size() == expected) {
        return {};
    }
    return std::to_string(frame.size()) + (frame.size() == 1 ? " byte" : " bytes") + " given, the " +
           std::string(Title(kind)) + " frame has " + std::to_string(expected);
}

std::string CheckFrameLength(const FrameSource& source, const Frame& frame, TestKind kind) {
    const std::string problem = FrameLengthProblem(frame, kind);
    if (problem.empty()) {
        return {};
    }
    std::string message = SourceLabel(source) + ": " + problem;
    if (source.kind == FrameSource::Kind::BinaryFile) {
        const FrameReading asText = ParseHexText(std::string(frame.begin(), frame.end()));
        if (asText.error.empty() && FrameLengthProblem(asText.bytes, kind).empty()) {
            message += "; the file holds hex text: read it with --hex-file";
        }
    }
    return message;
}

}  // namespace qrv::tool
