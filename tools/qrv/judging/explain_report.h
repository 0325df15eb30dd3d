// What the explain reports share: the formatting of numbers, the report's head, its limits and
// its ending, the per-cylinder table and the chart of values that share one window, all drawn
// from the call's figures.
#pragma once

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine_tests/engine_tests.h"
#include "judging/call_figures.h"
#include "judging/engine_kind.h"
#include "judging/engine_run.h"
#include "judging/frame_input.h"
#include "judging/meanings.h"

namespace qrv::tool {

// Width of the bars, in characters between their brackets.
constexpr int kBarWidth = 40;

// "-10.0000"; decimals after the point.
std::string Fixed(double value, int decimals);
// The shortest text that reads back as the same double, such as 266.66666666666663.
std::string Exact(double value);
// Pads text on the left (right-aligns it) to width characters.
std::string RightAligned(std::string_view text, std::size_t width);
std::string LeftAligned(std::string_view text, std::size_t width);

// The report's head: the test, the configuration and the frame size.
void WriteHeading(TestKind kind, const Configuration& configuration, const Frame& frame, std::ostream& out);
// "Limits under KR5M_P12_01: name = value, ..." or why there are none.
void WriteLimits(const CallFigures& figures, const Configuration& configuration, std::ostream& out);
// What the test logged, and the code it computed.
void WriteEnding(TestKind kind, const CallFigures& figures, const Configuration& configuration,
                 std::ostream& out);

// A table with a column per judged value (per cylinder): the line of the values' names after
// label, and a line of numbers with decimals after the point.
void WriteColumnNames(std::string_view label, const CallFigures& figures, std::ostream& out);
void WriteColumnRow(std::string_view label, const std::array<double, 4>& values, int decimals,
                    std::ostream& out);

// The note to write under a value's line of the chart, aligned under its bar; none where empty.
using ChartNote = std::function<std::string(const FigureValue&)>;

// The chart of judged values that share one window: the limits' numbers over their marks, then
// per value its name, the value, its bar and its verdict.
void WriteSharedWindowChart(const CallFigures& figures, const ChartNote& note, std::ostream& out);

// The values that each have their own limits, a line each: its name and value, and once the call
// is judged its limits, a bar against them and its verdict.
void WriteOwnWindowValues(const CallFigures& figures, std::ostream& out);

// The report that a test's description makes of a call: the limits, then the judged values (a
// chart of them when they share one window, a line each with its own limits otherwise).
void WriteDescribedReport(const CallFigures& figures, const Configuration& configuration, std::ostream& out);

// The report of a test that shows a table of its values, then the limits, then a chart of the
// judged values: a fresh Test object run over the frame, writeValues(test, figures, out) once the
// frame is decoded and writeChart(figures, out) once the call is judged. Returns the engine's code.
template <class Test, class WriteValues, class WriteChart>
Code ExplainTableLimitsChart(TestKind kind, const Frame& frame, const Configuration& configuration,
                             WriteValues writeValues, WriteChart writeChart, std::ostream& out) {
    const EngineCall<Test> call(kind, frame, configuration);
    const CallFigures figures = FiguresOf(call.test, call.run);
    if (figures.decoded) {
        writeValues(call.test, figures, out);
    }
    WriteLimits(figures, configuration, out);
    if (figures.Judged()) {
        writeChart(figures, out);
    }
    WriteEnding(kind, figures, configuration, out);
    return figures.engineCode;
}

// The report of a test's call, after the heading; returns the code the engine computed. A test
// whose report shows more than its description (its readings, deviations, state byte) has a
// specialization of its own; every other test gets the report of its description.
template <class Test>
Code ExplainTest(TestKind kind, const Frame& frame, const Configuration& configuration, std::ostream& out) {
    const EngineCall<Test> call(kind, frame, configuration);
    const CallFigures figures = FiguresOf(call.test, call.run);
    WriteDescribedReport(figures, configuration, out);
    WriteEnding(kind, figures, configuration, out);
    return figures.engineCode;
}

template <>
Code ExplainTest<C_QRVCompTestII>(TestKind kind, const Frame& frame, const Configuration& configuration,
                                  std::ostream& out);
template <>
Code ExplainTest<C_QRVHighPressureTest>(TestKind kind, const Frame& frame, const Configuration& configuration,
                                        std::ostream& out);
template <>
Code ExplainTest<C_QRVRunUpTest>(TestKind kind, const Frame& frame, const Configuration& configuration,
                                 std::ostream& out);

}  // namespace qrv::tool
