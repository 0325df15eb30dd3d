// Horizontal bar charts in plain ASCII: one bar per value, drawn from zero against the value's
// window of limits, so they read the same in a terminal, under Wine and in a file.
#pragma once

#include <optional>
#include <string>

namespace qrv::tool {

// The limits of a value; either may be absent (an upper limit only, for instance).
struct Window {
    std::optional<double> min;
    std::optional<double> max;
};

// The range of values that the width of a bar covers.
struct Axis {
    double low = 0.0;
    double high = 1.0;
};

// An axis that shows the window with room on both sides and zero, where the bars start.
Axis AxisAround(const Window& window);

// One bar of width characters between brackets: '#' from zero to the value, '|' at each limit
// ('+' where the bar covers it), '<' or '>' at the edge when the value lies beyond the axis.
std::string DrawBar(double value, const Window& window, const Axis& axis, int width);

// A line to put above bars drawn with the same axis: each limit's number over its mark, after
// indent blanks (the text before the bar's opening bracket).
std::string DrawLimitLabels(const Window& window, const Axis& axis, int width, int indent);

}  // namespace qrv::tool
