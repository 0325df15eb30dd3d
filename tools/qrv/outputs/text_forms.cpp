#include "outputs/text_forms.h"

#include <cmath>
#include <cstdio>

namespace qrv::tool {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendHexByte(std::string& out, unsigned byte) {
    out += kHexDigits[(byte >> 4) & 0xF];
    out += kHexDigits[byte & 0xF];
}

int LowerHexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

bool IsControlByte(unsigned byte) {
    return byte < 0x20 || byte == 0x7F;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of text, or 0 when there is none
// (overlong forms, surrogates and values beyond U+10FFFF are not well-formed).
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        low = first == 0xE0 ? 0xA0 : 0x80;
        high = first == 0xED ? 0x9F : 0xBF;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        low = first == 0xF0 ? 0x90 : 0x80;
        high = first == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(text[1]);
    if (second < low || second > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(static_cast<unsigned char>(text[i]))) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string HexBytes(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) {
        return {};
    }
    std::string text(bytes.size() * 3 - 1, ' ');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[3 * i] = kHexDigits[bytes[i] >> 4];
        text[3 * i + 1] = kHexDigits[bytes[i] & 0xF];
    }
    return text;
}

std::string UndoControlEscapes(std::string_view logged) {
    std::string text;
    text.reserve(logged.size());
    for (std::size_t i = 0; i < logged.size(); ++i) {
        if (logged[i] == '\\' && i + 3 < logged.size() && logged[i + 1] == 'x') {
            const int high = LowerHexValue(logged[i + 2]);
            const int low = LowerHexValue(logged[i + 3]);
            if (high >= 0 && low >= 0 && IsControlByte(static_cast<unsigned>(high * 16 + low))) {
                text += static_cast<char>(high * 16 + low);
                i += 3;
                continue;
            }
        }
        text += logged[i];
    }
    return text;
}

std::string ValidUtf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            valid += "\\x";
            AppendHexByte(valid, static_cast<unsigned char>(text[0]));
            text.remove_prefix(1);
        } else {
            valid.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return valid;
}

std::string TerminalText(std::string_view text) {
    const std::string valid = ValidUtf8(text);
    std::string safe;
    safe.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const auto byte = static_cast<unsigned char>(valid[i]);
        const auto next = i + 1 < valid.size() ? static_cast<unsigned char>(valid[i + 1]) : 0U;
        if (IsControlByte(byte)) {
            safe += "\\x";
            AppendHexByte(safe, byte);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            safe += "\\u00";
            AppendHexByte(safe, next);
            ++i;
        } else {
            safe += valid[i];
        }
    }
    return safe;
}

std::string PrintableText(std::string_view text) {
    const std::string valid = ValidUtf8(text);
    std::string printable;
    printable.reserve(valid.size());
    for (const char c : valid) {
        if (IsControlByte(static_cast<unsigned char>(c))) {
            printable += "\\x";
            AppendHexByte(printable, static_cast<unsigned char>(c));
        } else {
            printable += c;
        }
    }
    return printable;
}

std::string HtmlText(std::string_view text) {
    const std::string printable = PrintableText(text);
    std::string html;
    html.reserve(printable.size());
    for (const char c : printable) {
        switch (c) {
            case '&':
                html += "&amp;";
                break;
            case '<':
                html += "&lt;";
                break;
            case '>':
                html += "&gt;";
                break;
            case '"':
                html += "&quot;";
                break;
            case '\'':
                html += "&#39;";
                break;
            default:
                html += c;
        }
    }
    return html;
}

std::string ChartNumber(double value) {
    char text[32];
    if (std::isfinite(value) && value == std::round(value) && std::fabs(value) < 1e9) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.4g", value);
    }
    return text;
}

}  // namespace qrv::tool
