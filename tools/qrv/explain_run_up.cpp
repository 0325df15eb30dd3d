// The run-up report: the four values, each one's deviation from the mean of the other three, and
// a chart of the deviations against the closed window, with the largest magnitude named.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine_tests/run_up.h"
#include "explain_report.h"

namespace qrv::tool {

namespace {

using Test = C_QRVRunUpTest;
using Row = std::array<double, 4>;

constexpr std::size_t kLabelWidth = 26;
constexpr std::size_t kColumnWidth = 12;

// A number outside the three known verdicts still gets a text, so a row of the chart is never left
// without words.
std::string_view VerdictText(std::uint8_t verdict) {
    switch (verdict) {
        case Test::kWithinLimits:
            return "within";
        case Test::kOutOfLimits:
            return "OUT of limits, not the largest";
        case Test::kLargestOutOfLimits:
            return "OUT of limits, the largest";
        default:
            break;
    }
    return "unknown verdict";
}

// Reads the decoded values straight from the test object, so the frame must have been decoded
// first. One decimal shows N exactly, since a count is worth one half. A mean of three brings in
// thirds, hence four decimals for the deviations: 800 against 810, 790 and 805 deviates by
// -1.6667.
void WriteValues(const Test& test, std::ostream& out) {
    out << "  " << LeftAligned("Values (one half per count)", kLabelWidth);
    for (int cylinder = 1; cylinder <= 4; ++cylinder) {
        out << RightAligned("cyl " + std::to_string(cylinder), kColumnWidth);
    }
    out << "\n  " << LeftAligned("N", kLabelWidth);
    for (const double value : {test.N1, test.N2, test.N3, test.N4}) {
        out << RightAligned(Fixed(value, 1), kColumnWidth);
    }
    out << "\n  " << LeftAligned("deviation (DeltaN)", kLabelWidth);
    for (const double value : {test.DeltaN1, test.DeltaN2, test.DeltaN3, test.DeltaN4}) {
        out << RightAligned(Fixed(value, 4), kColumnWidth);
    }
    out << "\n  (DeltaN: the value minus the mean of the other three)\n\n";
}

// Needs a decoded frame and limits that were found, because it indexes run.limits without
// checking. All four bars share one axis, so their lengths can be compared.
void WriteChart(const Test& test, const EngineRun& run, std::ostream& out) {
    const double min = run.limits[Test::kMinLimit];
    const double max = run.limits[Test::kMaxLimit];
    const Window window{min, max};
    const Axis axis = AxisAround(window);
    const Row deviations = {test.DeltaN1, test.DeltaN2, test.DeltaN3, test.DeltaN4};
    const std::array<std::uint8_t, 4> verdicts = {test.Verdict1, test.Verdict2, test.Verdict3, test.Verdict4};
    // Kept unrounded, since the rows below compare their own magnitudes with it exactly.
    double largest = 0.0;
    for (const double deviation : deviations) {
        largest = std::max(largest, std::fabs(deviation));
    }
    out << "Deviation per cylinder; within from " << Fixed(min, 0) << " to " << Fixed(max, 0)
        << ", a limit itself is within.\nLargest magnitude " << Exact(largest)
        << ": the code names the cylinder out of limits that alone has it.\n";
    // Stands for the text before each bar: 8 characters of "  cyl 1 ", a column of 12 and 2 blanks
    // make 22. The rows below must keep that layout, or the limit labels no longer sit over their
    // marks.
    const std::string indentText = "  cyl 1 " + RightAligned("", kColumnWidth) + "  ";
    out << DrawLimitLabels(window, axis, kBarWidth, static_cast<int>(indentText.size())) << "\n";
    for (std::size_t i = 0; i < deviations.size(); ++i) {
        out << "  cyl " << i + 1 << " " << RightAligned(Fixed(deviations[i], 4), kColumnWidth) << "  "
            << DrawBar(deviations[i], window, axis, kBarWidth) << "  " << VerdictText(verdicts[i])
            << " (verdict " << static_cast<int>(verdicts[i]) << ")";
        // Magnitudes that print alike may still differ in their last bits, which decides the code.
        const double magnitude = std::fabs(deviations[i]);
        // The first test compares the doubles, the second their printed text. 266.66666666666663
        // and 266.6666666666667 both print as 266.6667, so only the exact form tells the reader
        // which one is larger.
        if (magnitude != largest && Fixed(magnitude, 4) == Fixed(largest, 4)) {
            out << "\n"
                << RightAligned("", indentText.size() + 1) << "its magnitude " << Exact(magnitude)
                << " is just below the largest, " << Exact(largest);
        }
        out << "\n";
    }
    out << "\n";
}

}  // namespace

// The log is declared before the test object that writes to it, so it also outlives that object. A
// frame of the wrong size skips the values and the chart, missing limits skip only the chart, and
// the limits and ending are written in either case.
Code ExplainRunUp(const Frame& frame, const Configuration& configuration, std::ostream& out) {
    RecordingEngineLog log;
    Test test(log);
    const EngineRun run = RunEngine(test, log, TestKind::RunUp, Test::kLimitParameters, frame, configuration);
    if (run.decoded) {
        WriteValues(test, out);
    }
    WriteLimits(Test::kLimitParameters, run, configuration, out);
    if (run.decoded && run.limitsFound) {
        WriteChart(test, run, out);
    }
    WriteEnding(TestKind::RunUp, run, configuration, out);
    return run.code;
}

}  // namespace qrv::tool
