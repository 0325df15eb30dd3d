// One round of calls as a host makes them: every export once, each checked against its normal
// result (the code of its sample frame, the version text of the build).
#pragma once

#include <string>

#include "library_copy.h"

namespace qrv::test {

// Empty when every call gave its normal result, else what went wrong.
std::string CallEveryExport(const Exports& exports);

// The log entries that one round writes at INFO or above: seven per test export, two for the version.
inline constexpr int kEntriesOfOneRound = 3 * 7 + 2;

}  // namespace qrv::test
