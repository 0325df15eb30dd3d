// judging/: the tests, frames, codes and their meanings, and the engine's own judging of a frame.
//
// qrv explain: the numbers behind a verdict. The frame is run through the engine's own test
// classes, which keep every decoded value, derived quantity and verdict, and the report shows
// them with the limits of the configuration and a chart per value against its window.
#pragma once

#include <ostream>

#include "judging/engine_kind.h"
#include "judging/frame_input.h"
#include "judging/meanings.h"

namespace qrv::tool {

// Writes the report of the frame and returns the code the engine computed.
Code Explain(TestKind kind, const Frame& frame, const Configuration& configuration, std::ostream& out);

}  // namespace qrv::tool
