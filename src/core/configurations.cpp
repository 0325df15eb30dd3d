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

// A key part in a slot of Size characters, so that it is written into a key by one copy of that
// fixed size (inlined, where a copy of any size is a call). The copy writes past the part into
// room that the next part or the next key takes.
template <std::size_t Size>
struct PartSlot {
    std::array<char, Size> characters{};
    std::size_t length = 0;

    // Appends piece, which must fit.
    constexpr void Append(std::string_view piece) {
        for (const char c : piece) {
            characters[length++] = c;
        }
    }
    void WriteTo(char* to) const { std::memcpy(to, characters.data(), Size); }
};

using PairSlot = PartSlot<16>;
using CalibrationSlot = PartSlot<16>;
using NameSlot = PartSlot<32>;
// What the three copies of one key may write from its start.
constexpr std::size_t kKeyRoom =
    sizeof(PairSlot::characters) + sizeof(CalibrationSlot::characters) + sizeof(NameSlot::characters);

// The pairs' parts in key order, written out at compile time.
constexpr bool PairPartsFitTheirSlots() {
    for (std::size_t i = 0; i < kSupportedPairs.size(); ++i) {
        if (PairPart(i).Length() > sizeof(PairSlot::characters)) {
            return false;
        }
    }
    return true;
}
static_assert(PairPartsFitTheirSlots(), "an engine/vehicle pair too long for its slot");

constexpr std::array<PairSlot, kSupportedPairs.size()> PairSlotsInKeyOrder() {
    std::array<PairSlot, kSupportedPairs.size()> slots{};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const EngineVehiclePair& pair = kSupportedPairs[kPairsInKeyOrder[i]];
        slots[i].Append(pair.ecu);
        slots[i].Append("_");
        slots[i].Append(pair.vehicle);
        slots[i].Append("_");
    }
    return slots;
}
constexpr std::array<PairSlot, kSupportedPairs.size()> kPairSlots = PairSlotsInKeyOrder();

PiecedText CalibrationPart(ConstSpan<std::string_view> calibrations, std::size_t i) {
    return {{calibrations.data[i], "_"}};
}

PiecedText NamePart(ConstSpan<LimitParameter> parameters, std::size_t i) {
    return {{parameters.data[i].name}};
}

// The calibrations' and the parameters' parts in key order, in their slots.
struct OrderedParts {
    std::array<CalibrationSlot, kMostOrderedParts> calibrations{};
    std::array<NameSlot, kMostOrderedParts> names{};
    std::array<std::int32_t, kMostOrderedParts> values{};
};

// Puts the parts in key order into their slots; false when there are too many, when one does not
// fit its slot, or when, in key order, one is not before the next by a character that both have
// (a name may also be the start of the next).
bool OrderParts(ConstSpan<std::string_view> calibrations, ConstSpan<LimitParameter> parameters,
                OrderedParts& ordered) {
    if (calibrations.size > kMostOrderedParts || parameters.size > kMostOrderedParts) {
        return false;
    }
    const auto calibrationPart = [&](std::size_t i) { return CalibrationPart(calibrations, i); };
    const auto namePart = [&](std::size_t i) { return NamePart(parameters, i); };
    const PartOrder calibrationOrder = AscendingOrder(calibrations.size, calibrationPart);
    const PartOrder nameOrder = AscendingOrder(parameters.size, namePart);
    if (!Ascends(calibrationOrder, calibrations.size, calibrationPart, false) ||
        !Ascends(nameOrder, parameters.size, namePart, true)) {
        return false;
    }
    for (std::size_t c = 0; c < calibrations.size; ++c) {
        const std::string_view calibration = calibrations.data[calibrationOrder[c]];
        if (calibration.size() + 1 > sizeof(CalibrationSlot::characters)) {
            return false;
        }
        ordered.calibrations[c].Append(calibration);
        ordered.calibrations[c].Append("_");
    }
    for (std::size_t n = 0; n < parameters.size; ++n) {
        const LimitParameter& parameter = parameters.data[nameOrder[n]];
        if (parameter.name.size() > sizeof(NameSlot::characters)) {
            return false;
        }
        ordered.names[n].Append(parameter.name);
        ordered.values[n] = parameter.value;
    }
    return true;
}

// Room for every key: each pair part, calibration part and name appears in many keys.
void ReserveForKeys(LimitMap& table, const OrderedParts& ordered, std::size_t calibrations,
                    std::size_t parameters) {
    std::size_t pairBytes = 0, calibrationBytes = 0, nameBytes = 0;
    for (const PairSlot& pair : kPairSlots) {
        pairBytes += pair.length;
    }
    for (std::size_t c = 0; c < calibrations; ++c) {
        calibrationBytes += ordered.calibrations[c].length;
    }
    for (std::size_t n = 0; n < parameters; ++n) {
        nameBytes += ordered.names[n].length;
    }
    const std::size_t pairs = kPairSlots.size();
    table.reserve(pairs * calibrations * parameters, pairBytes * calibrations * parameters +
                                                         calibrationBytes * pairs * parameters +
                                                         nameBytes * pairs * calibrations + kKeyRoom);
}

// Fills an empty table by appending its keys in ascending order; false, with nothing done, when
// the parts do not allow it.
bool FillInKeyOrder(LimitMap& table, ConstSpan<std::string_view> calibrations,
                    ConstSpan<LimitParameter> parameters) {
    OrderedParts ordered;
    if (!table.empty() || !kPairPartsAscend || !OrderParts(calibrations, parameters, ordered)) {
        return false;
    }
    ReserveForKeys(table, ordered, calibrations.size, parameters.size);
    for (const PairSlot& pair : kPairSlots) {
        for (std::size_t c = 0; c < calibrations.size; ++c) {
            const CalibrationSlot& calibration = ordered.calibrations[c];
            const std::size_t prefixLength = pair.length + calibration.length;
            for (std::size_t n = 0; n < parameters.size; ++n) {
                const NameSlot& name = ordered.names[n];
                char* const key =
                    table.AppendInOrder(prefixLength + name.length, ordered.values[n], kKeyRoom);
                pair.WriteTo(key);
                calibration.WriteTo(key + pair.length);
                name.WriteTo(key + prefixLength);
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
