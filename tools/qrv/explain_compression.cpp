// The compression report: both series of readings, their deviations, the judged differences and
// a chart of the differences against the open window of the configuration.
#include <array>

#include "engine_tests/compression.h"
#include "explain_report.h"

namespace qrv::tool {

namespace {

using Row = std::array<double, 4>;

// The longest label, "difference A - B (DeviTot)", is exactly 26 characters. A longer one would
// not be cut but would push its numbers out of line with the header. A full row is 2 + 26 + 4 * 12
// = 76 characters.
constexpr std::size_t kLabelWidth = 26;
constexpr std::size_t kColumnWidth = 12;

void WriteRow(std::string_view label, const Row& values, int decimals, std::ostream& out) {
    out << "  " << LeftAligned(label, kLabelWidth);
    for (const double value : values) {
        out << RightAligned(Fixed(value, decimals), kColumnWidth);
    }
    out << "\n";
}

// Reads the fields that the test object holds after its run, so it is meaningful only for a
// decoded frame. The header uses the same two widths as WriteRow, which keeps "cyl 1" to "cyl 4"
// above their columns.
void WriteValues(const C_QRVCompTestII& test, std::ostream& out) {
    out << "  " << LeftAligned("Readings", kLabelWidth);
    for (int cylinder = 1; cylinder <= 4; ++cylinder) {
        out << RightAligned("cyl " + std::to_string(cylinder), kColumnWidth);
    }
    out << "\n";
    WriteRow("series A (ValA)", {test.ValA1, test.ValA2, test.ValA3, test.ValA4}, 0, out);
    WriteRow("series B (ValB)", {test.ValB1, test.ValB2, test.ValB3, test.ValB4}, 0, out);
    out << "  Deviation in percent from the mean of the other three readings of the series:\n";
    WriteRow("series A (DeviA)", {test.DeviA1, test.DeviA2, test.DeviA3, test.DeviA4}, 4, out);
    WriteRow("series B (DeviB)", {test.DeviB1, test.DeviB2, test.DeviB3, test.DeviB4}, 4, out);
    WriteRow("difference A - B (DeviTot)", {test.DeviTot1, test.DeviTot2, test.DeviTot3, test.DeviTot4}, 4,
             out);
    out << "\n";
}

// Needs both a decoded frame and found limits; run.limits is indexed by the test's own constants,
// in the order of kLimitParameters. The four bars share one axis, so their lengths can be
// compared.
void WriteChart(const C_QRVCompTestII& test, const EngineRun& run, std::ostream& out) {
    const double min = run.limits[C_QRVCompTestII::kMinLimit];
    const double max = run.limits[C_QRVCompTestII::kMaxLimit];
    const Window window{min, max};
    const Axis axis = AxisAround(window);
    const Row differences = {test.DeviTot1, test.DeviTot2, test.DeviTot3, test.DeviTot4};
    // Taken from the test and not worked out again here, so the chart shows what the engine
    // decided even where a rounded number looks equal to a limit.
    const std::array<std::uint8_t, 4> verdicts = {test.Verdict1, test.Verdict2, test.Verdict3, test.Verdict4};
    out << "Difference per cylinder; within only strictly between " << Fixed(min, 0) << " and "
        << Fixed(max, 0) << ", a limit itself is out:\n";
    // A blank copy of what precedes each bar: 8 characters for "  cyl 1 ", 12 for the number and 2
    // spaces, 22 in all. It must change together with the row below, or the limit labels no longer
    // stand over the bars.
    const std::string indentText = "  cyl 1 " + RightAligned("", kColumnWidth) + "  ";
    out << DrawLimitLabels(window, axis, kBarWidth, static_cast<int>(indentText.size())) << "\n";
    for (std::size_t i = 0; i < differences.size(); ++i) {
        const bool within = verdicts[i] == C_QRVCompTestII::kWithinLimits;
        // The verdict is a std::uint8_t, which a stream would write as a character without the
        // cast to int.
        out << "  cyl " << i + 1 << " " << RightAligned(Fixed(differences[i], 4), kColumnWidth) << "  "
            << DrawBar(differences[i], window, axis, kBarWidth) << "  "
            << (within ? "within" : "OUT of limits") << " (verdict " << static_cast<int>(verdicts[i])
            << ")\n";
    }
    out << "\n";
}

}  // namespace

// The log is declared before the test that is built on it, so it is also destroyed after it. The
// code is returned even when the frame was not decoded or no limits were found; those cases only
// shorten the report.
Code ExplainCompression(const Frame& frame, const Configuration& configuration, std::ostream& out) {
    RecordingEngineLog log;
    C_QRVCompTestII test(log);
    const EngineRun run =
        RunEngine(test, log, TestKind::Compression, C_QRVCompTestII::kLimitParameters, frame, configuration);
    if (run.decoded) {
        WriteValues(test, out);
    }
    WriteLimits(C_QRVCompTestII::kLimitParameters, run, configuration, out);
    if (run.decoded && run.limitsFound) {
        WriteChart(test, run, out);
    }
    WriteEnding(TestKind::Compression, run, configuration, out);
    return run.code;
}

}  // namespace qrv::tool
