// CheckLimits' common first half: the limits of the caller's configuration, all looked up; and
// the place of each limit in a test's list, found by its name when the library is compiled.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "core/c_qrv.h"
#include "core/configurations.h"

namespace qrv {

// Not defined: reached only when IndexOfLimit is given a name that its list lacks, which stops
// the build there.
void NoLimitParameterOfThatName();

// The index of the parameter called name in parameters.
template <std::size_t Count>
consteval std::size_t IndexOfLimit(const std::array<LimitParameter, Count>& parameters,
                                   std::string_view name) {
    for (std::size_t i = 0; i < Count; ++i) {
        if (parameters[i].name == name) {
            return i;
        }
    }
    NoLimitParameterOfThatName();
    return Count;
}

// Looks up every parameter under the prefix of ECU, Vehicule and RefCalibration, in the order of
// parameters, and stores each limit as a double in limits[i] (0 for one not found). Every lookup
// is made even after one fails. A null text gives an empty prefix, under which nothing is found.
// Returns whether every limit was found. limits holds at least as many values as parameters.
bool LookUpLimits(const C_QRV& test, const char* RefCalibration, const char* Vehicule, const char* ECU,
                  std::span<const LimitParameter> parameters, std::span<double> limits);

}  // namespace qrv
