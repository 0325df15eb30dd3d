#include "core/configurations.h"

#include <string>

namespace qrv {

void FillLimitTable(LimitMap& table, ConstSpan<std::string_view> calibrations,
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

}  // namespace qrv
