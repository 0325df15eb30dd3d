// The high-pressure report: the seven values, each with its limits, a bar against them and its
// verdict, then the state byte.
#include "engine_tests/high_pressure.h"
#include "judging/explain_report.h"

namespace qrv::tool {

namespace {

using Test = C_QRVHighPressureTest;

constexpr std::size_t kNameWidth = 9;
constexpr std::size_t kValueWidth = 7;
constexpr std::size_t kLimitsWidth = 13;

// "110 .. 600" for a window, "<= 300" for an upper limit alone.
std::string LimitsText(const Window& window) {
    if (window.min) {
        return Fixed(*window.min, 0) + " .. " + Fixed(*window.max, 0);
    }
    return "<= " + Fixed(*window.max, 0);
}

void WriteValues(const Test& test, const CallFigures& figures, std::ostream& out) {
    out << "Values (ten per count), each against its own limits (a limit itself is within):\n";
    for (const FigureValue& value : figures.values) {
        out << "  " << LeftAligned(value.name, kNameWidth)
            << RightAligned(Fixed(value.value, 0), kValueWidth);
        if (figures.Judged()) {
            out << "  " << LeftAligned(LimitsText(value.window), kLimitsWidth)
                << DrawBar(value.value, value.window, AxisAround(value.window), kBarWidth) << "  "
                << value.verdictText << " (verdict " << value.verdict << ")";
        }
        out << "\n";
    }
    out << "  " << LeftAligned("StateByte", kNameWidth)
        << RightAligned(std::to_string(test.StateByte), kValueWidth);
    if (figures.Judged()) {
        out << "  " << LeftAligned("= 4", kLimitsWidth)
            << (test.StateVerdict == Test::kWithinLimits ? "state 4: " : "not state 4: ")
            << HighPressureStateEffect(test.StateVerdict) << " (verdict "
            << static_cast<int>(test.StateVerdict) << ")";
    }
    out << "\n\n";
}

}  // namespace

Code ExplainHighPressure(const Frame& frame, const Configuration& configuration, std::ostream& out) {
    const EngineCall<Test> call(TestKind::HighPressure, frame, configuration);
    const CallFigures figures = FiguresOf(call.test, call.run);
    WriteLimits(figures, configuration, out);
    if (figures.decoded) {
        WriteValues(call.test, figures, out);
    }
    WriteEnding(TestKind::HighPressure, figures, configuration, out);
    return figures.engineCode;
}

}  // namespace qrv::tool
