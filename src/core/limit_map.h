// The limit table's container: an ordered map from key text to signed 32-bit limit. Entries are
// kept in one array sorted by key (compared byte by byte, as std::string compares), each key
// once; the key texts are owned by the map. A table filled in key order is built by appending.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "core/key_text_store.h"

namespace qrv {

// The key text head + "_" + tail, compared without being joined.
struct JoinedKey {
    std::string_view head;
    std::string_view tail;
};

// Less than 0, 0 or greater than 0 as key is before, equal to or after the joined text.
int CompareKeys(std::string_view key, const JoinedKey& joined);

class LimitMap {
  public:
    using key_type = std::string_view;
    using mapped_type = std::int32_t;
    using value_type = std::pair<std::string_view, std::int32_t>;
    using size_type = std::size_t;
    // Entries are only read through iterators, so keys and their order stay intact.
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    LimitMap() = default;
    LimitMap(const LimitMap&) = delete;
    LimitMap& operator=(const LimitMap&) = delete;

    bool empty() const noexcept { return entries_.empty(); }
    size_type size() const noexcept { return entries_.size(); }
    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }

    // The first entry whose key is not before key.
    const_iterator lower_bound(std::string_view key) const;
    // The entry of key, or end(); nothing is inserted.
    const_iterator find(std::string_view key) const;
    const_iterator find(const JoinedKey& key) const;
    size_type count(std::string_view key) const { return find(key) == end() ? 0 : 1; }
    // The limit of key; std::out_of_range when it is absent.
    const mapped_type& at(std::string_view key) const;
    // The limit of key, inserted with the value 0 when absent.
    mapped_type& operator[](std::string_view key);
    void clear() noexcept;

    // Makes room for entries more entries whose keys hold keyBytes characters in all.
    void reserve(size_type entries, size_type keyBytes);
    // Appends an entry with value and returns the keyLength characters of its key for the caller
    // to write; room (at least keyLength) characters may be written there, past the key into
    // space that later keys take. The caller guarantees that the key is after every key present.
    char* AppendInOrder(size_type keyLength, mapped_type value, size_type room) {
        char* const text = keys_.Allocate(keyLength, room);
        // Built in place from its parts: a key made first and then copied in would be stored in
        // halves and read back whole, which stalls the processor on every entry.
        entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(text, keyLength),
                              std::forward_as_tuple(value));
        return text;
    }

  private:
    std::vector<value_type> entries_;  // ascending by key
    KeyTextStore keys_;
};

}  // namespace qrv
