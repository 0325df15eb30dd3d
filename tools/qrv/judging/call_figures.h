// The numbers behind one call's code, as data: each value the test judges with its window of
// limits, its verdict and the verdict's words, the limits and the rule that judges the values.
// explain's text report, its JSON and the charts of the HTML report all draw on these. The words
// are those of the test's description; the frame goes through the engine's own test classes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine_tests/high_pressure.h"
#include "judging/chart.h"
#include "judging/engine_kind.h"
#include "judging/engine_run.h"
#include "judging/frame_input.h"
#include "judging/meanings.h"

namespace qrv::tool {

// A value the test judges. Its name and value are known once the frame is decoded; the rest only
// once the call is judged (CallFigures::Judged).
struct FigureValue {
    std::string name;  // "cyl 1", "TiUp1"
    double value = 0.0;
    Window window;  // its limits; an Up value of the high-pressure test has an upper one only
    bool within = true;
    int verdict = 0;          // the test's own verdict number
    std::string verdictText;  // "within", "OUT of limits", "ABOVE its limit" ...
    std::string mark;         // for a value out of limits, the same in a word or two: "out", "above" ...
};

struct CallFigures {
    Code engineCode = kNoVerdictCode;
    bool decoded = false;      // the frame had the test's size
    bool limitsFound = false;  // the configuration has the test's limits
    std::string quantity;  // what the values are, such as "difference A - B of the deviations, in percent"
    std::string rule;      // how they are judged, such as "within only strictly between -7 and 100"
    bool sharedWindow = true;         // every value has the same window (compression, run-up)
    std::vector<FigureValue> values;  // once decoded, in the test's order
    std::vector<std::pair<std::string, double>> limits;  // the test's limit parameters in order, when found
    std::vector<std::string> messages;                   // what the test logged

    // Whether every value has its window and verdict: the frame decoded, its limits found.
    bool Judged() const { return decoded && limitsFound; }
};

CallFigures ComputeFigures(TestKind kind, const Frame& frame, const Configuration& configuration);

// The figures of a run of a test described by description, whose object gave the judged values
// and their verdicts in the order of the description.
CallFigures DescribedFigures(const EngineTestDescription& description, std::span<const double> values,
                             std::span<const std::uint8_t> verdicts, const EngineRun& run);

// What a test adds to its rule besides its description's words: nothing for most tests; the
// state byte and its effect for the high-pressure test.
template <class Test>
std::string RuleDetails(const Test&) {
    return {};
}
std::string RuleDetails(const C_QRVHighPressureTest& test);

// The figures of one run of a test's object, for a report that also shows the object's other
// values (readings, deviations, the state byte).
template <class Test>
CallFigures FiguresOf(const Test& test, const EngineRun& run) {
    const auto values = test.JudgedValues();
    const auto verdicts = test.JudgedVerdicts();
    CallFigures figures = DescribedFigures(Test::kDescription, values, verdicts, run);
    if (figures.Judged()) {
        figures.rule += RuleDetails(test);
    }
    return figures;
}

// What the high-pressure state verdict makes the code follow: "the code follows the Up values
// alone" or "the code follows the Down values".
std::string_view HighPressureStateEffect(std::uint8_t stateVerdict);

}  // namespace qrv::tool
