// The parts that limit keys are made of, and their order. A key is the pair's part ECU + "_" +
// Vehicule + "_", the calibration's part RefCalibration + "_", and the parameter name. Taking the
// pairs, the calibrations and the names each in ascending order gives the keys in ascending order
// when, from one part to the next of the same kind, the texts differ at a character that both of
// them have (so that neither is the start of the other); names, which end the key, need only
// ascend. A table of such keys is built by appending.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qrv {

// A key part in a slot of Size characters, so that it is written into a key by one copy of that
// fixed size (inlined, where a copy of any length is a call). The copy writes past the part into
// room that the next part or the next key takes.
template <std::size_t Size>
struct PartSlot {
    static constexpr std::size_t kSize = Size;

    std::array<char, Size> characters{};
    std::size_t length = 0;

    // Whether piece fits after the characters already there.
    constexpr bool Fits(std::string_view piece) const { return piece.size() <= Size - length; }
    // Appends piece, which must fit.
    constexpr void Append(std::string_view piece) {
        for (const char c : piece) {
            characters[length++] = c;
        }
    }
    constexpr std::string_view View() const { return {characters.data(), length}; }
    void WriteTo(char* to) const { std::memcpy(to, characters.data(), Size); }
};

enum class TextOrder { Before, StartOf, Same, After };

// How a compares with b, byte by byte; StartOf when a is a proper start of b.
constexpr TextOrder CompareTexts(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    const int order = a.substr(0, common).compare(b.substr(0, common));
    if (order != 0) {
        return order < 0 ? TextOrder::Before : TextOrder::After;
    }
    if (a.size() == b.size()) {
        return TextOrder::Same;
    }
    return a.size() < b.size() ? TextOrder::StartOf : TextOrder::After;
}

// Indexes of parts in the ascending order of their texts; only the first count are used.
inline constexpr std::size_t kMostOrderedParts = 32;
using PartOrder = std::array<std::uint8_t, kMostOrderedParts>;

// textOf(i) is the text of part i, for i below count (at most kMostOrderedParts).
template <typename TextOf>
constexpr PartOrder AscendingOrder(std::size_t count, TextOf textOf) {
    PartOrder order{};
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t j = i;
        for (; j > 0 && CompareTexts(textOf(i), textOf(order[j - 1])) < TextOrder::Same; --j) {
            order[j] = order[j - 1];
        }
        order[j] = static_cast<std::uint8_t>(i);
    }
    return order;
}

// Whether each part, in order, is before the next by a character that both have, or, when
// startAllowed, also as its start.
template <typename TextOf>
constexpr bool Ascends(const PartOrder& order, std::size_t count, TextOf textOf, bool startAllowed) {
    for (std::size_t i = 1; i < count; ++i) {
        const TextOrder relation = CompareTexts(textOf(order[i - 1]), textOf(order[i]));
        if (!(relation == TextOrder::Before || (startAllowed && relation == TextOrder::StartOf))) {
            return false;
        }
    }
    return true;
}

}  // namespace qrv
