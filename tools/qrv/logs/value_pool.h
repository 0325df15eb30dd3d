// The values of a log's entries (frame bytes, texts), each kept once and known by its number, so
// that the readings of a log compare values by number and hold no copies.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qrv::tool::assembly {

class ValuePool {
  public:
    // The number of the value, the same for equal values; never 0.
    std::uint32_t Number(std::string_view value);
    const std::string& Value(std::uint32_t number) const { return values_[number - 1]; }

  private:
    std::deque<std::string> values_;  // their addresses stay, for the keys of numbers_
    std::unordered_map<std::string_view, std::uint32_t> numbers_;
};

}  // namespace qrv::tool::assembly
