/*
 * Gives each new value the next number, counted from 1, and finds known ones through a map.
 */
#include "logs/value_pool.h"

namespace qrv::tool::assembly {

std::uint32_t ValuePool::Number(std::string_view value) {
    const auto found = numbers_.find(value);
    if (found != numbers_.end()) {
        return found->second;
    }
    values_.emplace_back(value);
    const auto number = static_cast<std::uint32_t>(values_.size());
    // The key must view the stored string, as the caller's text may not last.
    numbers_.emplace(values_.back(), number);
    return number;
}

}  // namespace qrv::tool::assembly
