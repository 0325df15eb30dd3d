#include "core/configurations.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace qrv {

namespace {

// ---- Key order of the parts of a key ------------------------------------------------------------
// A key is the pair's part ECU + "_" + Vehicule + "_", the calibration's part RefCalibration + "_",
// and the parameter name. Taking the pairs, the calibrations and the names each in ascending order
// gives the keys in ascending order when, from one part to the next of the same kind, the texts
// differ at a character that both of them have (so neither is the start of the other); names,
// which end the key, need only ascend. The table is then built by appending.

// A text given as up to four consecutive pieces, read character by character without joining.
struct PiecedText {
    std::array<std::string_view, 4> pieces{};

    constexpr std::size_t Length() const {
        std::size_t length = 0;
        for (const std::string_view piece : pieces) {
            length += piece.size();
        }
        return length;
    }
    constexpr unsigned char At(std::size_t index) const {
        for (const std::string_view piece : pieces) {
            if (index < piece.size()) {
                return static_cast<unsigned char>(piece[index]);
            }
            index -= piece.size();
        }
        return 0;
    }
};

enum class Order { Before, StartOf, Same, After };

// How a compares with b, byte by byte; StartOf when a is a proper start of b.
constexpr Order CompareTexts(const PiecedText& a, const PiecedText& b) {
    const std::size_t lengthA = a.Length();
    const std::size_t lengthB = b.Length();
    for (std::size_t i = 0; i < lengthA && i < lengthB; ++i) {
        if (a.At(i) != b.At(i)) {
            return a.At(i) < b.At(i) ? Order::Before : Order::After;
        }
    }
    if (lengthA == lengthB) {
        return Order::Same;
    }
    return lengthA < lengthB ? Order::StartOf : Order::After;
}

// Indexes of parts in the ascending order of their texts; only the first count are used.
constexpr std::size_t kMostOrderedParts = 32;
using PartOrder = std::array<std::uint8_t, kMostOrderedParts>;

template <typename TextOf>
constexpr PartOrder AscendingOrder(std::size_t count, TextOf textOf) {
    PartOrder order{};
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t j = i;
        for (; j > 0 && CompareTexts(textOf(i), textOf(order[j - 1])) < Order::Same; --j) {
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
        const Order relation = CompareTexts(textOf(order[i - 1]), textOf(order[i]));
        if (!(relation == Order::Before || (startAllowed && relation == Order::StartOf))) {
            return false;
        }
    }
    return true;
}

constexpr PiecedText PairPart(std::size_t index) {
    return {{kSupportedPairs[index].ecu, "_", kSupportedPairs[index].vehicle, "_"}};
}

static_assert(kSupportedPairs.size() <= kMostOrderedParts);
constexpr PartOrder kPairsInKeyOrder = AscendingOrder(kSupportedPairs.size(), PairPart);
constexpr bool kPairPartsAscend = Ascends(kPairsInKeyOrder, kSupportedPairs.size(), PairPart, false);

// ---- Filling ------------------------------------------------------------------------------------

// A key prefix of at most kMostPrefixLength characters, written out piece by piece.
constexpr std::size_t kMostPrefixLength = 48;

struct ShortText {
    std::array<char, kMostPrefixLength> characters{};
    std::size_t length = 0;

    // Appends piece, which must fit.
    constexpr void Append(std::string_view piece) {
        for (const char c : piece) {
            characters[length++] = c;
        }
    }
    constexpr std::string_view View() const { return {characters.data(), length}; }
};

// The pairs' parts, in key order, written out at compile time.
constexpr std::size_t kMostPairPartLength = 16;

constexpr std::array<ShortText, kSupportedPairs.size()> PairPartsInKeyOrder() {
    std::array<ShortText, kSupportedPairs.size()> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const EngineVehiclePair& pair = kSupportedPairs[kPairsInKeyOrder[i]];
        parts[i].Append(pair.ecu);
        parts[i].Append("_");
        parts[i].Append(pair.vehicle);
        parts[i].Append("_");
    }
    return parts;
}

constexpr bool PairPartsAreShort() {
    for (std::size_t i = 0; i < kSupportedPairs.size(); ++i) {
        if (PairPart(i).Length() > kMostPairPartLength) {
            return false;
        }
    }
    return true;
}
static_assert(PairPartsAreShort(), "an engine/vehicle pair too long for the key prefix");
constexpr std::array<ShortText, kSupportedPairs.size()> kPairPartTexts = PairPartsInKeyOrder();

// Names of at most kMostNameLength characters, each in a slot of that size, so that a key is
// written with two copies of fixed size (inlined, where copies of any size are calls): the
// prefix's whole buffer, then the name's slot after the prefix. Both write past the key into
// room that the next key takes.
constexpr std::size_t kMostNameLength = 32;

struct NameSlot {
    std::array<char, kMostNameLength> characters{};
    std::size_t length = 0;
    std::int32_t value = 0;
};

