#include "core/configurations.h"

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

void CopyText(char* to, std::string_view text) {
    std::char_traits<char>::copy(to, text.data(), text.size());
}

// Fills an empty table by appending its keys in ascending order; false, with nothing done, when
// the parts do not allow it.
bool FillInKeyOrder(LimitMap& table, ConstSpan<std::string_view> calibrations,
                    ConstSpan<LimitParameter> parameters) {
    if (!table.empty() || !kPairPartsAscend || calibrations.size > kMostOrderedParts ||
        parameters.size > kMostOrderedParts) {
        return false;
    }
    const auto calibrationPart = [&](std::size_t i) { return PiecedText{{calibrations.data[i], "_"}}; };
    const auto namePart = [&](std::size_t i) { return PiecedText{{parameters.data[i].name}}; };
    const PartOrder calibrationOrder = AscendingOrder(calibrations.size, calibrationPart);
    const PartOrder nameOrder = AscendingOrder(parameters.size, namePart);
    if (!Ascends(calibrationOrder, calibrations.size, calibrationPart, false) ||
        !Ascends(nameOrder, parameters.size, namePart, true)) {
        return false;
    }

    std::size_t pairBytes = 0, calibrationBytes = 0, nameBytes = 0;
    for (std::size_t i = 0; i < kSupportedPairs.size(); ++i) {
        pairBytes += PairPart(i).Length();
    }
    for (std::size_t i = 0; i < calibrations.size; ++i) {
        calibrationBytes += calibrationPart(i).Length();
    }
    for (std::size_t i = 0; i < parameters.size; ++i) {
        nameBytes += parameters.data[i].name.size();
    }
    const std::size_t pairs = kSupportedPairs.size();
    table.reserve(pairs * calibrations.size * parameters.size,
                  pairBytes * calibrations.size * parameters.size +
                      calibrationBytes * pairs * parameters.size + nameBytes * pairs * calibrations.size);

    std::string prefix;
    for (std::size_t p = 0; p < pairs; ++p) {
        const EngineVehiclePair& pair = kSupportedPairs[kPairsInKeyOrder[p]];
        for (std::size_t c = 0; c < calibrations.size; ++c) {
            prefix.assign(pair.ecu).append(1, '_').append(pair.vehicle).append(1, '_');
            prefix.append(calibrations.data[calibrationOrder[c]]).append(1, '_');
            for (std::size_t n = 0; n < parameters.size; ++n) {
                const LimitParameter& parameter = parameters.data[nameOrder[n]];
                char* const key = table.AppendInOrder(prefix.size() + parameter.name.size(), parameter.value);
                CopyText(key, prefix);
                CopyText(key + prefix.size(), parameter.name);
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
