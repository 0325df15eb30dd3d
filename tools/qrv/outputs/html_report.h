// The HTML report of batch, replay and explain: one page that needs nothing from anywhere else (no
// request of any kind, which its content security policy also forbids), readable offline. Without
// script it shows the summary, the number of calls per code with the codes' meanings, and the
// calls whose code differs; its own script (outputs/page/) adds the table of every call, filtered,
// sorted and searched, which draws only the rows in view, and each call's chart of its values
// against their limits, drawn on demand from the call's figures in the page's data.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "judging/engine_kind.h"
#include "judging/frame_input.h"
#include "judging/meanings.h"

namespace qrv::tool {

// The most calls whose code differs that the page lists by themselves; the table of every call,
// filtered by agreement, shows all of them.
inline constexpr std::size_t kMostListedDisagreements = 1000;

struct ReportRow {
    std::string file;                 // the input the call comes from: "log.txt", "frames.csv", "--hex"
    std::optional<std::size_t> line;  // its line there, counted from 1
    std::string time;                 // replay: the time of the call's first entry, as the log writes it
    std::string timeIso;              // replay: the same in ISO 8601 ("2017-04-05T09:03:07", local, no zone)
    std::optional<TestKind> test;
    // As shown: the texts as the log writes them; none for a null text or an unknown one.
    std::optional<std::string> ecu;
    std::optional<std::string> vehicle;
    std::optional<std::string> calibration;
    bool textsKnown = true;  // false: some of the three texts is not known for certain
    // replay: the fields that the log does not tell for certain, by their CSV column names
    // ("vehicle code_then"); a field not named here and shown empty was a null pointer. When it is
    // empty, textsKnown tells for the three texts.
    std::string uncertain;
    std::optional<std::int32_t> size;
    std::optional<Code> codeThen;  // replay: the code in the log; explain: the engine's code
    std::optional<Code> codeNow;
    // The meaning of codeThen; empty: the test's own meaning of that code.
    std::string meaningThen;
    std::string agreement;  // replay: same, different, or why not re-judged
    bool differs = false;
    std::string meaning;  // of codeNow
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
    std::vector<ReportRow> rows;
};

void WriteHtmlReport(const Report& report, std::ostream& out);

// Whether the code is a "within limits" verdict of the test, as its description says.
bool IsWithinLimitsCode(TestKind kind, Code code);

// The header of the meanings beside a code column: "meaning then" beside "code then", "meaning"
// beside "code", "library meaning" beside "library".
std::string MeaningHeader(std::string_view codeHeader);

// Whether the row's field, named by its CSV column ("ecu", "vehicle", "cal"), is known for certain.
bool IsKnown(const ReportRow& row, std::string_view column);

// The meaning of the row's code then: its own, else the test's meaning of the code; empty
// without a code then or a test.
std::string MeaningThen(const ReportRow& row);

}  // namespace qrv::tool
