// A limit table made by the plain rule, as a reference for the constant images: for every pair,
// every calibration and every parameter, in the order of the lists, the key
// ECU_Vehicule_RefCalibration_name set to the parameter's value in a std::map.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/configurations.h"
#include "core/limit_map.h"

namespace qrv::test {

using PlainLimitTable = std::map<std::string, std::int32_t>;
using LimitEntries = std::vector<std::pair<std::string, std::int32_t>>;

inline PlainLimitTable PlainLimitTableOf(std::span<const EngineVehiclePair> pairs,
                                         std::span<const std::string_view> calibrations,
                                         std::span<const LimitParameter> parameters) {
    PlainLimitTable table;
    for (const EngineVehiclePair& pair : pairs) {
        for (const std::string_view calibration : calibrations) {
            for (const LimitParameter& parameter : parameters) {
                table[std::string(pair.ecu) + "_" + std::string(pair.vehicle) + "_" +
                      std::string(calibration) + "_" + std::string(parameter.name)] = parameter.value;
            }
        }
    }
    return table;
}

inline LimitEntries EntriesOf(const PlainLimitTable& table) {
    return LimitEntries(table.begin(), table.end());
}

// The entries of a limit map or of a constant image, in their order.
template <typename Entries>
LimitEntries EntriesOf(const Entries& entries) {
    LimitEntries copied;
    for (const LimitEntry& entry : entries) {
        copied.emplace_back(std::string(entry.first), entry.second);
    }
    return copied;
}

}  // namespace qrv::test
