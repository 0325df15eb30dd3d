// qrv codes: each test's result codes as the test's description gives them, with its export and
// frame; as text, or as one JSON object per test for scripts (the checks of the docs read them).
#pragma once

#include <optional>
#include <ostream>

#include "judging/engine_kind.h"
#include "outputs/output_format.h"

namespace qrv::tool {

// The codes of the test, or of every test when none is given.
void WriteCodes(std::optional<TestKind> test, OutputFormat format, std::ostream& out);

}  // namespace qrv::tool
