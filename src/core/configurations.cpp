// Filling a limit table with every supported configuration. Where the parts of the keys allow it
// (key_parts.h), the keys are written in ascending order straight into the table's storage;
// otherwise each entry is set by assignment, which is what filling means in any case.
#include "core/configurations.h"

#include <string>

#include "core/key_parts.h"

namespace qrv {

namespace {

// ---- The pairs' parts, in key order, written out at compile time ------------------------------

using PairSlot = PartSlot<16>;

constexpr bool PairPartsFitTheirSlots() {
    for (const EngineVehiclePair& pair : kSupportedPairs) {
        if (pair.ecu.size() + pair.vehicle.size() + 2 > PairSlot::kSize) {
            return false;
        }
    }
    return true;
}
static_assert(PairPartsFitTheirSlots(), "an engine/vehicle pair too long for its slot");
static_assert(kSupportedPairs.size() <= kMostOrderedParts);

constexpr std::array<PairSlot, kSupportedPairs.size()> PairSlotsInListOrder() {
    std::array<PairSlot, kSupportedPairs.size()> slots{};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i].Append(kSupportedPairs[i].ecu);
        slots[i].Append("_");
        slots[i].Append(kSupportedPairs[i].vehicle);
        slots[i].Append("_");
    }
    return slots;
}
constexpr std::array<PairSlot, kSupportedPairs.size()> kPairSlotsInListOrder = PairSlotsInListOrder();

constexpr std::string_view PairText(std::size_t i) {
    return kPairSlotsInListOrder[i].View();
}
constexpr PartOrder kPairOrder = AscendingOrder(kSupportedPairs.size(), PairText);
constexpr bool kPairPartsAscend = Ascends(kPairOrder, kSupportedPairs.size(), PairText, false);

constexpr std::array<PairSlot, kSupportedPairs.size()> PairSlotsInKeyOrder() {
    std::array<PairSlot, kSupportedPairs.size()> slots{};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i] = kPairSlotsInListOrder[kPairOrder[i]];
    }
    return slots;
}
constexpr std::array<PairSlot, kSupportedPairs.size()> kPairSlots = PairSlotsInKeyOrder();

// ---- The calibrations' and the parameters' parts, in key order ---------------------------------

using CalibrationSlot = PartSlot<16>;

// The parts of one filling in their slots, in key order, with the value of each name.
template <std::size_t NameSize>
struct OrderedParts {
    std::array<CalibrationSlot, kMostOrderedParts> calibrations{};
    std::array<PartSlot<NameSize>, kMostOrderedParts> names{};
    std::array<std::int32_t, kMostOrderedParts> values{};
};

// Puts the parts into their slots in key order; false when there are too many, when one does not
// fit its slot, or when their order does not allow appending.
template <std::size_t NameSize>
bool OrderParts(ConstSpan<std::string_view> calibrations, ConstSpan<LimitParameter> parameters,
                OrderedParts<NameSize>& ordered) {
    if (calibrations.size > kMostOrderedParts || parameters.size > kMostOrderedParts) {
        return false;
    }
    std::array<CalibrationSlot, kMostOrderedParts> listed{};  // in the order of the list
    for (std::size_t c = 0; c < calibrations.size; ++c) {
        if (calibrations.data[c].size() + 1 > CalibrationSlot::kSize) {
            return false;
        }
        listed[c].Append(calibrations.data[c]);
        listed[c].Append("_");
    }
    const auto calibrationText = [&](std::size_t c) { return listed[c].View(); };
    const auto nameText = [&](std::size_t n) { return parameters.data[n].name; };
    const PartOrder calibrationOrder = AscendingOrder(calibrations.size, calibrationText);
    const PartOrder nameOrder = AscendingOrder(parameters.size, nameText);
    if (!Ascends(calibrationOrder, calibrations.size, calibrationText, false) ||
        !Ascends(nameOrder, parameters.size, nameText, true)) {
        return false;
    }
    for (std::size_t c = 0; c < calibrations.size; ++c) {
        ordered.calibrations[c] = listed[calibrationOrder[c]];
    }
    for (std::size_t n = 0; n < parameters.size; ++n) {
        const LimitParameter& parameter = parameters.data[nameOrder[n]];
        if (!ordered.names[n].Fits(parameter.name)) {
            return false;
        }
        ordered.names[n].Append(parameter.name);
        ordered.values[n] = parameter.value;
    }
    return true;
}

// ---- Filling ------------------------------------------------------------------------------------

// The characters of every key: each pair part, calibration part and name appears in many keys.
template <std::size_t NameSize>
std::size_t KeyBytes(const OrderedParts<NameSize>& parts, std::size_t calibrations, std::size_t parameters) {
    std::size_t pairBytes = 0, calibrationBytes = 0, nameBytes = 0;
    for (const PairSlot& pair : kPairSlots) {
        pairBytes += pair.length;
    }
    for (std::size_t c = 0; c < calibrations; ++c) {
        calibrationBytes += parts.calibrations[c].length;
    }
    for (std::size_t n = 0; n < parameters; ++n) {
        nameBytes += parts.names[n].length;
    }
    const std::size_t pairs = kPairSlots.size();
    return pairBytes * calibrations * parameters + calibrationBytes * pairs * parameters +
           nameBytes * pairs * calibrations;
}

// Fills an empty table by appending its keys in ascending order, with names in slots of
// NameSize; false, with nothing done, when the parts do not allow it.
template <std::size_t NameSize>
bool FillInKeyOrderWith(LimitMap& table, ConstSpan<std::string_view> calibrations,
                        ConstSpan<LimitParameter> parameters) {
    OrderedParts<NameSize> parts;
    if (!OrderParts(calibrations, parameters, parts)) {
        return false;
    }
    // What the three copies of one key may write from its start.
    constexpr std::size_t kKeyRoom = PairSlot::kSize + CalibrationSlot::kSize + NameSize;
    LimitMap::OrderedAppender appender =
        table.AppendInOrder(kPairSlots.size() * calibrations.size * parameters.size,
                            KeyBytes(parts, calibrations.size, parameters.size), kKeyRoom);
    for (const PairSlot& pair : kPairSlots) {
        for (std::size_t c = 0; c < calibrations.size; ++c) {
            const CalibrationSlot& calibration = parts.calibrations[c];
            const std::size_t prefixLength = pair.length + calibration.length;
            for (std::size_t n = 0; n < parameters.size; ++n) {
                const PartSlot<NameSize>& name = parts.names[n];
                char* const key = appender.Next(prefixLength + name.length, parts.values[n]);
                pair.WriteTo(key);
                calibration.WriteTo(key + pair.length);
                name.WriteTo(key + prefixLength);
            }
        }
    }
    return true;
}

// Names fit slots of 16 characters in most tests, and 32 in the others: the smaller the slot,
// the less each key writes.
bool FillInKeyOrder(LimitMap& table, ConstSpan<std::string_view> calibrations,
                    ConstSpan<LimitParameter> parameters) {
    if (!table.empty() || !kPairPartsAscend) {
        return false;
    }
    return FillInKeyOrderWith<16>(table, calibrations, parameters) ||
           FillInKeyOrderWith<32>(table, calibrations, parameters);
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
