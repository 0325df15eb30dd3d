// The limit table's container: an ordered map from key text to signed 32-bit limit. Entries are
// kept in one array sorted by key (compared byte by byte, as std::string compares), each key
// once; the key texts are owned by the map. A table filled in key order is built by appending.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <utility>

#include "core/key_text_store.h"
#include "core/limit_entries.h"

namespace qrv {

// The key text head + "_" + tail, compared without being joined.
struct JoinedKey {
    std::string_view head;
    std::string_view tail;
};

class LimitMap {
  public:
    using key_type = std::string_view;
    using mapped_type = std::int32_t;
    using value_type = LimitEntries::value_type;
    using size_type = std::size_t;
    // Entries are only read through iterators, so keys and their order stay intact.
    using const_iterator = const value_type*;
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

    // Writes entries at the end of the table, one after the other, each with a key after every
    // key before it (which the user of an appender guarantees).
    class OrderedAppender {
      public:
        // Fills the next entry with value and returns the keyLength characters of its key for the
        // caller to write. Past them, up to the room given to AppendInOrder, characters may be
        // written too: later keys take that space.
        char* Next(size_type keyLength, mapped_type value) {
            ::new (entry_) value_type{std::string_view(text_, keyLength), value};
            ++entry_;
            char* const text = text_;
            text_ += keyLength;
            return text;
        }

      private:
        friend class LimitMap;
        OrderedAppender(value_type* entry, char* text) : entry_(entry), text_(text) {}

        value_type* entry_;
        char* text_;
    };

    // Adds entries entries at the end, to be filled by exactly that many calls of the appender's
    // Next, whose keys hold keyBytes characters in all; room more characters may be written past
    // the last key.
    OrderedAppender AppendInOrder(size_type entries, size_type keyBytes, size_type room);

  private:
    LimitEntries entries_;  // ascending by key
    KeyTextStore keys_;
};

}  // namespace qrv
