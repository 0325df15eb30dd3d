/*
 * Takes CSV records one at a time through a fixed path: skip or recognise the header, check the
 * row, judge it through the library, filter it and write it. A row is turned into typed values
 * before the library sees it, and any problem on the way is a text that ends up in one place for
 * reporting. Results go to the output stream, while complaints, progress and totals share the
 * messages stream, so the progress line is cleared before other text is written there. Rows for
 * the HTML page are kept in memory and written after the last record.
 */
#include "batch/batch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "judging/frame_input.h"
#include "outputs/csv.h"
#include "outputs/html_report.h"
#include "outputs/json_output.h"
#include "outputs/progress.h"
#include "outputs/text_forms.h"

namespace qrv::tool {

namespace {

// The field indexes in CheckRow, its "expected 5" message and the first names of kOutputFields all
// follow this count and order.
constexpr std::size_t kInputFields = 5;  // test, ecu, vehicle, cal, frame

// Only the first text is folded, so the second must already be in lower case or a match is missed.
// Only the letters A to Z are folded, independent of the locale.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != lowerCase[i]) {
            return false;
        }
    }
    return true;
}

// A blank line arrives as one empty field. A line holding just a comma has two and is not skipped,
// so CheckRow reports it.
bool IsSkipped(const CsvRecord& record) {
    const std::vector<std::string>& fields = record.fields;
    return (fields.size() == 1 && fields[0].empty()) ||
           (!fields.empty() && !fields[0].empty() && fields[0][0] == '#');
}

struct Row {
    TestKind kind;
    Configuration configuration;
    Frame frame;
};

// The row ready to be judged, or what is wrong with it.
std::string CheckRow(const CsvRecord& record, Row& row) {
    const std::vector<std::string>& fields = record.fields;
    // The count is checked first because the code below indexes fields 0 to 4 without further
    // tests.
    if (fields.size() != kInputFields) {
        // A file separated by semicolons usually arrives as one long field; the hint tells the
        // user why the count is wrong.
        const bool semicolons = std::any_of(fields.begin(), fields.end(), [](const std::string& field) {
            return field.find(';') != std::string::npos;
        });
        return std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
               ", expected 5: test,ecu,vehicle,cal,frame" +
               (semicolons ? " (the fields are separated by commas, not semicolons)" : "");
    }
    const std::optional<TestKind> kind = ParseTestKind(fields[0]);
    if (!kind) {
        return "unknown test '" + fields[0] + "' (expected " + std::string(TestNamesForMessages()) + ")";
    }
    FrameReading reading = ParseHexText(fields[4]);
    if (!reading.error.empty()) {
        return "frame: " + reading.error;
    }
    // The right length depends on the test, so the test name has to be parsed before this.
    const std::string lengthProblem = FrameLengthProblem(reading.bytes, *kind);
    if (!lengthProblem.empty()) {
        return "frame: " + lengthProblem;
    }
    // The row is filled only after all checks have passed, and an empty text means success; on an
    // error the caller's row is left as it was.
    row = {*kind, {fields[1], fields[2], fields[3]}, std::move(reading.bytes)};
    return {};
}

// The five input fields come first, then code and meaning at indexes 5 and 6, which ResultLine
// uses directly. The same names serve as CSV header and JSON keys.
const std::vector<std::string> kOutputFields = {"test", "ecu", "vehicle", "cal", "frame", "code", "meaning"};

// The row with its code and meaning: as CSV (the code a number, the rest texts), or as a JSON
// object of the same fields.
std::string ResultLine(const std::vector<std::string>& fields, Code code, OutputFormat format) {
    if (format == OutputFormat::Usual) {
        // The code is added outside the text helpers so that it stays a number in a spreadsheet.
        // The caller must pass all seven fields, although the code is taken from the parameter and
        // not from fields[5].
        return CsvTextLine({fields.begin(), fields.begin() + kInputFields}) + "," + std::to_string(code) +
               "," + CsvText(fields[6]);
    }
    JsonObject object;
    for (std::size_t i = 0; i < kInputFields; ++i) {
        object.Text(kOutputFields[i], fields[i]);
    }
    object.Integer(kOutputFields[5], code).Text(kOutputFields[6], fields[6]);
    return object.Line();
}

