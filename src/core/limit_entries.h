// The entries of a limit table, in one array. An entry (key view and limit) is trivially copyable
// and destructible, so the array moves entries with memmove, and entries appended in a run are
// made where they are written, without being set to zero first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace qrv {

// One entry: its members are named as those of a map's pairs.
struct LimitEntry {
    std::string_view first;  // the key; its characters are owned by the table
    std::int32_t second;     // the limit
};

class LimitEntries {
  public:
    using value_type = LimitEntry;
    static_assert(std::is_trivially_copyable_v<value_type> && std::is_trivially_destructible_v<value_type>);

    LimitEntries() = default;
    ~LimitEntries();
    LimitEntries(const LimitEntries&) = delete;
    LimitEntries& operator=(const LimitEntries&) = delete;

    bool empty() const noexcept { return size_ == 0; }
    std::size_t size() const noexcept { return size_; }
    const value_type* begin() const noexcept { return data_; }
    const value_type* end() const noexcept { return data_ + size_; }
    value_type& operator[](std::size_t index) noexcept { return data_[index]; }

    // Inserts entry before the entry at index (or at the end) and returns it.
    value_type& Insert(std::size_t index, const value_type& entry);
    // Adds count places at the end and returns the first; the caller makes an entry in each
    // (placement new) before anything reads them.
    value_type* AppendPlaces(std::size_t count);
    void clear() noexcept { size_ = 0; }

  private:
    void Reserve(std::size_t capacity);

    value_type* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace qrv
