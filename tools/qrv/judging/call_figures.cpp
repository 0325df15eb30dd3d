#include "judging/call_figures.h"

#include <array>
#include <optional>
#include <span>

#include "judging/explain_report.h"

namespace qrv::tool {

namespace {

// A verdict in words: whether it is within, its text and, out of limits, its mark.
struct VerdictWords {
    bool within;
    std::string_view text;
    std::string_view mark;
};

constexpr VerdictWords kWithinWords = {true, "within", ""};
// For a verdict number that the test does not give.
constexpr VerdictWords kUnknownWords = {false, "unknown verdict", "out"};

CallFigures FromRun(const EngineRun& run, std::span<const LimitParameter> parameters) {
    CallFigures figures;
    figures.engineCode = run.code;
    figures.decoded = run.decoded;
    figures.limitsFound = run.limitsFound;
    figures.messages = run.messages;
    if (run.limitsFound) {
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            figures.limits.emplace_back(std::string(parameters[i].name), run.limits[i]);
        }
    }
    return figures;
}

// A value as the frame gives it, before any verdict.
FigureValue Decoded(std::string name, double number) {
    FigureValue value;
    value.name = std::move(name);
    value.value = number;
    return value;
}

void Judge(FigureValue& value, const Window& window, std::uint8_t verdict, const VerdictWords& words) {
    value.window = window;
    value.within = words.within;
    value.verdict = verdict;
    value.verdictText = words.text;
    value.mark = words.mark;
}

// The four per-cylinder values of a test that judges them all against one window, its limits
// Test::kMinLimit and Test::kMaxLimit, with Test's verdicts Verdict1..Verdict4.
template <class Test>
void AddCylinders(const Test& test, const std::array<double, 4>& values, const EngineRun& run,
                  VerdictWords (*words)(std::uint8_t), CallFigures& figures) {
    const std::array<std::uint8_t, 4> verdicts = {test.Verdict1, test.Verdict2, test.Verdict3, test.Verdict4};
    for (std::size_t i = 0; i < values.size(); ++i) {
        FigureValue value = Decoded("cyl " + std::to_string(i + 1), values[i]);
        if (figures.Judged()) {
            Judge(value, {run.limits[Test::kMinLimit], run.limits[Test::kMaxLimit]}, verdicts[i],
                  words(verdicts[i]));
        }
        figures.values.push_back(std::move(value));
    }
}

VerdictWords CompressionWords(std::uint8_t verdict) {
    return verdict == C_QRVCompTestII::kWithinLimits ? kWithinWords
                                                     : VerdictWords{false, "OUT of limits", "out"};
}

VerdictWords RunUpWords(std::uint8_t verdict) {
    using Test = C_QRVRunUpTest;
    switch (verdict) {
        case Test::kWithinLimits:
            return kWithinWords;
        case Test::kOutOfLimits:
            return {false, "OUT of limits, not the largest", "out"};
        case Test::kLargestOutOfLimits:
            return {false, "OUT of limits, the largest", "out, the largest"};
        default:
            break;
    }
    return kUnknownWords;
}

// An Up value of the high-pressure test, judged against its upper limit.
VerdictWords UpWords(std::uint8_t verdict) {
    using Test = C_QRVHighPressureTest;
    switch (verdict) {
        case Test::kWithinLimits:
            return kWithinWords;
        case Test::kAboveMax:
            return {false, "ABOVE its limit", "above"};
        case Test::kAtSpecialValue:
            return {false, "AT the special value 5000", "at 5000"};
        default:
            break;
    }
    return kUnknownWords;
}

// A Down value of the high-pressure test, judged against its window.
VerdictWords DownWords(std::uint8_t verdict) {
    using Test = C_QRVHighPressureTest;
    switch (verdict) {
        case Test::kWithinLimits:
            return kWithinWords;
        case Test::kAboveMax:
            return {false, "ABOVE its window", "above"};
        case Test::kBelowMin:
            return {false, "BELOW its window", "below"};
        case Test::kAtFloor:
            return {false, "BELOW its window, at most 10", "below, <= 10"};
        default:
            break;
    }
    return kUnknownWords;
}

// A value of the high-pressure test and where its limits stand among the test's limits: an Up
// value has an upper limit only, a Down value a window.
struct HighPressureValue {
    const char* name;
    double value;
    std::uint8_t verdict;
    std::optional<std::size_t> min;
    std::size_t max;
};

std::array<HighPressureValue, 7> HighPressureValues(const C_QRVHighPressureTest& test) {
    using Test = C_QRVHighPressureTest;
    return {{
        {"TiUp1", test.TiUp1, test.TiUp1Verdict, std::nullopt, Test::kUp1Max},
        {"TiUp2", test.TiUp2, test.TiUp2Verdict, std::nullopt, Test::kUp2Max},
        {"TiUp3", test.TiUp3, test.TiUp3Verdict, std::nullopt, Test::kUp3Max},
        {"TiUp4", test.TiUp4, test.TiUp4Verdict, std::nullopt, Test::kUp4Max},
        {"TiDown5a", test.TiDown5a, test.TiDown5aVerdict, Test::kDown5aMin, Test::kDown5aMax},
        {"TiDown5b", test.TiDown5b, test.TiDown5bVerdict, Test::kDown5bMin, Test::kDown5bMax},
        {"TiDown5c", test.TiDown5c, test.TiDown5cVerdict, Test::kDown5cMin, Test::kDown5cMax},
    }};
}

template <class Test>
CallFigures FiguresOfCall(TestKind kind, const Frame& frame, const Configuration& configuration) {
    const EngineCall<Test> call(kind, frame, configuration);
    return FiguresOf(call.test, call.run);
}

}  // namespace

