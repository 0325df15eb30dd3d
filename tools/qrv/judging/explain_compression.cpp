// The compression report: both series of readings, their deviations, the judged differences and
// a chart of the differences against the open window of the configuration.
#include "engine_tests/compression.h"
#include "judging/explain_report.h"

namespace qrv::tool {

namespace {

using Test = C_QRVCompTestII;

void WriteValues(const Test& test, const CallFigures& figures, std::ostream& out) {
    WriteColumnNames("Readings", figures, out);
    WriteColumnRow("series A (ValA)", {test.ValA1, test.ValA2, test.ValA3, test.ValA4}, 0, out);
    WriteColumnRow("series B (ValB)", {test.ValB1, test.ValB2, test.ValB3, test.ValB4}, 0, out);
    out << "  Deviation in percent from the mean of the other three readings of the series:\n";
    WriteColumnRow("series A (DeviA)", {test.DeviA1, test.DeviA2, test.DeviA3, test.DeviA4}, 4, out);
    WriteColumnRow("series B (DeviB)", {test.DeviB1, test.DeviB2, test.DeviB3, test.DeviB4}, 4, out);
    WriteColumnRow("difference A - B (DeviTot)", {test.DeviTot1, test.DeviTot2, test.DeviTot3, test.DeviTot4},
                   4, out);
    out << "\n";
}

void WriteChart(const CallFigures& figures, std::ostream& out) {
    out << "Difference per cylinder; " << figures.rule << ", a limit itself is out:\n";
    WriteSharedWindowChart(
        figures, [](const FigureValue&) { return std::string(); }, out);
}

}  // namespace

template <>
Code ExplainTest<C_QRVCompTestII>(TestKind kind, const Frame& frame, const Configuration& configuration,
                                  std::ostream& out) {
    return ExplainTableLimitsChart<Test>(kind, frame, configuration, WriteValues, WriteChart, out);
}

}  // namespace qrv::tool
