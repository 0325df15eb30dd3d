// The numbers behind one call's code, as data: each value the test judges with its window of
// limits, its verdict and the verdict's words, the limits and the rule that judges the values.
// explain's text report, its JSON and the charts of the HTML report all draw on these, so that a
// window or a verdict's text stands in one place per test. The frame goes through the engine's
// own test classes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine_tests/compression.h"
#include "engine_tests/high_pressure.h"
#include "engine_tests/run_up.h"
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

// The figures of one run of a test's object, for a report that also shows the object's other
// values (readings, deviations, the state byte).
CallFigures FiguresOf(const C_QRVCompTestII& test, const EngineRun& run);
CallFigures FiguresOf(const C_QRVHighPressureTest& test, const EngineRun& run);
CallFigures FiguresOf(const C_QRVRunUpTest& test, const EngineRun& run);

// What the high-pressure state verdict makes the code follow: "the code follows the Up values
// alone" or "the code follows the Down values".
std::string_view HighPressureStateEffect(std::uint8_t stateVerdict);

}  // namespace qrv::tool
