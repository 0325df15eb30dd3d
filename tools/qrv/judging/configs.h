// qrv configs: the configurations whose limits are built into the library.
#pragma once

#include <optional>
#include <ostream>

#include "judging/engine_kind.h"

namespace qrv::tool {

// Without a test: one line per engine/vehicle pair with the calibrations of each test. With a
// test: one configuration per line, "ECU VEHICLE CAL", for scripts.
void WriteConfigurations(std::optional<TestKind> test, std::ostream& out);

}  // namespace qrv::tool
