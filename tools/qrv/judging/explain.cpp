#include "judging/explain.h"

#include "judging/explain_report.h"

namespace qrv::tool {

Code Explain(TestKind kind, const Frame& frame, const Configuration& configuration, std::ostream& out) {
    WriteHeading(kind, configuration, frame, out);
    switch (kind) {
        case TestKind::Compression:
            return ExplainCompression(frame, configuration, out);
        case TestKind::HighPressure:
            return ExplainHighPressure(frame, configuration, out);
        case TestKind::RunUp:
            break;
    }
    return ExplainRunUp(frame, configuration, out);
}

}  // namespace qrv::tool
