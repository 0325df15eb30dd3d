// The limit table's container: an ordered map from key text to signed 32-bit limit. Entries are
// kept in one array sorted by key (compared byte by byte, as std::string compares), each key
// once. A table starts as a copy of a test's constant image (limit_image.h): it reads the image
// itself until it is first changed, and then changes its own copy of it, so that no change ever
// reaches the image or another table. The texts of keys inserted later are owned by the map.
#pragma once

#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qrv {

// One entry: its members are named as those of a map's pairs.
struct LimitEntry {
    std::string_view first;  // the key
    std::int32_t second;     // the limit
};

class LimitMap {
  public:
    using key_type = std::string_view;
    using mapped_type = std::int32_t;
    using value_type = LimitEntry;
    using size_type = std::size_t;
    // Entries are only read through iterators, so keys and their order stay intact.
    using const_iterator = const value_type*;
    using iterator = const_iterator;

    LimitMap() = default;
    LimitMap(const LimitMap&) = delete;
    LimitMap& operator=(const LimitMap&) = delete;

    // Replaces every entry by those of image, which holds each key once, in ascending order, and
    // outlives the map with its key texts (constant data). Nothing is copied until the table is
    // first changed: then the entries are copied in one allocation.
    void assign(std::span<const value_type> image);

    bool empty() const noexcept { return entries_.empty(); }
    size_type size() const noexcept { return entries_.size(); }
    const_iterator begin() const noexcept { return entries_.data(); }
    const_iterator end() const noexcept { return entries_.data() + entries_.size(); }

    // The first entry whose key is not before key.
    const_iterator lower_bound(std::string_view key) const;
    // The entry of key, or end(); nothing is inserted.
    const_iterator find(std::string_view key) const;
    size_type count(std::string_view key) const { return find(key) == end() ? 0 : 1; }
    // The limit of key; std::out_of_range when it is absent.
    const mapped_type& at(std::string_view key) const;
    // The limit of key, inserted with the value 0 when absent. The reference is valid until the
    // next insertion.
    mapped_type& operator[](std::string_view key);
    void clear() noexcept;

  private:
    // Copies the image's entries into own_ when entries_ still views the image.
    void MakeOwnEntries();

    std::span<const value_type> entries_;     // ascending by key: the image, or own_
    bool sharesImage_ = false;                // entries_ views the image given to assign
    std::vector<value_type> own_;             // the table's own entries, once it has been changed
    std::forward_list<std::string> ownKeys_;  // the texts of keys that operator[] inserted
};

}  // namespace qrv
