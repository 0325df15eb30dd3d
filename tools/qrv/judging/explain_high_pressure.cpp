// The high-pressure report: the seven values, each with its limits, a bar against them and its
// verdict, then the state byte.
#include "engine_tests/high_pressure.h"
#include "judging/explain_report.h"

namespace qrv::tool {

namespace {

using Test = C_QRVHighPressureTest;

void WriteValues(const Test& test, const CallFigures& figures, std::ostream& out) {
    out << "Values (ten per count), each against its own limits (a limit itself is within):\n";
    WriteOwnWindowValues(figures, out);
    const std::string expected = std::to_string(Test::kExpectedState);
    out << "  " << LeftAligned("StateByte", 9) << RightAligned(std::to_string(test.StateByte), 7);
    if (figures.Judged()) {
        out << "  " << LeftAligned("= " + expected, 13)
            << (test.StateVerdict == Test::kWithinLimits ? "state " + expected + ": "
                                                         : "not state " + expected + ": ")
            << HighPressureStateEffect(test.StateVerdict) << " (verdict "
            << static_cast<int>(test.StateVerdict) << ")";
    }
    out << "\n\n";
}

}  // namespace

template <>
Code ExplainTest<C_QRVHighPressureTest>(TestKind kind, const Frame& frame, const Configuration& configuration,
                                        std::ostream& out) {
    const EngineCall<Test> call(kind, frame, configuration);
    const CallFigures figures = FiguresOf(call.test, call.run);
    WriteLimits(figures, configuration, out);
    if (figures.decoded) {
        WriteValues(call.test, figures, out);
    }
    WriteEnding(kind, figures, configuration, out);
    return figures.engineCode;
}

}  // namespace qrv::tool
