// The run-up report: the four values, each one's deviation from the mean of the other three, and
// a chart of the deviations against the closed window, with the largest magnitude named.
#include <algorithm>
#include <cmath>

#include "engine_tests/run_up.h"
#include "judging/explain_report.h"

namespace qrv::tool {

namespace {

using Test = C_QRVRunUpTest;

void WriteValues(const Test& test, const CallFigures& figures, std::ostream& out) {
    WriteColumnNames("Values (one half per count)", figures, out);
    WriteColumnRow("N", {test.N1, test.N2, test.N3, test.N4}, 1, out);
    WriteColumnRow("deviation (DeltaN)", {test.DeltaN1, test.DeltaN2, test.DeltaN3, test.DeltaN4}, 4, out);
    out << "  (DeltaN: the value minus the mean of the other three)\n\n";
}

void WriteChart(const CallFigures& figures, std::ostream& out) {
    double largest = 0.0;
    for (const FigureValue& value : figures.values) {
        largest = std::max(largest, std::fabs(value.value));
    }
    out << "Deviation per cylinder; " << figures.rule << ".\nLargest magnitude " << Exact(largest)
        << ": the code names the cylinder out of limits that alone has it.\n";
    // Magnitudes that print alike may still differ in their last bits, which decides the code.
    const auto nearLargest = [largest](const FigureValue& value) {
        const double magnitude = std::fabs(value.value);
        if (magnitude != largest && Fixed(magnitude, 4) == Fixed(largest, 4)) {
            return "its magnitude " + Exact(magnitude) + " is just below the largest, " + Exact(largest);
        }
        return std::string();
    };
    WriteSharedWindowChart(figures, nearLargest, out);
}

}  // namespace

template <>
Code ExplainTest<C_QRVRunUpTest>(TestKind kind, const Frame& frame, const Configuration& configuration,
                                 std::ostream& out) {
    return ExplainTableLimitsChart<Test>(kind, frame, configuration, WriteValues, WriteChart, out);
}

}  // namespace qrv::tool
