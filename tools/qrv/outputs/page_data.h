// The calls of a report page as data for its script (outputs/page/report.js reads it): one JSON
// text, compact enough for a page of a million calls (columns of numbers rather than an object per
// call, each distinct text and each distinct chart layout once), and holding no "<", so that no
// text of a log can end the script element it stands in. Also what the page's HTML writes the
// same way as its data: the texts as shown and the codes of a test's legend.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "outputs/html_report.h"

namespace qrv::tool {

// Texts longer than this are cut on the page (the CSV and JSON hold them whole).
inline constexpr std::size_t kLongestShownText = 200;

// The text as the page shows it: printable, cut after kLongestShownText bytes with a note of how
// many more there were.
std::string ShownText(std::string_view text);

// The codes of a test's legend, in order: 16 to the test's last code, every other code that a row
// of the test has now, and 255.
std::vector<Code> LegendCodes(const Report& report, TestKind test);

// "05/04/2017 09:03:07" as seconds since 01/01/1970 00:00:00 of the same clock; none for a text
// that is not a time of that form (which the page then shows as it is).
std::optional<std::int64_t> LogTimeSeconds(std::string_view time);

// The shortest number text that the charts write as they write the value (ChartNumber gives the
// same for both), so that the data is short and the page's script shows what the tool would.
std::string CompactChartNumber(double value);

// The data, one JSON object:
//   columns  the headers of the code and meaning columns ("codeThen" null without one), and
//            whether there are "time" and "agreement" columns
//   tests    [command name, title] of each test; a row's test is an index into it, or -1
//   legend   per test, its codes as [code, meaning, "within" | "out" | "none"]
//   count    the number of calls; then one column per call, in the calls' order:
//   kind     the index of the call's kind (below)
//   line     its line, as the difference from the line of the call before (0: no line)
//   time     its time in seconds since 01/01/1970 of the log's clock, as the difference from the
//            time of the call before; oddTimes lists [call, text] of the times of another form
//   chart    the index of its chart's layout in shapes, or -1 - the index of why it has none in
//            reasons; values holds the numbers of the calls with a chart, each layout's count
//   kinds    [file, test, ecu, vehicle, cal, size, code then, code now, agreement, meaning then,
//            meaning now, differs (0 or 1), uncertain]: the texts as indices into texts (ecu,
//            vehicle, cal: -1 a null text, -2 not known for certain; the others -1 for none), the
//            numbers as numbers or null
//   shapes   a chart's layout: caption, rule, whether the values share one window, and per value
//            its name, limits, axis, whether it is within, its mark and its verdict in words
//   texts    every text of the page once
void WritePageData(const Report& report, std::ostream& out);

}  // namespace qrv::tool
