// CheckLimits' common first half: the limits of the caller's configuration, all looked up.
#pragma once

#include <cstdint>

#include "core/c_qrv.h"
#include "core/configurations.h"

namespace qrv {

// Looks up every parameter under the prefix of ECU, Vehicule and RefCalibration, in the order of
// parameters, and stores each limit as a double in limits[i]. Every lookup is made even after one
// fails. A null text gives an empty prefix, under which nothing is found. Returns whether every
// limit was found; limits then holds them all.
bool LookUpLimits(const C_QRV& test, const char* RefCalibration, const char* Vehicule, const char* ECU,
                  ConstSpan<LimitParameter> parameters, double* limits);

}  // namespace qrv
