// outputs/: what the commands write: CSV, JSON, the report page and its charts, progress.
//
// How a command writes its results on standard output (--format).
#pragma once

namespace qrv::tool {

enum class OutputFormat {
    Usual,  // run, explain: text; batch, replay: CSV
    Json,   // one JSON object per call, one per line
};

}  // namespace qrv::tool