CallFigures FiguresOf(const C_QRVCompTestII& test, const EngineRun& run) {
    using Test = C_QRVCompTestII;
    CallFigures figures = FromRun(run, Test::kLimitParameters);
    figures.quantity = "difference A - B of the deviations from the mean of the other three, in percent";
    if (!run.decoded) {
        return figures;
    }
    AddCylinders(test, {test.DeviTot1, test.DeviTot2, test.DeviTot3, test.DeviTot4}, run, CompressionWords,
                 figures);
    if (figures.Judged()) {
        figures.rule = "within only strictly between " + Fixed(run.limits[Test::kMinLimit], 0) + " and " +
                       Fixed(run.limits[Test::kMaxLimit], 0);
    }
    return figures;
}

CallFigures FiguresOf(const C_QRVHighPressureTest& test, const EngineRun& run) {
    using Test = C_QRVHighPressureTest;
    CallFigures figures = FromRun(run, Test::kLimitParameters);
    figures.quantity = "values, ten per count";
    figures.sharedWindow = false;
    if (!run.decoded) {
        return figures;
    }
    for (const HighPressureValue& row : HighPressureValues(test)) {
        FigureValue value = Decoded(row.name, row.value);
        if (figures.Judged()) {
            const std::vector<double>& limits = run.limits;  // in the order of Test::kLimitParameters
            const Window window{row.min ? std::optional(limits[*row.min]) : std::nullopt, limits[row.max]};
            Judge(value, window, row.verdict, row.min ? DownWords(row.verdict) : UpWords(row.verdict));
        }
        figures.values.push_back(std::move(value));
    }
    if (figures.Judged()) {
        figures.rule = "each against its own limits, a limit itself is within; state byte " +
                       std::to_string(test.StateByte) +
                       (test.StateVerdict == Test::kWithinLimits ? " (4: " : " (not 4: ") +
                       std::string(HighPressureStateEffect(test.StateVerdict)) + ")";
    }
    return figures;
}

CallFigures FiguresOf(const C_QRVRunUpTest& test, const EngineRun& run) {
    using Test = C_QRVRunUpTest;
    CallFigures figures = FromRun(run, Test::kLimitParameters);
    figures.quantity = "deviation of each value from the mean of the other three (one half per count)";
    if (!run.decoded) {
        return figures;
    }
    AddCylinders(test, {test.DeltaN1, test.DeltaN2, test.DeltaN3, test.DeltaN4}, run, RunUpWords, figures);
    if (figures.Judged()) {
        figures.rule = "within from " + Fixed(run.limits[Test::kMinLimit], 0) + " to " +
                       Fixed(run.limits[Test::kMaxLimit], 0) + ", a limit itself is within";
    }
    return figures;
}

std::string_view HighPressureStateEffect(std::uint8_t stateVerdict) {
    return stateVerdict == C_QRVHighPressureTest::kWithinLimits ? "the code follows the Up values alone"
                                                                : "the code follows the Down values";
}

CallFigures ComputeFigures(TestKind kind, const Frame& frame, const Configuration& configuration) {
    switch (kind) {
        case TestKind::Compression:
            return FiguresOfCall<C_QRVCompTestII>(kind, frame, configuration);
        case TestKind::HighPressure:
            return FiguresOfCall<C_QRVHighPressureTest>(kind, frame, configuration);
        case TestKind::RunUp:
            break;
    }
    return FiguresOfCall<C_QRVRunUpTest>(TestKind::RunUp, frame, configuration);
}

}  // namespace qrv::tool
