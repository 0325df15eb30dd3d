// A test's limit table as constant data: for every engine/vehicle pair, calibration reference
// and limit parameter, the entry ECU_Vehicule_RefCalibration_name with the parameter's value,
// made and sorted by key when the library is compiled. The lists may be in any order; a key that
// they give twice (a pair, a calibration or a parameter listed twice) stops the build.
//
//   using Image = LimitImage<kSupportedPairs, kCalibrations, kLimitParameters>;
//   table.assign(Image::kEntries);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/configurations.h"
#include "core/limit_map.h"

namespace qrv {

namespace limit_image {

// Texts one after the other in one array, each seen through its place.
template <std::size_t Count, std::size_t CharacterCount>
struct Texts {
    std::array<char, CharacterCount> characters{};
    std::array<std::size_t, Count> starts{};
    std::array<std::size_t, Count> lengths{};
    std::size_t count = 0;
    std::size_t end = 0;

    // Adds the text made of pieces, one after the other.
    constexpr void Add(std::initializer_list<std::string_view> pieces) {
        starts[count] = end;
        for (const std::string_view piece : pieces) {
            for (const char c : piece) {
                characters[end++] = c;
            }
        }
        lengths[count] = end - starts[count];
        ++count;
    }
    constexpr std::string_view operator[](std::size_t i) const {
        return {characters.data() + starts[i], lengths[i]};
    }
};

// The keys of a limit table and the value of each.
template <std::size_t Count, std::size_t CharacterCount>
struct Keys {
    Texts<Count, CharacterCount> texts;
    std::array<std::int32_t, Count> values{};
};

// Sorts items by less, by insertion: items that are already in order cost one comparison each.
template <typename Item, std::size_t Count, typename Less>
constexpr void InsertionSort(std::array<Item, Count>& items, Less less) {
    for (std::size_t i = 1; i < Count; ++i) {
        for (std::size_t j = i; j > 0 && less(items[j], items[j - 1]); --j) {
            std::swap(items[j], items[j - 1]);
        }
    }
}

// The indexes 0 to Count - 1 in the ascending order of textOf(index).
template <std::size_t Count, typename TextOf>
constexpr std::array<std::size_t, Count> AscendingOrder(TextOf textOf) {
    std::array<std::size_t, Count> order{};
    for (std::size_t i = 0; i < Count; ++i) {
        order[i] = i;
    }
    InsertionSort(order, [&](std::size_t a, std::size_t b) { return textOf(a) < textOf(b); });
    return order;
}

// Every key of the plain rule: the pair's part "ECU_Vehicule_", the calibration's part
// "RefCalibration_" and the parameter's name. Each kind of part is taken in the order of its
// texts, which gives the keys in their own order, or nearly so when a part is the start of
// another part of its kind (a vehicle "P1_X" beside "P1").
template <const auto& Pairs, const auto& Calibrations, const auto& Parameters>
constexpr auto MakeKeys() {
    constexpr std::size_t kPairCharacters = [] {
        std::size_t count = 0;
        for (const EngineVehiclePair& pair : Pairs) {
            count += pair.ecu.size() + pair.vehicle.size() + 2;
        }
        return count;
    }();
    constexpr std::size_t kCalibrationCharacters = [] {
        std::size_t count = 0;
        for (const std::string_view calibration : Calibrations) {
            count += calibration.size() + 1;
        }
        return count;
    }();
    constexpr std::size_t kNameCharacters = [] {
        std::size_t count = 0;
        for (const LimitParameter& parameter : Parameters) {
            count += parameter.name.size();
        }
        return count;
    }();
    constexpr std::size_t kKeyCount = Pairs.size() * Calibrations.size() * Parameters.size();
    constexpr std::size_t kKeyCharacters = kPairCharacters * Calibrations.size() * Parameters.size() +
                                           kCalibrationCharacters * Pairs.size() * Parameters.size() +
                                           kNameCharacters * Pairs.size() * Calibrations.size();

    Texts<Pairs.size(), kPairCharacters> pairs;
    for (const EngineVehiclePair& pair : Pairs) {
        pairs.Add({pair.ecu, "_", pair.vehicle, "_"});
    }
    Texts<Calibrations.size(), kCalibrationCharacters> calibrations;
    for (const std::string_view calibration : Calibrations) {
        calibrations.Add({calibration, "_"});
    }
    const auto pairOrder = AscendingOrder<Pairs.size()>([&](std::size_t i) { return pairs[i]; });
    const auto calibrationOrder =
        AscendingOrder<Calibrations.size()>([&](std::size_t i) { return calibrations[i]; });
    const auto nameOrder =
        AscendingOrder<Parameters.size()>([](std::size_t i) { return Parameters[i].name; });

    Keys<kKeyCount, kKeyCharacters> keys;
    for (const std::size_t pair : pairOrder) {
        for (const std::size_t calibration : calibrationOrder) {
            for (const std::size_t name : nameOrder) {
                keys.values[keys.texts.count] = Parameters[name].value;
                keys.texts.Add({pairs[pair], calibrations[calibration], Parameters[name].name});
            }
        }
    }
    return keys;
}

// The entries of keys, which is constant data of its own that they view, sorted by key.
template <std::size_t Count, std::size_t CharacterCount>
constexpr std::array<LimitEntry, Count> SortedEntries(const Keys<Count, CharacterCount>& keys) {
    std::array<LimitEntry, Count> entries{};
    for (std::size_t i = 0; i < Count; ++i) {
        entries[i] = {keys.texts[i], keys.values[i]};
    }
    InsertionSort(entries, [](const LimitEntry& a, const LimitEntry& b) { return a.first < b.first; });
    return entries;
}

// Whether every key is before the next: sorted, and none twice.
template <std::size_t Count>
constexpr bool StrictlyAscending(const std::array<LimitEntry, Count>& entries) {
    for (std::size_t i = 1; i < Count; ++i) {
        if (!(entries[i - 1].first < entries[i].first)) {
            return false;
        }
    }
    return true;
}

}  // namespace limit_image

// The image of the limit table of Pairs x Calibrations x Parameters: arrays of
// EngineVehiclePair, of std::string_view and of LimitParameter with static storage.
template <const auto& Pairs, const auto& Calibrations, const auto& Parameters>
struct LimitImage {
  private:
    static constexpr auto kKeys = limit_image::MakeKeys<Pairs, Calibrations, Parameters>();

  public:
    static constexpr std::size_t kSize = Pairs.size() * Calibrations.size() * Parameters.size();
    // Every entry, in ascending order of its key.
    static constexpr std::array<LimitEntry, kSize> kEntries = limit_image::SortedEntries(kKeys);

    static_assert(limit_image::StrictlyAscending(kEntries),
                  "a limit key is made twice: an engine/vehicle pair, a calibration reference or a limit "
                  "parameter is listed twice");
};

}  // namespace qrv
