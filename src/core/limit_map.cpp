#include "core/limit_map.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace qrv {

namespace {

constexpr char kKeySeparator = '_';

// The eight bytes at text as one number that orders as they do (the first byte the highest).
inline std::uint64_t OrderedWord(const char* text) {
    std::uint64_t word = 0;
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(&word, text, sizeof word);
    word = __builtin_bswap64(word);
#else
    for (std::size_t i = 0; i < sizeof word; ++i) {
        word = word << 8 | static_cast<unsigned char>(text[i]);
    }
#endif
    return word;
}

// Less than 0, 0 or greater than 0 as the first count bytes of a are before, equal to or after
// those of b, compared as unsigned bytes: eight at a time, then the rest one by one. Keys share
// long starts, and a call of memcmp costs more than these few steps.
inline int CompareBytes(const char* a, const char* b, std::size_t count) {
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= count; i += sizeof(std::uint64_t)) {
        const std::uint64_t wordA = OrderedWord(a + i);
        const std::uint64_t wordB = OrderedWord(b + i);
        if (wordA != wordB) {
            return wordA < wordB ? -1 : 1;
        }
    }
    for (; i < count; ++i) {
        const auto byteA = static_cast<unsigned char>(a[i]);
        const auto byteB = static_cast<unsigned char>(b[i]);
        if (byteA != byteB) {
            return byteA < byteB ? -1 : 1;
        }
    }
    return 0;
}

// Three-way comparison of a and b as std::string compares them.
inline int CompareTexts(std::string_view a, std::string_view b) {
    const int order = CompareBytes(a.data(), b.data(), std::min(a.size(), b.size()));
    if (order != 0) {
        return order;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Less than 0, 0 or greater than 0 as key is before, equal to or after the joined text.
inline int CompareKeys(std::string_view key, const JoinedKey& joined) {
    const int headOrder =
        CompareBytes(key.data(), joined.head.data(), std::min(key.size(), joined.head.size()));
    if (headOrder != 0) {
        return headOrder;
    }
    if (key.size() <= joined.head.size()) {
        return -1;  // key is the head or its start
    }
    key.remove_prefix(joined.head.size());
    if (key.front() != kKeySeparator) {
        return static_cast<unsigned char>(key.front()) < static_cast<unsigned char>(kKeySeparator) ? -1 : 1;
    }
    key.remove_prefix(1);
    return CompareTexts(key, joined.tail);
}

}  // namespace

LimitMap::const_iterator LimitMap::lower_bound(std::string_view key) const {
    return std::lower_bound(
        entries_.begin(), entries_.end(), key,
        [](const value_type& entry, std::string_view k) { return CompareTexts(entry.first, k) < 0; });
}

LimitMap::const_iterator LimitMap::find(std::string_view key) const {
    const auto entry = lower_bound(key);
    return entry != end() && entry->first == key ? entry : end();
}

LimitMap::const_iterator LimitMap::find(const JoinedKey& key) const {
    const auto entry =
        std::lower_bound(entries_.begin(), entries_.end(), key,
                         [](const value_type& e, const JoinedKey& k) { return CompareKeys(e.first, k) < 0; });
    return entry != end() && CompareKeys(entry->first, key) == 0 ? entry : end();
}

const LimitMap::mapped_type& LimitMap::at(std::string_view key) const {
    const auto entry = find(key);
    if (entry == end()) {
        throw std::out_of_range("LimitMap::at");
    }
    return entry->second;
}

LimitMap::mapped_type& LimitMap::operator[](std::string_view key) {
    const auto index = static_cast<std::size_t>(lower_bound(key) - begin());
    if (index < entries_.size() && entries_[index].first == key) {
        return entries_[index].second;
    }
    char* const text = keys_.Allocate(key.size());
    if (!key.empty()) {
        std::memcpy(text, key.data(), key.size());
    }
    return entries_.Insert(index, value_type{std::string_view(text, key.size()), 0}).second;
}

void LimitMap::clear() noexcept {
    entries_.clear();
    keys_.Clear();
}

LimitMap::OrderedAppender LimitMap::AppendInOrder(size_type entries, size_type keyBytes, size_type room) {
    // The places of the entries and the characters of their keys are made once, then written
    // through plain pointers: no check or bookkeeping per entry.
    char* const text = keys_.Allocate(keyBytes, keyBytes + room);
    return {entries_.AppendPlaces(entries), text};
}

}  // namespace qrv
