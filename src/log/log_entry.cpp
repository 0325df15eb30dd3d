#include "log/log_entry.h"

#include <cstdio>

namespace qrv {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kSeparator[] = " : ";

void AppendHexByte(std::string& text, std::uint8_t byte) {
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 0x0F];
}

bool IsControlByte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

std::string FormatEntryLine(const platform::LocalTime& time, std::string_view levelName,
                            std::string_view text) {
    // Six numbers of at most six characters each ("-32768") and the separators fit easily.
    char stamp[64];
    const int length = std::snprintf(stamp, sizeof stamp, "%02hd/%02hd/%hd %02hd:%02hd:%02hd - ", time.day,
                                     time.month, time.year, time.hour, time.minute, time.second);
    std::string line(stamp, length > 0 ? static_cast<std::size_t>(length) : 0);
    line.reserve(line.size() + levelName.size() + text.size() + 5);
    line.append(levelName).append(" - ").append(text).append("\r\n");
    return line;
}

std::string FrameEntryText(const std::uint8_t* bytes, std::int32_t count) {
    std::string text = std::string("Frame") + kSeparator;
    if (bytes == nullptr || count <= 0) {
        return text;
    }
    text.reserve(text.size() + 5 * static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        if (i > 0) {
            text += ',';
        }
        text += "0x";
        AppendHexByte(text, bytes[i]);
    }
    return text;
}

std::string SizeBufferEntryText(std::int32_t size) {
    return std::string("SizeBuffer") + kSeparator + std::to_string(size);
}

std::string ReturnValueEntryText(std::uint8_t code) {
    std::string text = std::string("ReturnValue") + kSeparator + "0x";
    AppendHexByte(text, code);
    return text;
}

std::string ParameterEntryText(std::string_view name, std::string_view value) {
    return std::string(name) + kSeparator + EscapeControlBytes(value);
}

std::string EscapeControlBytes(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControlByte(byte)) {
            escaped += "\\x";
            AppendHexByte(escaped, byte);
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace qrv
