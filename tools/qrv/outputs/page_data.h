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

void WritePageData(const Report& report, std::ostream& out);

}  // namespace qrv::tool
