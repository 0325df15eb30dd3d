/*
 * Builds one key prefix from the three configuration texts, then fills limits by asking the test
 * for one parameter after another.
 */
#include "engine_tests/limit_lookup.h"

#include <string>

namespace qrv {

bool LookUpLimits(const C_QRV& test, const char* RefCalibration, const char* Vehicule, const char* ECU,
                  std::span<const LimitParameter> parameters, std::span<double> limits) {
    std::string prefix;
    if (RefCalibration != nullptr && Vehicule != nullptr && ECU != nullptr) {
        prefix = C_QRV::MakeConfigPrefix(ECU, Vehicule, RefCalibration);
    }
    bool allFound = true;
    for (std::size_t i = 0; i < parameters.size() && i < limits.size(); ++i) {
        std::int32_t limit = 0;
        const bool found = test.GetLimit(parameters[i].name, prefix, limit) == kSuccess;
        limits[i] = static_cast<double>(limit);
        allFound = allFound && found;
    }
    // Room for one limit and two parameters ends the loop after one lookup; the size comparison
    // then makes the result false.
    return allFound && limits.size() >= parameters.size();
}

}  // namespace qrv