ReportRow ReportRowOf(const Row& row, const CsvRecord& record, Code code, std::string meaning,
                      const std::string& inputName) {
    ReportRow report;
    report.file = inputName;
    report.line = static_cast<std::size_t>(record.line);
    report.test = row.kind;
    report.ecu = row.configuration.ecu;
    report.vehicle = row.configuration.vehicle;
    report.calibration = row.configuration.calibration;
    report.size = static_cast<std::int32_t>(row.frame.size());
    report.codeNow = code;
    report.meaning = std::move(meaning);
    // A row without a verdict has no real code to plot, so it is listed but kept out of the
    // charts.
    report.chartable = code != kNoVerdictCode;
    report.frame = row.frame;
    report.configuration = row.configuration;
    return report;
}

void WriteReport(const QrvLibrary& library, const BatchOptions& options, std::vector<ReportRow> rows,
                 long bad) {
    Report report;
    report.title = "qrv batch: " + options.inputName;
    report.facts.emplace_back("library", library.Path());
    report.facts.emplace_back("its version", library.Version().value_or("none reported"));
    report.facts.emplace_back("input", options.inputName);
    if (options.filter.Any()) {
        report.facts.emplace_back("rows shown", options.filter.Description());
    }
    // The count has to be taken before rows is moved into the report below.
    report.summary.push_back(std::to_string(rows.size()) + (rows.size() == 1 ? " row" : " rows") +
                             " judged, " + std::to_string(bad) + " not judged (reported on stderr)");
    report.rows = std::move(rows);
    WriteHtmlReport(report, *options.html);
}

}  // namespace

BatchOutcome RunBatch(const QrvLibrary& library, BatchStreams streams, const BatchOptions& options) {
    CsvReader reader(streams.input);
    ProgressLine progress(streams.messages, streams.showProgress);
    if (options.format == OutputFormat::Usual) {
        streams.output << CsvLine(kOutputFields) << "\n";
    }
    // Filled only when a page is wanted; otherwise memory does not grow with the number of rows.
    std::vector<ReportRow> reportRows;
    bool firstRecord = true;
    long judged = 0;
    long written = 0;
    long bad = 0;
    CsvRecord record;
    std::string error;
    // The loop relies on Next setting error afresh for every record, since the message of a bad
    // row is still in it when the next one is read.
    while (reader.Next(record, error)) {
        if (error.empty() && IsSkipped(record)) {
            continue;
        }
        // Only the first record that is not skipped can be a header, so comments may stand above
        // it. A later row beginning with "test" is checked like any other and reported as an
        // unknown test.
        const bool header = firstRecord && error.empty() && EqualsIgnoringCase(record.fields[0], "test");
        firstRecord = false;
        if (header) {
            continue;
        }
        Row row;
        if (error.empty()) {
            error = CheckRow(record, row);
        }
        if (!error.empty()) {
            progress.Clear();
            streams.messages << "qrv batch: line " << record.line << ": " << TerminalText(error) << "\n";
            ++bad;
            continue;
        }
        const Code code = library.Judge(row.kind, row.frame, row.configuration);
        // Counted before the filter is applied, so the totals below can tell the rows judged from
        // the rows written.
        progress.Update(++judged);
        const FilteredRow facts{row.kind, record.fields[1], record.fields[2], std::nullopt, code,
                                false,    std::nullopt};
        // The filter may look at the code, so it can only be asked after judging.
        if (!Selects(options.filter, facts)) {
            continue;
        }
        ++written;
        // The copy grows to the seven fields that ResultLine expects, with the meaning last, where
        // the report row picks it up through back().
        std::vector<std::string> fields = record.fields;
        fields.push_back(std::to_string(code));
        fields.push_back(ExplainedMeaning(row.kind, code, row.configuration));
        streams.output << ResultLine(fields, code, options.format) << "\n";
        if (options.html != nullptr) {
            reportRows.push_back(ReportRowOf(row, record, code, fields.back(), options.inputName));
        }
    }
    progress.Clear();
    if (options.filter.Any()) {
        streams.messages << "qrv batch: " << written << " of the " << judged
                         << " rows judged written, selected by " << TerminalText(options.filter.Description())
                         << "\n";
    }
    if (options.html != nullptr) {
        WriteReport(library, options, std::move(reportRows), bad);
    }
    if (bad > 0) {
        streams.messages << "qrv batch: " << bad << (bad == 1 ? " row" : " rows") << " not judged, " << judged
                         << " judged\n";
        return BatchOutcome::SomeRowsNotJudged;
    }
    return BatchOutcome::EveryRowJudged;
}

}  // namespace qrv::tool
