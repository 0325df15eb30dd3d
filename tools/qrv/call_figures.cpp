/*
 * Runs one frame through the engine test class of its kind and gathers what a chart or JSON writer
 * needs: code, messages, limits and one entry per judged value. ComputeFigures picks the builder
 * for the kind. Each builder makes a log and a test, calls RunEngine, and then reads the results
 * out of the test's public fields, so the run has to come before those reads. TakeRun copies the
 * part common to the three kinds. A frame that was not decoded or a configuration without limits
 * still gives figures, but with no rule and no values.
 */
#include "call_figures.h"

#include <array>
#include <span>

#include "engine_tests/compression.h"
#include "engine_tests/high_pressure.h"
#include "engine_tests/run_up.h"
#include "explain_report.h"

namespace qrv::tool {

namespace {

// Names and limits are paired by index, so run.limits must hold at least one entry per parameter,
// in the parameters' order, whenever limitsFound is set. Without limits the list stays empty and
// run.limits is not touched.
void TakeRun(const EngineRun& run, std::span<const LimitParameter> parameters, CallFigures& figures) {
    figures.engineCode = run.code;
    figures.decoded = run.decoded;
    figures.limitsFound = run.limitsFound;
    figures.messages = run.messages;
    if (run.limitsFound) {
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            figures.limits.emplace_back(std::string(parameters[i].name), run.limits[i]);
        }
    }
}

// Indexes count from 0 and cylinders from 1: index 0 gives "cyl 1".
std::string CylinderName(std::size_t index) {
    return "cyl " + std::to_string(index + 1);
}

CallFigures CompressionFigures(const Frame& frame, const Configuration& configuration) {
    using Test = C_QRVCompTestII;
    // The test and RunEngine get this same log. It is declared before the test and so outlives it.
    RecordingEngineLog log;
    Test test(log);
    const EngineRun run =
        RunEngine(test, log, TestKind::Compression, Test::kLimitParameters, frame, configuration);
    CallFigures figures;
    TakeRun(run, Test::kLimitParameters, figures);
    figures.quantity = "difference A - B of the deviations from the mean of the other three, in percent";
    // The code below indexes run.limits, so it must not be reached without limits. The caller
    // still gets the code, the messages and the quantity.
    if (!run.decoded || !run.limitsFound) {
        return figures;
    }
    // This text only describes the judgement, which the test class makes. If the comparison there
    // changes, the wording has to change with it.
    figures.rule = "within only strictly between " + Fixed(run.limits[Test::kMinLimit], 0) + " and " +
                   Fixed(run.limits[Test::kMaxLimit], 0);
    const std::array<double, 4> differences = {test.DeviTot1, test.DeviTot2, test.DeviTot3, test.DeviTot4};
    const std::array<std::uint8_t, 4> verdicts = {test.Verdict1, test.Verdict2, test.Verdict3, test.Verdict4};
    // Differences and verdicts are matched by index, so both arrays must list the cylinders in the
    // same order. The braces fill FigureValue by position: a field moved in the struct has to be
    // moved here too.
    for (std::size_t i = 0; i < differences.size(); ++i) {
        const bool within = verdicts[i] == Test::kWithinLimits;
        figures.values.push_back({CylinderName(i),
                                  differences[i],
                                  {run.limits[Test::kMinLimit], run.limits[Test::kMaxLimit]},
                                  within,
                                  verdicts[i],
                                  within ? "within" : "OUT of limits",
                                  within ? "" : "out"});
    }
    return figures;
}

// The short form of HighPressureVerdictText for the same verdict. An unknown verdict is marked
// "out", since anything but kWithinLimits counts as not within.
std::string HighPressureMark(std::uint8_t verdict) {
    using Test = C_QRVHighPressureTest;
    switch (verdict) {
        case Test::kWithinLimits:
            return "";
        case Test::kAboveMax:
            return "above";
        case Test::kBelowMin:
            return "below";
        case Test::kAtFloor:
            return "below, <= 10";
        case Test::kAtSpecialValue:
            return "at 5000";
        default:
            break;
    }
    return "out";
}

// The flag matters for kAboveMax alone: an Up value has just an upper limit, while a Down value
// has a window with two ends.
std::string HighPressureVerdictText(std::uint8_t verdict, bool down) {
    using Test = C_QRVHighPressureTest;
    switch (verdict) {
        case Test::kWithinLimits:
            return "within";
        case Test::kAboveMax:
            return down ? "ABOVE its window" : "ABOVE its limit";
        case Test::kBelowMin:
            return "BELOW its window";
        case Test::kAtFloor:
            return "BELOW its window, at most 10";
        case Test::kAtSpecialValue:
            return "AT the special value 5000";
        default:
            break;
    }
    return "verdict " + std::to_string(verdict);
}

CallFigures HighPressureFigures(const Frame& frame, const Configuration& configuration) {
    using Test = C_QRVHighPressureTest;
    RecordingEngineLog log;
    Test test(log);
    const EngineRun run =
        RunEngine(test, log, TestKind::HighPressure, Test::kLimitParameters, frame, configuration);
    CallFigures figures;
    TakeRun(run, Test::kLimitParameters, figures);
    figures.quantity = "values, ten per count";
    // Set before the early return, so that it also holds for figures without values.
    figures.sharedWindow = false;
    if (!run.decoded || !run.limitsFound) {
        return figures;
    }
    // The explanation in brackets is chosen by the test's StateVerdict; the byte is printed but
    // not compared here.
    figures.rule = "each against its own limits, a limit itself is within; state byte " +
                   std::to_string(test.StateByte) +
                   (test.StateVerdict == Test::kWithinLimits ? " (4: the code follows the Up values alone)"
                                                             : " (not 4: the code follows the Down values)");
    const std::vector<double>& l = run.limits;  // in the order of Test::kLimitParameters
    struct Row {
        const char* name;
        double value;
        std::uint8_t verdict;
        Window window;
        bool down;
    };
    // Up rows have no lower bound, and their last field is false to match; Down rows have both
    // bounds and true. The row order is the order of the values in the result.
    const std::array<Row, 7> rows = {{
        {"TiUp1", test.TiUp1, test.TiUp1Verdict, {std::nullopt, l[Test::kUp1Max]}, false},
        {"TiUp2", test.TiUp2, test.TiUp2Verdict, {std::nullopt, l[Test::kUp2Max]}, false},
        {"TiUp3", test.TiUp3, test.TiUp3Verdict, {std::nullopt, l[Test::kUp3Max]}, false},
        {"TiUp4", test.TiUp4, test.TiUp4Verdict, {std::nullopt, l[Test::kUp4Max]}, false},
        {"TiDown5a", test.TiDown5a, test.TiDown5aVerdict, {l[Test::kDown5aMin], l[Test::kDown5aMax]}, true},
        {"TiDown5b", test.TiDown5b, test.TiDown5bVerdict, {l[Test::kDown5bMin], l[Test::kDown5bMax]}, true},
        {"TiDown5c", test.TiDown5c, test.TiDown5cVerdict, {l[Test::kDown5cMin], l[Test::kDown5cMax]}, true},
    }};
    for (const Row& row : rows) {
        figures.values.push_back({row.name, row.value, row.window, row.verdict == Test::kWithinLimits,
                                  row.verdict, HighPressureVerdictText(row.verdict, row.down),
                                  HighPressureMark(row.verdict)});
    }
    return figures;
}

// An unknown verdict is shown by its number, for example "verdict 9" if 9 has no case here.
std::string RunUpVerdictText(std::uint8_t verdict) {
    using Test = C_QRVRunUpTest;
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
    return "verdict " + std::to_string(verdict);
}

CallFigures RunUpFigures(const Frame& frame, const Configuration& configuration) {
    using Test = C_QRVRunUpTest;
    RecordingEngineLog log;
    Test test(log);
    const EngineRun run = RunEngine(test, log, TestKind::RunUp, Test::kLimitParameters, frame, configuration);
    CallFigures figures;
    TakeRun(run, Test::kLimitParameters, figures);
    figures.quantity = "deviation of each value from the mean of the other three (one half per count)";
    if (!run.decoded || !run.limitsFound) {
        return figures;
    }
    // Unlike the compression rule, a value equal to a limit is within here.
    figures.rule = "within from " + Fixed(run.limits[Test::kMinLimit], 0) + " to " +
                   Fixed(run.limits[Test::kMaxLimit], 0) + ", a limit itself is within";
    const std::array<double, 4> deviations = {test.DeltaN1, test.DeltaN2, test.DeltaN3, test.DeltaN4};
    const std::array<std::uint8_t, 4> verdicts = {test.Verdict1, test.Verdict2, test.Verdict3, test.Verdict4};
    for (std::size_t i = 0; i < deviations.size(); ++i) {
        const bool within = verdicts[i] == Test::kWithinLimits;
        // Two verdicts mean out of limits, and this one singles out the largest deviation: it is
        // marked "out, the largest", another value out of limits just "out".
        const bool largest = verdicts[i] == Test::kLargestOutOfLimits;
        figures.values.push_back({CylinderName(i),
                                  deviations[i],
                                  {run.limits[Test::kMinLimit], run.limits[Test::kMaxLimit]},
                                  within,
                                  verdicts[i],
                                  RunUpVerdictText(verdicts[i]),
                                  within ? "" : (largest ? "out, the largest" : "out")});
    }
    return figures;
}

}  // namespace

// RunUp leaves the switch and is handled by the last return, which gives every path a result. A
// new kind needs its own case, or it would be computed as run-up.
CallFigures ComputeFigures(TestKind kind, const Frame& frame, const Configuration& configuration) {
    switch (kind) {
        case TestKind::Compression:
            return CompressionFigures(frame, configuration);
        case TestKind::HighPressure:
            return HighPressureFigures(frame, configuration);
        case TestKind::RunUp:
            break;
    }
    return RunUpFigures(frame, configuration);
}

}  // namespace qrv::tool
