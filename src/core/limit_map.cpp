#include "core/limit_map.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace qrv {

namespace {

// Less than 0, 0 or greater than 0 as the first count bytes of a are before, equal to or after
// those of b, compared as unsigned bytes. Eight bytes are compared at a time, each eight as one
// number whose order is theirs: keys share long starts (the engine type, the vehicle), and a call
// of memcmp costs more than these few steps.
inline int CompareBytes(const char* a, const char* b, std::size_t count) {
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= count; i += sizeof(std::uint64_t)) {
        std::uint64_t wordA = 0;
        std::uint64_t wordB = 0;
        std::memcpy(&wordA, a + i, sizeof wordA);
        std::memcpy(&wordB, b + i, sizeof wordB);
        if (wordA != wordB) {
            if constexpr (std::endian::native == std::endian::little) {
                wordA = __builtin_bswap64(wordA);
                wordB = __builtin_bswap64(wordB);
            }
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
    if (const int order = CompareBytes(a.data(), b.data(), std::min(a.size(), b.size())); order != 0) {
        return order;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

void LimitMap::assign(std::span<const value_type> image) {
    own_.clear();
    ownKeys_.clear();
    entries_ = image;
    sharesImage_ = true;
}

LimitMap::const_iterator LimitMap::lower_bound(std::string_view key) const {
    return std::lower_bound(begin(), end(), key, [](const value_type& entry, std::string_view k) {
        return CompareTexts(entry.first, k) < 0;
    });
}

LimitMap::const_iterator LimitMap::find(std::string_view key) const {
    const auto entry = lower_bound(key);
    return entry != end() && CompareTexts(entry->first, key) == 0 ? entry : end();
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
    MakeOwnEntries();
    if (index < own_.size() && CompareTexts(own_[index].first, key) == 0) {
        return own_[index].second;
    }
    const std::string& text = ownKeys_.emplace_front(key);
    own_.insert(own_.begin() + static_cast<std::ptrdiff_t>(index), value_type{text, 0});
    entries_ = own_;
    return own_[index].second;
}

void LimitMap::clear() noexcept {
    own_.clear();
    ownKeys_.clear();
    entries_ = own_;
    sharesImage_ = false;
}

void LimitMap::MakeOwnEntries() {
    if (!sharesImage_) {
        return;
    }
    // Room for the entry that operator[] may insert next, so that it takes no second allocation.
    own_.reserve(entries_.size() + 1);
    own_.assign(entries_.begin(), entries_.end());
    entries_ = own_;
    sharesImage_ = false;
}

}  // namespace qrv
