// Small inline SVG charts for the HTML report, drawn from numbers alone (no script, no font or
// file from anywhere else): the values of one call against their limits, the picture of explain's
// text bars, and the number of calls that gave each code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "judging/chart.h"

namespace qrv::tool {

struct ChartValue {
    std::string label;
    double value = 0.0;
    Window window;
    bool within = true;
    std::string mark;     // shown beside an out-of-limit value, such as "above"
    std::string verdict;  // its verdict in full, shown when pointed at
};

// One bar per value from zero, over the shaded window with a line at each limit; a value out of
// limits is drawn in red and its row carries the class "out"; a value beyond the drawn range
// ends in an arrow at the edge. With sharedAxis every bar uses the first value's window (the
// limits are written above the bars), otherwise each its own (the limits beside it).
std::string ValuesChartSvg(const std::vector<ChartValue>& values, bool sharedAxis, std::string_view caption);

struct CodeCount {
    std::string label;  // "16", "255"
    long count = 0;
    enum class Kind { Within, Out, NoVerdict } kind = Kind::Out;
};

// A column per code with its count above it.
std::string CodeCountsSvg(const std::vector<CodeCount>& counts, std::string_view caption);

// A number as the charts write it: at most four significant digits for fractions, integers as
// they are ("-7", "266.7", "1860").
std::string ChartNumber(double value);

}  // namespace qrv::tool
