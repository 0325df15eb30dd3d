/*
 * Manages the raw storage of a growing entry array; both ways of adding make room through Reserve,
 * which moves the entries to new memory, so pointers and references taken earlier stop being
 * valid.
 */
#include "core/limit_entries.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace qrv {

LimitEntries::~LimitEntries() {
    ::operator delete(data_);
}

LimitEntries::value_type& LimitEntries::Insert(std::size_t index, const value_type& entry) {
    if (size_ == capacity_) {
        // Doubling alone would stay at 0 for an empty array, hence the floor: capacities run 16,
        // 32, 64.
        Reserve(std::max<std::size_t>(2 * capacity_, 16));
    }
    value_type* const place = data_ + index;
    std::memmove(static_cast<void*>(place + 1), place, (size_ - index) * sizeof(value_type));
    ++size_;
    return *::new (place) value_type(entry);
}

LimitEntries::value_type* LimitEntries::AppendPlaces(std::size_t count) {
    // size_ never exceeds capacity_, so this subtraction cannot wrap, whereas size_ + count could.
    if (count > capacity_ - size_) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(value_type) - size_) {
            throw std::bad_alloc();
        }
        Reserve(std::max(size_ + count, 2 * capacity_));
    }
    value_type* const first = data_ + size_;
    size_ += count;
    return first;
}

void LimitEntries::Reserve(std::size_t capacity) {
    // Allocated before the old array is freed, so a throwing operator new leaves the entries
    // intact.
    auto* const grown = static_cast<value_type*>(::operator new(capacity * sizeof(value_type)));
    if (size_ > 0) {
        std::memcpy(static_cast<void*>(grown), data_, size_ * sizeof(value_type));
    }
    ::operator delete(data_);
    data_ = grown;
    capacity_ = capacity;
}

}  // namespace qrv
