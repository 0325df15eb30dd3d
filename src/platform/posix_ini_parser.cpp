#include "platform/posix_ini_parser.h"

namespace qrv::platform {

namespace {

// The integer read looks at the first characters only, as through a buffer of this size.
constexpr std::size_t kIntegerBufferSize = 30;

// Blanks around names and values; the end-of-file mark Ctrl-Z (0x1A) counts as one.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr char kUnpairedSurrogate = '?';

bool IsHighSurrogate(std::uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(std::uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void AppendUtf8(std::string& text, std::uint32_t codePoint) {
    const auto byte = [](std::uint32_t value) {
        return static_cast<char>(static_cast<unsigned char>(value));
    };
    if (codePoint < 0x80) {
        text += byte(codePoint);
    } else if (codePoint < 0x800) {
        text += byte(0xC0 | (codePoint >> 6));
        text += byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += byte(0xE0 | (codePoint >> 12));
        text += byte(0x80 | ((codePoint >> 6) & 0x3F));
        text += byte(0x80 | (codePoint & 0x3F));
    } else {
        text += byte(0xF0 | (codePoint >> 18));
        text += byte(0x80 | ((codePoint >> 12) & 0x3F));
        text += byte(0x80 | ((codePoint >> 6) & 0x3F));
        text += byte(0x80 | (codePoint & 0x3F));
    }
}

std::string LittleEndianUtf16ToUtf8(std::string_view bytes) {
    const std::size_t units = bytes.size() / 2;
    const auto unitAt = [bytes](std::size_t i) {
        const auto low = static_cast<unsigned char>(bytes[2 * i]);
        const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
        return (std::uint32_t{high} << 8) | low;
    };
    std::string text;
    text.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t unit = unitAt(i);
        if (IsHighSurrogate(unit) && i + 1 < units && IsLowSurrogate(unitAt(i + 1))) {
            AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 1) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            text += kUnpairedSurrogate;
        } else {
            AppendUtf8(text, unit);
        }
    }
    return text;
}

// The text up to its first NUL: the Windows functions read names and values as C strings.
std::string_view UpToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// Takes the next line off content. A carriage return ends a line as a line feed does, so CRLF,
// LF and CR line ends all read alike.
std::string_view NextLine(std::string_view& content) {
    const std::size_t end = content.find_first_of("\r\n");
    const std::string_view line = content.substr(0, end);
    content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
    return line;
}

// The name of a section header line "[name]" (text after the last ']' is ignored), or nothing.
std::optional<std::string_view> SectionName(std::string_view line) {
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return UpToNul(Trim(line.substr(1, close - 1)));
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 10;
    }
    return -1;
}

// Removes a base prefix "0x", "0o" or "0b" (lower case only) and returns the base it gives.
std::uint32_t TakeBase(std::string_view& text) {
    if (text.size() >= 2 && text[0] == '0') {
        switch (text[1]) {
            case 'x':
                text.remove_prefix(2);
                return 16;
            case 'o':
                text.remove_prefix(2);
                return 8;
            case 'b':
                text.remove_prefix(2);
                return 2;
            default:
                break;
        }
    }
    return 10;
}

}  // namespace

std::optional<std::string> DecodeUtf16IniText(std::string_view content) {
    if (content.substr(0, kUtf16LittleEndianMark.size()) != kUtf16LittleEndianMark) {
        return std::nullopt;
    }
    return LittleEndianUtf16ToUtf8(content.substr(kUtf16LittleEndianMark.size()));
}

std::optional<std::string_view> FindIniValue(std::string_view content, std::string_view section,
                                             std::string_view key) {
    section = Trim(section);
    key = Trim(key);
    bool inSection = false;
    bool sectionSeen = false;
    while (!content.empty()) {
        const std::string_view line = Trim(NextLine(content));
        if (const std::optional<std::string_view> name = SectionName(line)) {
            // Only the first section of that name is read; a later one of the same name is not.
            inSection = !sectionSeen && SameName(*name, section);
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection || line.empty()) {
            continue;
        }
        const std::size_t equals = line.find('=');
        if (SameName(UpToNul(Trim(line.substr(0, equals))), key)) {
            // The first line of that name decides, even one without a value.
            if (equals == std::string_view::npos) {
                return std::nullopt;
            }
            return UpToNul(Trim(line.substr(equals + 1)));
        }
    }
    return std::nullopt;
}

std::string CopyIniValue(std::string_view value, std::size_t bufferSize) {
    if (bufferSize == 0) {
        return {};
    }
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    if (quoted) {
        value.remove_prefix(1);
    }
    std::string copy(value.substr(0, bufferSize - 1));
    // The closing quote goes with the last character copied, and only when the value fitted
    // (counting its closing quote) into the buffer.
    if (quoted && bufferSize >= value.size() && !copy.empty()) {
        copy.pop_back();
    }
    return copy;
}

std::string IniStringFrom(const std::optional<std::string_view>& content, std::string_view section,
                          std::string_view key, std::string_view defaultValue, std::size_t bufferSize) {
    if (content.has_value()) {
        const std::optional<std::string> decoded = DecodeUtf16IniText(*content);
        const std::string_view text = decoded.has_value() ? std::string_view(*decoded) : *content;
        if (const std::optional<std::string_view> value = FindIniValue(text, section, key)) {
            return CopyIniValue(*value, bufferSize);
        }
    }
    while (!defaultValue.empty() && defaultValue.back() == ' ') {
        defaultValue.remove_suffix(1);
    }
    return bufferSize == 0 ? std::string() : std::string(defaultValue.substr(0, bufferSize - 1));
}

std::int32_t IniIntegerFrom(const std::optional<std::string_view>& content, std::string_view section,
                            std::string_view key, std::int32_t defaultValue) {
    const std::string text = IniStringFrom(content, section, key, "", kIntegerBufferSize);
    return text.empty() ? defaultValue : ParseIniInteger(text);
}

std::int32_t ParseIniInteger(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::uint32_t base = TakeBase(text);
    std::uint32_t total = 0;
    for (const char c : text) {
        const int digit = DigitValue(c);
        if (digit < 0 || static_cast<std::uint32_t>(digit) >= base) {
            break;
        }
        total = total * base + static_cast<std::uint32_t>(digit);
    }
    if (negative) {
        total = 0u - total;
    }
    // The unsigned result read as signed 32-bit, without relying on an implementation-defined cast.
    return total <= 0x7FFFFFFFu ? static_cast<std::int32_t>(total) : -static_cast<std::int32_t>(~total) - 1;
}

}  // namespace qrv::platform