// Whether the parts allow appending: in ascending order each is before the next by a character
// both have (names may also start the next), and every prefix and name fits.
bool PartsAllowAppending(ConstSpan<std::string_view> calibrations, const PartOrder& calibrationOrder,
                         ConstSpan<LimitParameter> parameters, const PartOrder& nameOrder) {
    for (const std::string_view calibration : calibrations) {
        if (calibration.size() + 1 > kMostPrefixLength - kMostPairPartLength) {
            return false;
        }
    }
    for (const LimitParameter& parameter : parameters) {
        if (parameter.name.size() > kMostNameLength) {
            return false;
        }
    }
    return Ascends(
               calibrationOrder, calibrations.size,
               [&](std::size_t i) {
                   return PiecedText{{calibrations.data[i], "_"}};
               },
               false) &&
           Ascends(
               nameOrder, parameters.size,
               [&](std::size_t i) { return PiecedText{{parameters.data[i].name}}; }, true);
}

// Room for every key: each pair part, calibration part and name appears in many keys.
void ReserveForKeys(LimitMap& table, ConstSpan<std::string_view> calibrations,
                    ConstSpan<LimitParameter> parameters) {
    std::size_t pairBytes = 0, calibrationBytes = 0, nameBytes = 0;
    for (const ShortText& part : kPairPartTexts) {
        pairBytes += part.length;
    }
    for (const std::string_view calibration : calibrations) {
        calibrationBytes += calibration.size() + 1;
    }
    for (const LimitParameter& parameter : parameters) {
        nameBytes += parameter.name.size();
    }
    const std::size_t pairs = kSupportedPairs.size();
    table.reserve(pairs * calibrations.size * parameters.size,
                  pairBytes * calibrations.size * parameters.size +
                      calibrationBytes * pairs * parameters.size + nameBytes * pairs * calibrations.size +
                      kMostPrefixLength + kMostNameLength);
}

// Fills an empty table by appending its keys in ascending order; false, with nothing done, when
// the parts do not allow it.
bool FillInKeyOrder(LimitMap& table, ConstSpan<std::string_view> calibrations,
                    ConstSpan<LimitParameter> parameters) {
    if (!table.empty() || !kPairPartsAscend || calibrations.size > kMostOrderedParts ||
        parameters.size > kMostOrderedParts) {
        return false;
    }
    const PartOrder calibrationOrder = AscendingOrder(calibrations.size, [&](std::size_t i) {
        return PiecedText{{calibrations.data[i], "_"}};
    });
    const PartOrder nameOrder =
        AscendingOrder(parameters.size, [&](std::size_t i) { return PiecedText{{parameters.data[i].name}}; });
    if (!PartsAllowAppending(calibrations, calibrationOrder, parameters, nameOrder)) {
        return false;
    }
    std::array<NameSlot, kMostOrderedParts> names{};
    for (std::size_t n = 0; n < parameters.size; ++n) {
        const LimitParameter& parameter = parameters.data[nameOrder[n]];
        std::char_traits<char>::copy(names[n].characters.data(), parameter.name.data(),
                                     parameter.name.size());
        names[n].length = parameter.name.size();
        names[n].value = parameter.value;
    }
    ReserveForKeys(table, calibrations, parameters);
    for (const ShortText& pairPart : kPairPartTexts) {
        for (std::size_t c = 0; c < calibrations.size; ++c) {
            ShortText prefix = pairPart;
            prefix.Append(calibrations.data[calibrationOrder[c]]);
            prefix.Append("_");
            const std::size_t room = std::max(kMostPrefixLength, prefix.length + kMostNameLength);
            for (std::size_t n = 0; n < parameters.size; ++n) {
                char* const key = table.AppendInOrder(prefix.length + names[n].length, names[n].value, room);
                std::memcpy(key, prefix.characters.data(), kMostPrefixLength);
                std::memcpy(key + prefix.length, names[n].characters.data(), kMostNameLength);
            }
        }
    }
    return true;
}

// Sets every entry by assignment, in the order of the lists: what filling means.
void FillByAssignment(LimitMap& table, ConstSpan<std::string_view> calibrations,
                      ConstSpan<LimitParameter> parameters) {
    std::string key;
    for (const EngineVehiclePair& pair : kSupportedPairs) {
        for (const std::string_view calibration : calibrations) {
            const std::string prefix = C_QRV::MakeConfigPrefix(pair.ecu, pair.vehicle, calibration);
            for (const LimitParameter& parameter : parameters) {
                key.assign(prefix).append(1, '_').append(parameter.name);
                table[key] = parameter.value;
            }
        }
    }
}

}  // namespace

void FillLimitTable(LimitMap& table, ConstSpan<std::string_view> calibrations,
                    ConstSpan<LimitParameter> parameters) {
    if (!FillInKeyOrder(table, calibrations, parameters)) {
        FillByAssignment(table, calibrations, parameters);
    }
}

}  // namespace qrv
