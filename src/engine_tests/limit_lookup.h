// CheckLimits' common first half: the limits of the caller's configuration, all looked up.
#pragma once

#include <span>

#include "core/c_qrv.h"
#include "core/configurations.h"

namespace qrv {

// Looks up every parameter under the prefix of ECU, Vehicule and RefCalibration, in the order of
// parameters, and stores each limit as a double in limits[i] (0 for one not found). Every lookup
// is made even after one fails. A null text gives an empty prefix, under which nothing is found.
// Returns whether every limit was found. limits holds at least as many values as parameters.
bool LookUpLimits(const C_QRV& test, const char* RefCalibration, const char* Vehicule, const char* ECU,
                  std::span<const LimitParameter> parameters, std::span<double> limits);

}  // namespace qrv
