// The HTML report of batch, replay and explain: one page that needs nothing from anywhere else (no
// script, font, style or picture from another file), readable offline and printable. At the top,
// per test, a chart of how many calls gave each code; then the calls whose code differs (replay);
// then every call with its configuration, code and meaning. The calls that matter (a different
// code, or a code other than "within limits") get a chart of their values against their limits,
// up to kMostCharts of them; the page says how many it left out.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "judging/engine_kind.h"
#include "judging/frame_input.h"
#include "judging/meanings.h"

namespace qrv::tool {

// The most value charts one page holds.
inline constexpr std::size_t kMostCharts = 500;

struct ReportRow {
    std::string source;   // "log.txt:12", "frames.csv:4"
    std::string time;     // replay: the time of the call's first entry, as the log writes it
    std::string timeIso;  // replay: the same in ISO 8601 ("2017-04-05T09:03:07", local, no zone)
    std::optional<TestKind> test;
    // As shown: the texts as the log writes them; none for a null text or an unknown one.
    std::optional<std::string> ecu;
    std::optional<std::string> vehicle;
    std::optional<std::string> calibration;
    bool textsKnown = true;  // false: some of the three texts is not known for certain
    // replay: the fields that the log does not tell for certain, by their CSV column names
    // ("vehicle code_then"); a field not named here and shown empty was a null pointer.
    std::string uncertain;
    std::optional<std::int32_t> size;
    std::optional<Code> codeThen;  // replay: the code in the log; explain: the engine's code
    std::optional<Code> codeNow;
    std::string agreement;  // replay: same, different, or why not re-judged
    bool differs = false;
    std::string meaningThen;  // replay: the meaning of the code then
    std::string meaning;
    // What the engine needs to draw the chart: a frame of the test's size and the configuration.
    bool chartable = false;
    Frame frame;
    Configuration configuration;
};

struct Report {
    std::string title;
    // Lines under the title: the library, its version, the inputs.
    std::vector<std::pair<std::string, std::string>> facts;
    // The summary of the run, one line each.
    std::vector<std::string> summary;
    // Headers of the two code columns; without a header for the first, there is no such column.
    std::string codeThenHeader;
    std::string codeNowHeader = "code";
    bool showTime = false;
    bool showAgreement = false;
    // Every row gets its chart, whatever its code (explain's page of one call).
    bool chartEveryRow = false;
    std::vector<ReportRow> rows;
};

void WriteHtmlReport(const Report& report, std::ostream& out);

// Whether the code is a "within limits" verdict of the test, as its description says.
bool IsWithinLimitsCode(TestKind kind, Code code);

}  // namespace qrv::tool
