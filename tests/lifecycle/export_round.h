// One round of calls as a host makes them: every export once, each checked against its normal
// result (the code of its sample frame, the version text of the build).
#pragma once

#include <string>

#include "library_copy.h"
#include "sample_calls.h"

namespace qrv::test {

// Empty when every call gave its normal result, else what went wrong.
std::string CallEveryExport(const Exports& exports);

}  // namespace qrv::test
