// The numbers behind one call's code, as data: each judged value with its window of limits and
// whether it lies within, for the charts of the HTML report and the JSON of explain. The frame
// goes through the engine's own test classes, as in qrv explain.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "chart.h"
#include "frame_input.h"
#include "meanings.h"
#include "test_kind.h"

namespace qrv::tool {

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
    bool sharedWindow = true;  // every value has the same window (compression, run-up)
    std::vector<FigureValue> values;
    std::vector<std::pair<std::string, double>> limits;  // the test's limit parameters in order
    std::vector<std::string> messages;                   // what the test logged
};

CallFigures ComputeFigures(TestKind kind, const Frame& frame, const Configuration& configuration);

}  // namespace qrv::tool
