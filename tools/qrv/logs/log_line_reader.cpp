/*
 * Turns one log line into a LogLineEntry. ReadLogLine cuts the time, the level and the text off
 * the front in that order and gives up at the first part that does not fit. Classify then picks
 * the lookups by the first character of the text, and these fill in the kind and the fields that
 * go with it. Nothing is kept between lines. The time, level, text and value are views into the
 * caller's line, so that line must outlive the entry.
 */
#include "logs/log_line_reader.h"

#include <array>
#include <limits>

#include "api/export_texts.h"
#include "log/log_levels.h"

namespace qrv::tool {

namespace {

constexpr std::string_view kSeparator = " - ";
constexpr std::string_view kErrorLevelName = GetLevelName(kErrorLevel);

struct ParameterError {
    std::string_view text;
    TestKind test;
};
constexpr ParameterError kParameterErrors[] = {
    {kCompressionExportTexts.parameterError, TestKind::Compression},
    {kHighPressureExportTexts.parameterError, TestKind::HighPressure},
    {kRunUpExportTexts.parameterError, TestKind::RunUp},
};

struct ParameterPrefix {
    std::string_view prefix;
    ParameterName name;
};
constexpr ParameterPrefix kParameterPrefixes[] = {
    {"RefCalibration : ", ParameterName::RefCalibration},
    {"Vehicule : ", ParameterName::Vehicule},
    {"ECU : ", ParameterName::ECU},
};

constexpr std::string_view kFramePrefix = "Frame : ";
constexpr std::string_view kSizePrefix = "SizeBuffer : ";
constexpr std::string_view kReturnPrefix = "ReturnValue : ";
constexpr std::string_view kVersionPrefix = "Version : ";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Gives -1 for upper-case digits too, so "0x0A" is refused where "0x0a" is read.
int LowerHexValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// substr stops at the end of text, so a text shorter than prefix compares unequal instead of being
// read past its end.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Takes count digits from the front of text.
bool TakeDigits(std::string_view& text, std::size_t count) {
    if (text.size() < count) {
        return false;
    }
    // The digits are checked before any is removed, so a refusal leaves text as it was.
    for (std::size_t i = 0; i < count; ++i) {
        if (!IsDigit(text[i])) {
            return false;
        }
    }
    text.remove_prefix(count);
    return true;
}

bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text[0] != c) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

// "DD/MM/Y... hh:mm:ss": the year has as many digits as it needs.
bool TakeTime(std::string_view& text) {
    // A refusal in this function can leave text partly consumed; ReadLogLine then drops its copy
    // and returns.
    if (!TakeDigits(text, 2) || !TakeChar(text, '/') || !TakeDigits(text, 2) || !TakeChar(text, '/')) {
        return false;
    }
    std::size_t yearDigits = 0;
    // Takes the whole run of digits, so a year of six digits is refused and not cut to five.
    while (yearDigits < text.size() && IsDigit(text[yearDigits])) {
        ++yearDigits;
    }
    if (yearDigits == 0 || yearDigits > 5) {
        return false;
    }
    text.remove_prefix(yearDigits);
    return TakeChar(text, ' ') && TakeDigits(text, 2) && TakeChar(text, ':') && TakeDigits(text, 2) &&
           TakeChar(text, ':') && TakeDigits(text, 2);
}

bool IsLevelName(std::string_view name) {
    for (const LogLevelNames& level : kLogLevels) {
        if (name == level.entryName) {
            return true;
        }
    }
    return false;
}

// A signed decimal as the log writes a size: an optional minus and digits, within 32 bits.
bool ReadSize(std::string_view text, std::int32_t& size) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    // Ten digits are enough for 2147483647 and keep value at 9999999999 or less, far inside 64
    // bits, so the range check can wait until after the loop. A minus alone leaves no digits and
    // is refused.
    if (text.empty() || text.size() > 10) {
        return false;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    // The sign comes before the range check, so "-2147483648" passes while "2147483648" is
    // refused.
    value = negative ? -value : value;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    size = static_cast<std::int32_t>(value);
    return true;
}

// "0x" and two lower-case hex digits.
bool ReadHexByte(std::string_view text, std::uint8_t& byte) {
    if (text.size() != 4 || text[0] != '0' || text[1] != 'x') {
        return false;
    }
    const int high = LowerHexValue(text[2]);
    const int low = LowerHexValue(text[3]);
    if (high < 0 || low < 0) {
        return false;
    }
    // For "0x1f" this is 1 * 16 + 15 = 31.
    byte = static_cast<std::uint8_t>(high * 16 + low);
    return true;
}

// The value of each lower-case hex digit; -1 for any other character.
constexpr std::array<int, 256> MakeHexValues() {
    std::array<int, 256> values{};
    for (std::size_t c = 0; c < values.size(); ++c) {
        values[c] = c >= '0' && c <= '9'   ? static_cast<int>(c - '0')
                    : c >= 'a' && c <= 'f' ? static_cast<int>(c - 'a' + 10)
                                           : -1;
    }
    return values;
}
constexpr std::array<int, 256> kHexValues = MakeHexValues();

// "0x00,0x0a,...": items of "0x" and two lower-case digits, separated by commas; none at all for
// an empty list.
bool ReadFrameList(std::string_view list, LogLineEntry& entry) {
    // Set again only after the last item has passed: for a damaged list the count stays 0, even if
    // bytes before the bad item are already in frame.
    entry.frameCount = 0;
    if (list.empty()) {
        return true;
    }
    constexpr std::size_t kItemLength = 5;  // "0x0a" and its comma
    // The last item has no comma, so adding 1 makes the length a multiple of 5: "0x00,0x0a" has 9
    // characters, and 10 / 5 gives 2 items. A trailing comma breaks the multiple. The full 80
    // items take 399 characters; more would overrun frame.
    if ((list.size() + 1) % kItemLength != 0 || (list.size() + 1) / kItemLength > entry.frame.size()) {
        return false;
    }
    const std::size_t count = (list.size() + 1) / kItemLength;
    const char* item = list.data();
    for (std::size_t i = 0; i < count; ++i, item += kItemLength) {
        // The cast matters where char is signed: a byte above 0x7f would otherwise give a negative
        // index.
        const int high = kHexValues[static_cast<unsigned char>(item[2])];
        const int low = kHexValues[static_cast<unsigned char>(item[3])];
        // item[4] is read only when another item follows; after the last one it would lie past the
        // end of the list.
        if (item[0] != '0' || item[1] != 'x' || high < 0 || low < 0 || (i + 1 < count && item[4] != ',')) {
            return false;
        }
        entry.frame[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    entry.frameCount = count;
    return true;
}

// Compares the whole text, not a prefix. Classify comes here only for texts that begin with 'f',
// so a name or parameter error with another first letter would not be found.
bool ClassifyName(LogLineEntry& entry) {
    for (const TestKind kind : kAllTestKinds) {
        if (entry.text == ExportName(kind)) {
            entry.kind = EntryKind::TestCall;
            entry.test = kind;
            return true;
        }
    }
    for (const ParameterError& error : kParameterErrors) {
        if (entry.text == error.text) {
            entry.kind = EntryKind::ParameterError;
            entry.test = error.test;
            return true;
        }
    }
    if (entry.text == "fnGetVersion") {
        entry.kind = EntryKind::VersionCall;
        return true;
    }
    return false;
}

// Any value is accepted, even an empty one, so a parameter entry does not become Damaged.
bool ClassifyParameter(LogLineEntry& entry) {
    for (const ParameterPrefix& parameter : kParameterPrefixes) {
        if (StartsWith(entry.text, parameter.prefix)) {
            entry.kind = EntryKind::Parameter;
            entry.parameter = parameter.name;
            entry.value = entry.text.substr(parameter.prefix.size());
            return true;
        }
    }
    return false;
}

// Whether text starts with prefix; then value is what follows it.
bool WithPrefix(std::string_view text, std::string_view prefix, std::string_view& value) {
    if (!StartsWith(text, prefix)) {
        return false;
    }
    value = text.substr(prefix.size());
    return true;
}

bool ClassifyValue(LogLineEntry& entry) {
    std::string_view value;
    // A known prefix with an unreadable value still counts as recognised: "SizeBuffer : 4x" gives
    // Damaged with damagedForm SizeBuffer, and size stays 0.
    const auto readAs = [&entry](bool read, EntryKind kind) {
        entry.kind = read ? kind : EntryKind::Damaged;
        entry.damagedForm = read ? EntryKind::NotAnEntry : kind;
    };
    if (WithPrefix(entry.text, kFramePrefix, value)) {
        readAs(ReadFrameList(value, entry), EntryKind::Frame);
    } else if (WithPrefix(entry.text, kSizePrefix, value)) {
        readAs(ReadSize(value, entry.size), EntryKind::SizeBuffer);
    } else if (WithPrefix(entry.text, kReturnPrefix, value)) {
        readAs(ReadHexByte(value, entry.code), EntryKind::ReturnValue);
    } else if (WithPrefix(entry.text, kVersionPrefix, entry.value)) {
        entry.kind = EntryKind::VersionText;
    } else if (entry.text == "Version Error" || entry.text == "Buffer Size Version Error") {
        entry.kind = EntryKind::VersionError;
    } else {
        return false;
    }
    return true;
}

// What the entry text is, for an entry line. The first character decides where to look.
void Classify(LogLineEntry& entry) {
    const char first = entry.text.empty() ? '\0' : entry.text.front();
    // 'R', 'V' and 'E' are shared: "ReturnValue : 0x10" fails the parameter prefixes and goes on
    // to ClassifyValue, which the other letters except 'f' reach directly. An empty text stands as
    // '\0' and ends up unknown.
    const bool known = first == 'f'
                           ? ClassifyName(entry)
                           : ((first == 'R' || first == 'V' || first == 'E') && ClassifyParameter(entry)) ||
                                 ClassifyValue(entry);
    if (!known) {
        entry.kind = entry.level == kErrorLevelName ? EntryKind::TestMessage : EntryKind::OtherEntry;
    }
}

}  // namespace

LogLineEntry ReadLogLine(std::string_view line) {
    LogLineEntry entry;
    std::string_view rest = line;
    if (!TakeTime(rest)) {
        return entry;
    }
    // Set before the separator is checked, so a line that fails later is NotAnEntry but still
    // carries its time. The length is what TakeTime removed: 19 characters for "05/04/2017
    // 09:03:07".
    entry.time = line.substr(0, line.size() - rest.size());
    if (!StartsWith(rest, kSeparator)) {
        return entry;
    }
    rest.remove_prefix(kSeparator.size());
    // A level name holds no blank, so the first one ends it.
    const std::size_t levelEnd = rest.find(' ');
    // The blank found is also the first character of the second separator. For "INFO_LOG_LEVEL -
    // text" levelEnd is 14 and the text starts at 17; a further " - " inside the text is left
    // alone.
    if (levelEnd == std::string_view::npos || !IsLevelName(rest.substr(0, levelEnd)) ||
        rest.substr(levelEnd, kSeparator.size()) != kSeparator) {
        return entry;
    }
    entry.level = rest.substr(0, levelEnd);
    entry.text = rest.substr(levelEnd + kSeparator.size());
    Classify(entry);
    return entry;
}

std::string_view ParameterLabel(ParameterName name) {
    switch (name) {
        case ParameterName::RefCalibration:
            return "RefCalibration";
        case ParameterName::Vehicule:
            return "Vehicule";
        case ParameterName::ECU:
            break;
    }
    // ECU shares this return with any value outside the enumeration, so each path gives a label.
    return "ECU";
}

}  // namespace qrv::tool
