// One entry line being made: its characters go into a buffer on the stack, so that a line is
// formatted in one place without a heap allocation; only a line longer than that buffer (a very
// long caller's text) moves to the heap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qrv {

class LogLine {
  public:
    LogLine() = default;
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;

    LogLine& Append(std::string_view text) {
        // Short pieces stay inline, so that a copy of a known length needs no call.
        if (!onHeap_ && text.size() <= kLocalCapacity - length_) {
            for (std::size_t i = 0; i < text.size(); ++i) {
                local_[length_ + i] = text[i];
            }
            length_ += text.size();
            return *this;
        }
        return AppendOnHeap(text);
    }
    LogLine& Append(char c) { return Append(std::string_view(&c, 1)); }
    // "0x" is not included: the byte as two lower-case hexadecimal digits.
    LogLine& AppendHexByte(std::uint8_t byte) {
        const char digits[2] = {kHexDigits[byte >> 4], kHexDigits[byte & 0x0F]};
        return Append(std::string_view(digits, sizeof digits));
    }
    // Room for count more characters at the end of the line, for the caller to write at once.
    char* AppendRoom(std::size_t count);
    // The digits of a byte, as AppendHexByte writes them.
    static void WriteHexByte(char* to, std::uint8_t byte) {
        to[0] = kHexDigits[byte >> 4];
        to[1] = kHexDigits[byte & 0x0F];
    }
    // The value in decimal as printf's "%0Nd" writes it with N = minimumWidth: a '-' when
    // negative, then zeros in front of the digits until the whole is minimumWidth long.
    LogLine& AppendDecimal(std::int32_t value, std::size_t minimumWidth = 1);

    std::string_view View() const {
        return onHeap_ ? std::string_view(heap_) : std::string_view(local_.data(), length_);
    }

  private:
    static constexpr std::size_t kLocalCapacity = 512;
    static constexpr char kHexDigits[] = "0123456789abcdef";

    LogLine& AppendOnHeap(std::string_view text);

    std::array<char, kLocalCapacity> local_;
    std::size_t length_ = 0;  // characters in local_ while the line is there
    bool onHeap_ = false;
    std::string heap_;  // the whole line once it outgrew local_
};

}  // namespace qrv
