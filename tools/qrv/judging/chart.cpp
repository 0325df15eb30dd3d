/*
 * Draws bars and limit labels by mapping numbers linearly to character columns. AxisAround chooses
 * the range, and DrawBar and DrawLimitLabels both place things through ColumnOf, so they line up
 * only when given the same axis and width.
 */
#include "judging/chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qrv::tool {

namespace {

// The column of x, clamped into the bar.
int ColumnOf(double x, const Axis& axis, int width) {
    // On an axis from -150 to 150 with 40 columns, 100 gives 250 / 300 * 40 = 33.3, so column 33.
    // The axis must have high above low.
    const double position = (x - axis.low) / (axis.high - axis.low) * width;
    if (!(position >= 0.0)) {  // also NaN
        return 0;
    }
    return std::min(static_cast<int>(position), width - 1);
}

std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

// Limits of -100 and 100 span 200, so a margin of 50 gives -150 to 150. An upper limit of 200
// alone gives 0 to 250.
Axis AxisAround(const Window& window) {
    double low = std::min(0.0, window.min.value_or(0.0));
    double high = std::max(0.0, window.max.value_or(window.min.value_or(0.0)));
    // Without limits both ends are zero; widening the range keeps ColumnOf from dividing by zero.
    if (high <= low) {
        high = low + 1.0;
    }
    const double margin = (high - low) * 0.25;
    // Values below zero only get room when the window reaches below zero.
    return {low < 0.0 ? low - margin : low, high + margin};
}

std::string DrawBar(double value, const Window& window, const Axis& axis, int width) {
    width = std::max(width, 3);
    std::string bar(static_cast<std::size_t>(width), ' ');
    const int zero = ColumnOf(0.0, axis, width);
    const int end = ColumnOf(value, axis, width);
    // Zero draws no bar, while a tiny nonzero value still fills the column of zero.
    if (value != 0.0) {
        for (int column = std::min(zero, end); column <= std::max(zero, end); ++column) {
            bar[static_cast<std::size_t>(column)] = '#';
        }
    }
    for (const std::optional<double>& limit : {window.min, window.max}) {
        if (limit) {
            char& mark = bar[static_cast<std::size_t>(ColumnOf(*limit, axis, width))];
            mark = mark == '#' ? '+' : '|';
        }
    }
    // Comes last so that the arrow replaces whatever the edge column holds. A value equal to the
    // high end already counts as beyond, as its column would be one past the bar.
    if (value < axis.low) {
        bar.front() = '<';
    } else if (value >= axis.high) {
        bar.back() = '>';
    }
    return "[" + bar + "]";
}

std::string DrawLimitLabels(const Window& window, const Axis& axis, int width, int indent) {
    width = std::max(width, 3);
    // One character for the opening bracket.
    std::string line(static_cast<std::size_t>(indent + 1 + width + 8), ' ');
    std::size_t used = 0;
    for (const std::optional<double>& limit : {window.min, window.max}) {
        if (!limit) {
            continue;
        }
        const std::string text = NumberText(*limit);
        const auto mark =
            static_cast<std::size_t>(indent) + 1 + static_cast<std::size_t>(ColumnOf(*limit, axis, width));
        // Centred over its mark, but never over the previous label.
        std::size_t start = mark >= text.size() / 2 ? mark - text.size() / 2 : 0;
        // Leaves at least one blank after the previous label, even if this one then sits off its
        // mark.
        start = std::max(start, used == 0 ? 0 : used + 1);
        line.replace(start, text.size(), text);
        used = start + text.size();
    }
    // With no limits nothing but blanks is found, npos + 1 wraps to 0 and the whole line is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

}  // namespace qrv::tool
