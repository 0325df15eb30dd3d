// The JSON of run and explain, and the report page of explain: one call, its code and, for
// explain, the numbers behind it as data (ComputeFigures).
#pragma once

#include <ostream>
#include <string>

#include "judging/engine_kind.h"
#include "judging/frame_input.h"
#include "judging/meanings.h"
#include "library/library.h"

namespace qrv::tool {

struct ExplainedCall {
    TestKind test;
    Configuration configuration;
    Frame frame;
    std::string source;  // where the frame came from: "--hex", "--hex-file PATH"
    Code code;           // the library's
};

// run --format json: {"test", "ecu", "vehicle", "cal", "frame", "code", "meaning"} on one line.
void WriteRunJson(TestKind test, const Configuration& configuration, const Frame& frame, Code code,
                  std::ostream& out);

// explain --format json: the fields of run, then "engine_code", "agreement", "limits", "values"
// (each judged value with its window and verdict) and "messages". Returns the engine's code.
Code WriteExplainJson(const ExplainedCall& call, std::ostream& out);

// explain --html: the page of the one call.
void WriteExplainReport(const ExplainedCall& call, const QrvLibrary& library, std::ostream& out);

}  // namespace qrv::tool
