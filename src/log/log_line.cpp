/*
 * Takes over where LogLine's inline append stops: once a piece outgrows local_, the whole line
 * moves to heap_ and stays there.
 */
#include "log/log_line.h"

namespace qrv {

LogLine& LogLine::AppendOnHeap(std::string_view text) {
    if (!onHeap_) {
        // length_ is not updated after this move; heap_.size() counts from then on.
        heap_.reserve(length_ + text.size());
        heap_.assign(local_.data(), length_);
        onHeap_ = true;
    }
    heap_.append(text);
    return *this;
}

char* LogLine::AppendRoom(std::size_t count) {
    if (!onHeap_ && count <= kLocalCapacity - length_) {
        length_ += count;
        return local_.data() + length_ - count;
    }
    if (!onHeap_) {
        AppendOnHeap({});
    }
    // Growing may reallocate, which invalidates pointers returned by earlier calls.
    heap_.resize(heap_.size() + count);
    return heap_.data() + heap_.size() - count;
}

LogLine& LogLine::AppendDecimal(std::int32_t value, std::size_t minimumWidth) {
    // Digits from the last one backwards; the magnitude is taken as unsigned so that the most
    // negative value has one too.
    char digits[16];
    std::size_t start = sizeof digits;
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
        digits[--start] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const std::size_t sign = value < 0 ? 1 : 0;
    // For -5 and width 3, one digit plus the sign is 2, so one zero gives -05; start > sign keeps
    // a place for the '-' and limits the result to 16 characters.
    while (sizeof digits - start + sign < minimumWidth && start > sign) {
        digits[--start] = '0';
    }
    if (value < 0) {
        digits[--start] = '-';
    }
    return Append(std::string_view(digits + start, sizeof digits - start));
}

}  // namespace qrv
