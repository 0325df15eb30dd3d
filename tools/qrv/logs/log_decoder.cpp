#include "logs/log_decoder.h"

namespace qrv::tool {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::uint32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(std::uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(std::uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::string_view EncodingName(LogEncoding encoding) {
    switch (encoding) {
        case LogEncoding::Narrow:
            return "";
        case LogEncoding::Utf8Bom:
            return "UTF-8 with a byte order mark";
        case LogEncoding::Utf16Le:
            return "UTF-16 LE";
        case LogEncoding::Utf16Be:
            break;
    }
    return "UTF-16 BE";
}

std::string_view LogDecoder::Decode(std::string_view block) {
    if (!started_) {
        started_ = true;
        if (block.starts_with(kUtf8Mark)) {
            encoding_ = LogEncoding::Utf8Bom;
            block.remove_prefix(kUtf8Mark.size());
        } else if (block.starts_with(kUtf16LeMark)) {
            encoding_ = LogEncoding::Utf16Le;
            block.remove_prefix(kUtf16LeMark.size());
        } else if (block.starts_with(kUtf16BeMark)) {
            encoding_ = LogEncoding::Utf16Be;
            block.remove_prefix(kUtf16BeMark.size());
        }
    }
    if (encoding_ == LogEncoding::Narrow || encoding_ == LogEncoding::Utf8Bom) {
        return block;
    }
    decoded_.clear();
    DecodeUtf16(block);
    return decoded_;
}

std::string_view LogDecoder::Finish() {
    decoded_.clear();
    if (!pendingByte_.empty() || highSurrogate_ != 0) {
        Append(kReplacement);
    }
    pendingByte_.clear();
    highSurrogate_ = 0;
    return decoded_;
}

void LogDecoder::DecodeUtf16(std::string_view bytes) {
    std::string joined;
    if (!pendingByte_.empty()) {
        joined = pendingByte_ + std::string(bytes);
        bytes = joined;
        pendingByte_.clear();
    }
    decoded_.reserve(decoded_.size() + bytes.size());
    const bool littleEndian = encoding_ == LogEncoding::Utf16Le;
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        const std::uint32_t unit = littleEndian ? (second << 8 | first) : (first << 8 | second);
        if (highSurrogate_ != 0) {
            const std::uint32_t high = highSurrogate_;
            highSurrogate_ = 0;
            if (IsLowSurrogate(unit)) {
                Append(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                continue;
            }
            Append(kReplacement);
        }
        if (IsHighSurrogate(unit)) {
            highSurrogate_ = static_cast<std::uint16_t>(unit);
        } else {
            Append(IsLowSurrogate(unit) ? kReplacement : unit);
        }
    }
    if (at < bytes.size()) {
        pendingByte_ = std::string(bytes.substr(at));
    }
}

void LogDecoder::Append(std::uint32_t character) {
    if (character < 0x80) {
        decoded_ += static_cast<char>(character);
    } else if (character < 0x800) {
        decoded_ += static_cast<char>(0xC0 | character >> 6);
        decoded_ += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        decoded_ += static_cast<char>(0xE0 | character >> 12);
        decoded_ += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        decoded_ += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        decoded_ += static_cast<char>(0xF0 | character >> 18);
        decoded_ += static_cast<char>(0x80 | (character >> 12 & 0x3F));
        decoded_ += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        decoded_ += static_cast<char>(0x80 | (character & 0x3F));
    }
}

}  // namespace qrv::tool
