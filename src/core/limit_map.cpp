#include "core/limit_map.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace qrv {

namespace {

constexpr std::string_view kKeySeparator = "_";

}  // namespace

int CompareKeys(std::string_view key, const JoinedKey& joined) {
    for (const std::string_view part : {joined.head, kKeySeparator, joined.tail}) {
        const std::size_t common = std::min(key.size(), part.size());
        const int order = key.substr(0, common).compare(part.substr(0, common));
        if (order != 0) {
            return order;
        }
        if (key.size() < part.size()) {
            return -1;
        }
        key.remove_prefix(part.size());
    }
    return key.empty() ? 0 : 1;
}

LimitMap::const_iterator LimitMap::lower_bound(std::string_view key) const {
    return std::lower_bound(entries_.begin(), entries_.end(), key,
                            [](const value_type& entry, std::string_view k) { return entry.first < k; });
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
    const auto position = entries_.begin() + (lower_bound(key) - begin());
    if (position != entries_.end() && position->first == key) {
        return position->second;
    }
    char* const text = keys_.Allocate(key.size());
    if (!key.empty()) {
        std::memcpy(text, key.data(), key.size());
    }
    return entries_.emplace(position, std::string_view(text, key.size()), 0)->second;
}

void LimitMap::clear() noexcept {
    entries_.clear();
    keys_.Clear();
}

void LimitMap::reserve(size_type entries, size_type keyBytes) {
    entries_.reserve(entries_.size() + entries);
    keys_.Reserve(keyBytes);
}

}  // namespace qrv
