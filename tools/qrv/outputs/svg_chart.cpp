/*
 * Builds SVG charts as text, one piece appended after another. ValuesChartSvg draws a row per
 * value, with a bar from zero against its window of limits, either on one axis for all rows or on
 * an axis per row. CodeCountsSvg draws a column per code. Both open the element through SvgStart
 * and close it themselves, and since SVG paints in document order, what is appended later lies on
 * top. ChartNumber sets how numbers look here and in the page's data.
 */
#include "outputs/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "outputs/text_forms.h"

namespace qrv::tool {

namespace {

// The label, the plot and the note stand side by side, so a values chart is 64 + 220 + 176 = 460
// wide.
constexpr double kLabelWidth = 64.0;
constexpr double kPlotWidth = 220.0;
constexpr double kTextWidth = 176.0;
constexpr double kRowHeight = 18.0;
constexpr double kBarHeight = 10.0;
constexpr double kTopForLimits = 16.0;

constexpr const char* kWithinColour = "#2e8b57";
constexpr const char* kOutColour = "#c0392b";
constexpr const char* kWindowColour = "#d8eedf";
constexpr const char* kLimitColour = "#333333";

std::string Coordinate(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Maps a value to its place across the plot, held at the edges when it lies outside the axis. On
// an axis from 0 to 200, 50 gives 64 + 0.25 * 220 = 119. The axis must not have equal ends, as its
// length is the divisor.
double XOf(double value, const Axis& axis) {
    const double position = (value - axis.low) / (axis.high - axis.low);
    return kLabelWidth + std::clamp(position, 0.0, 1.0) * kPlotWidth;
}

// The text goes through HtmlText but the attributes are inserted as they are, so they must be
// ready-made markup.
std::string Text(double x, double y, std::string_view text, std::string_view attributes = "") {
    return "<text x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\"" +
           (attributes.empty() ? "" : " " + std::string(attributes)) + ">" + HtmlText(text) + "</text>";
}

std::string Rect(double x, double y, double width, double height, std::string_view fill) {
    // SVG does not allow a negative width, so one is drawn as 0.
    return "<rect x=\"" + Coordinate(x) + "\" y=\"" + Coordinate(y) + "\" width=\"" +
           Coordinate(std::max(width, 0.0)) + "\" height=\"" + Coordinate(height) + "\" fill=\"" +
           std::string(fill) + "\"/>";
}

std::string VerticalLine(double x, double top, double bottom, std::string_view colour, double width) {
    return "<line x1=\"" + Coordinate(x) + "\" y1=\"" + Coordinate(top) + "\" x2=\"" + Coordinate(x) +
           "\" y2=\"" + Coordinate(bottom) + "\" stroke=\"" + std::string(colour) + "\" stroke-width=\"" +
           Coordinate(width) + "\"/>";
}

std::string LimitsText(const Window& window) {
    if (window.min && window.max) {
        return ChartNumber(*window.min) + " .. " + ChartNumber(*window.max);
    }
    if (window.max) {
        return "<= " + ChartNumber(*window.max);
    }
    return window.min ? ">= " + ChartNumber(*window.min) : "";
}

// The window shaded and its limits marked, between top and bottom.
std::string WindowAndLimits(const Window& window, const Axis& axis, double top, double bottom) {
    // Without a lower limit the start is never right of axis.low, so XOf puts it at the left edge;
    // without an upper limit the shading runs to the right edge.
    const double from = XOf(window.min.value_or(std::min(axis.low, 0.0)), axis);
    const double to = XOf(window.max.value_or(axis.high), axis);
    std::string svg = Rect(from, top, to - from, bottom - top, kWindowColour);
    for (const std::optional<double>& limit : {window.min, window.max}) {
        if (limit) {
            svg += VerticalLine(XOf(*limit, axis), top, bottom, kLimitColour, 1.5);
        }
    }
    return svg;
}

// A small triangle at the edge of the plot, pointing out of it.
std::string Arrow(double x, double middle, bool right) {
    const double tip = right ? x + 6.0 : x - 6.0;
    return "<polygon points=\"" + Coordinate(x) + "," + Coordinate(middle - 5.0) + " " + Coordinate(tip) +
           "," + Coordinate(middle) + " " + Coordinate(x) + "," + Coordinate(middle + 5.0) + "\" fill=\"" +
           kOutColour + "\"/>";
}

std::string ValueRow(const ChartValue& value, const Axis& axis, double top, bool sharedAxis) {
    const double middle = top + kRowHeight / 2.0;
    std::string svg = std::string("<g class=\"") + (value.within ? "within" : "out") + "\"><title>" +
                      HtmlText(value.label + ": " + ChartNumber(value.value) + ", " + value.verdict) +
                      "</title>";
    svg += Text(2.0, middle + 4.0, value.label, value.within ? "" : R"(font-weight="bold" fill="#c0392b")");
    // The window comes before the bar so as to lie behind it. With a shared axis ValuesChartSvg
    // has already drawn it once for all rows.
    if (!sharedAxis) {
        svg += WindowAndLimits(value.window, axis, top + 1.0, top + kRowHeight - 1.0);
    }
    // Bars start at zero, or at the nearer edge of the plot if the axis does not reach zero; a
    // negative value runs to the left, hence the min and fabs below.
    const double zero = XOf(0.0, axis);
    const double end = XOf(value.value, axis);
    svg += Rect(std::min(zero, end), middle - kBarHeight / 2.0, std::fabs(end - zero), kBarHeight,
                value.within ? kWithinColour : kOutColour);
    // XOf stops the bar at the edge, so the arrow is what shows that the value lies beyond it.
    if (value.value > axis.high) {
        svg += Arrow(kLabelWidth + kPlotWidth, middle, true);
    } else if (value.value < axis.low) {
        svg += Arrow(kLabelWidth, middle, false);
    }
    std::string note = ChartNumber(value.value);
    if (!sharedAxis) {
        note += "  (" + LimitsText(value.window) + ")";
    }
    if (!value.within) {
        note += "  " + value.mark;
    }
    svg += Text(kLabelWidth + kPlotWidth + 10.0, middle + 4.0, note, value.within ? "" : "fill=\"#c0392b\"");
    return svg + "</g>";
}

// Leaves the svg element open for the caller to fill and close. The caption is given both as the
// label for screen readers and as the title.
std::string SvgStart(std::string_view chartClass, double width, double height, std::string_view caption) {
    const std::string w = Coordinate(width);
    const std::string h = Coordinate(height);
    return R"(<svg xmlns="http://www.w3.org/2000/svg" class=")" + std::string(chartClass) + R"(" width=")" +
           w + R"(" height=")" + h + R"(" viewBox="0 0 )" + w + " " + h + R"(" role="img" aria-label=")" +
           HtmlText(caption) + R"(" font-family="sans-serif" font-size="11"><title>)" + HtmlText(caption) +
           "</title>";
}

}  // namespace

// Whole numbers below 1e9 are written in full, others with four significant digits: 123456 stays
// "123456", while 12345.6 becomes "1.235e+04". CompactChartNumber compares texts from here, so a
// change alters the page's data as well.
std::string ChartNumber(double value) {
    char text[32];
    if (std::isfinite(value) && value == std::round(value) && std::fabs(value) < 1e9) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%.4g", value);
    }
    return text;
}

// With sharedAxis the first value's window stands for all of them, so the caller must pass values
// that have the same limits.
std::string ValuesChartSvg(const std::vector<ChartValue>& values, bool sharedAxis, std::string_view caption) {
    const double top = sharedAxis ? kTopForLimits : 2.0;
    // Three values take 16 + 54 + 4 = 74 on a shared axis, where the strip on top holds the
    // numbers of the limits, and 60 otherwise.
    const double height = top + kRowHeight * static_cast<double>(values.size()) + 4.0;
    std::string svg = SvgStart("values-chart", kLabelWidth + kPlotWidth + kTextWidth, height, caption);
    Axis shared;
    if (sharedAxis && !values.empty()) {
        const Window& window = values.front().window;
        shared = AxisAround(window);
        svg += WindowAndLimits(window, shared, top, height - 2.0);
        for (const std::optional<double>& limit : {window.min, window.max}) {
            if (limit) {
                svg += Text(XOf(*limit, shared), 11.0, ChartNumber(*limit), "text-anchor=\"middle\"");
            }
        }
    }
    double rowTop = top;
    for (const ChartValue& value : values) {
        svg += ValueRow(value, sharedAxis ? shared : AxisAround(value.window), rowTop, sharedAxis);
        rowTop += kRowHeight;
    }
    if (sharedAxis) {
        // Drawn after the rows so that the zero line stays visible over the bars.
        svg += VerticalLine(XOf(0.0, shared), top, height - 2.0, "#888888", 0.8);
    }
    return svg + "</svg>";
}

std::string CodeCountsSvg(const std::vector<CodeCount>& counts, std::string_view caption) {
    constexpr double kColumn = 42.0;
    constexpr double kBarWidth = 28.0;
    constexpr double kTop = 16.0;
    constexpr double kPlotHeight = 90.0;
    const double width = 10.0 + kColumn * static_cast<double>(counts.size());
    const double height = kTop + kPlotHeight + 20.0;
    // Starting at 1 keeps the division below from dividing by zero when all counts are 0.
    long most = 1;
    for (const CodeCount& count : counts) {
        most = std::max(most, count.count);
    }
    std::string svg = SvgStart("code-chart", width, height, caption);
    double x = 10.0;
    for (const CodeCount& count : counts) {
        // The largest count fills the 90 of the plot and the others are in proportion: 5 beside a
        // largest of 20 gives 22.5.
        const double barHeight = kPlotHeight * static_cast<double>(count.count) / static_cast<double>(most);
        const char* colour = count.kind == CodeCount::Kind::Within ? kWithinColour
                             : count.kind == CodeCount::Kind::Out  ? "#e67e22"
                                                                   : "#999999";
        const double baseline = kTop + kPlotHeight;
        svg += R"(<g class="code" data-code=")" + HtmlText(count.label) + R"(" data-count=")" +
               std::to_string(count.count) + "\">";
        svg += Rect(x, baseline - barHeight, kBarWidth, barHeight, colour);
        // Three above the bar; for the tallest one that is y = 13, within the 16 kept free at the
        // top.
        svg += Text(x + kBarWidth / 2.0, baseline - barHeight - 3.0, std::to_string(count.count),
                    "text-anchor=\"middle\"");
        svg += Text(x + kBarWidth / 2.0, baseline + 14.0, count.label, "text-anchor=\"middle\"");
        svg += "</g>";
        x += kColumn;
    }
    return svg + "</svg>";
}

}  // namespace qrv::tool
