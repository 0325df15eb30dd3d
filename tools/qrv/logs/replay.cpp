#include "logs/replay.h"

#include <array>

#include "logs/rejudge.h"
#include "outputs/csv.h"
#include "outputs/html_report.h"
#include "outputs/json_output.h"
#include "outputs/text_forms.h"

namespace qrv::tool {

namespace {

constexpr std::array<std::string_view, 13> kColumns = {
    "file", "line",  "time",      "test",     "ecu",       "vehicle",    "cal",
    "size", "frame", "code_then", "code_now", "agreement", "meaning_now"};

// What one row shows of a call: only what its entries tell for certain.
struct ShownCall {
    const LoggedCall& call;
    const Rejudgement& rejudgement;
    const std::string& file;

    bool ContentKnown() const { return call.contentTrusted && !call.startLost; }

    std::optional<std::string> Test() const {
        return call.test ? std::optional<std::string>(CommandName(*call.test)) : std::nullopt;
    }
    std::optional<std::int32_t> Size() const { return ContentKnown() ? call.size : std::nullopt; }
    std::optional<std::string> FrameHex() const {
        return ContentKnown() && call.hasFrame ? std::optional<std::string>(HexBytes(call.frame))
                                               : std::nullopt;
    }
    std::optional<std::string> Text(const std::optional<std::string>& text) const {
        return ContentKnown() ? text : std::nullopt;
    }
    std::optional<Code> CodeThen() const {
        return (ContentKnown() || call.startLost) && call.end != CallEnd::None
                   ? std::optional<Code>(call.code)
                   : std::nullopt;
    }
    std::string Agreement() const {
        if (!rejudgement.codeNow) {
            return "not re-judged: " + std::string(ReasonWord(rejudgement.reason));
        }
        return *rejudgement.codeNow == call.code ? "same" : "different";
    }
};

// Whether CsvField would quote the field: a comma, a quote or a line break in it, or a blank at
// either end.
bool NeedsQuotes(std::string_view field) {
    if (!field.empty() &&
        (field.front() == ' ' || field.front() == '\t' || field.back() == ' ' || field.back() == '\t')) {
        return true;
    }
    for (const char c : field) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n') {
            return true;
        }
    }
    return false;
}

void AppendField(std::string& line, std::string_view field) {
    if (!line.empty()) {
        line += ',';
    }
    if (NeedsQuotes(field)) {
        line += CsvField(field);
    } else {
        line += field;
    }
}

template <typename Number>
std::string NumberText(const std::optional<Number>& number) {
    return number ? std::to_string(static_cast<long long>(*number)) : std::string();
}

std::string_view ShownText(const ShownCall& shown, const std::optional<std::string>& text) {
    return shown.ContentKnown() && text ? std::string_view(*text) : std::string_view();
}

std::string CsvRow(const ShownCall& shown) {
    std::string line;
    line.reserve(400);
    AppendField(line, shown.file);
    AppendField(line, std::to_string(shown.call.place.line));
    AppendField(line, shown.call.time);
    AppendField(line, shown.call.test ? CommandName(*shown.call.test) : std::string_view());
    AppendField(line, ShownText(shown, shown.call.ecu));
    AppendField(line, ShownText(shown, shown.call.vehicle));
    AppendField(line, ShownText(shown, shown.call.calibration));
    AppendField(line, NumberText(shown.Size()));
    AppendField(line,
                shown.ContentKnown() && shown.call.hasFrame ? HexBytes(shown.call.frame) : std::string());
    AppendField(line, NumberText(shown.CodeThen()));
    AppendField(line, NumberText(shown.rejudgement.codeNow));
    AppendField(line, shown.Agreement());
    AppendField(line, shown.rejudgement.meaning);
    return line;
}

template <typename Number>
std::optional<std::int64_t> AsInteger(const std::optional<Number>& number) {
    return number ? std::optional<std::int64_t>(*number) : std::nullopt;
}

std::string JsonRow(const ShownCall& shown) {
    JsonObject row;
    row.Text(kColumns[0], shown.file)
        .Integer(kColumns[1], static_cast<std::int64_t>(shown.call.place.line))
        .Text(kColumns[2], shown.call.time)
        .Text(kColumns[3], shown.Test())
        .Text(kColumns[4], shown.Text(shown.call.ecu))
        .Text(kColumns[5], shown.Text(shown.call.vehicle))
        .Text(kColumns[6], shown.Text(shown.call.calibration))
        .Integer(kColumns[7], AsInteger(shown.Size()))
        .Text(kColumns[8], shown.FrameHex())
        .Integer(kColumns[9], AsInteger(shown.CodeThen()))
        .Integer(kColumns[10], AsInteger(shown.rejudgement.codeNow))
        .Text(kColumns[11], shown.Agreement())
        .Text(kColumns[12], shown.rejudgement.codeNow ? std::optional<std::string>(shown.rejudgement.meaning)
                                                      : std::nullopt);
    return row.Line();
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

ReportRow ReportRowOf(const ShownCall& shown) {
    const LoggedCall& call = shown.call;
    ReportRow row;
    row.file = FileName(shown.file);
    row.line = call.place.line;
    row.time = call.time;
    row.test = call.test;
    row.textsKnown = shown.ContentKnown();
    row.ecu = call.ecu;
    row.vehicle = call.vehicle;
    row.calibration = call.calibration;
    row.size = shown.Size();
    row.codeThen = shown.CodeThen();
    row.codeNow = shown.rejudgement.codeNow;
    row.agreement = shown.Agreement();
    row.differs = row.codeNow && row.codeThen && *row.codeNow != *row.codeThen;
    row.meaning = shown.rejudgement.meaning;
    // A call that got a verdict with every argument in order can be run through the engine again.
    row.chartable = row.codeNow && call.status == CallStatus::Complete && call.end == CallEnd::ReturnValue;
    if (row.chartable) {
        row.frame = call.frame;
        row.configuration = {UndoControlEscapes(*call.ecu), UndoControlEscapes(*call.vehicle),
                             UndoControlEscapes(*call.calibration)};
    }
    return row;
}

struct Tally {
    std::size_t rejudged = 0;
    std::size_t agree = 0;
    std::size_t differ = 0;
    std::size_t refusals = 0;
    std::array<std::size_t, 5> notRejudged{};  // by NotRejudged

    void Count(const ShownCall& shown) {
        const Rejudgement& rejudgement = shown.rejudgement;
        if (!rejudgement.codeNow) {
            ++notRejudged[static_cast<std::size_t>(rejudgement.reason)];
            return;
        }
        ++rejudged;
        refusals += rejudgement.refusal ? 1 : 0;
        if (*rejudgement.codeNow == shown.call.code) {
            ++agree;
        } else {
            ++differ;
        }
    }
};

std::string Plural(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::vector<std::string> SummaryLines(const ReplayLog& log, const Tally& tally) {
    const LineCounts& counts = log.counts;
    std::vector<std::string> lines;
    lines.push_back(Plural(log.files.size(), "file", "files") + " read, " +
                    Plural(counts.lines, "line", "lines") + ", " + std::to_string(counts.notEntries) +
                    " of them not entries");
    std::size_t notRejudged = 0;
    for (const std::size_t count : tally.notRejudged) {
        notRejudged += count;
    }
    const auto& reasons = tally.notRejudged;
    lines.push_back(
        Plural(log.calls.size(), "call", "calls") + " found: " + std::to_string(tally.rejudged) +
        " re-judged (" + std::to_string(tally.agree) + " agree, " + std::to_string(tally.differ) +
        (tally.differ == 1 ? " differs), " : " differ), ") + std::to_string(notRejudged) +
        " not re-judged (" + std::to_string(reasons[static_cast<std::size_t>(NotRejudged::Interleaved)]) +
        " interleaved, " + std::to_string(reasons[static_cast<std::size_t>(NotRejudged::CutOff)]) +
        " cut off, " + std::to_string(reasons[static_cast<std::size_t>(NotRejudged::BelowInfo)]) +
        " below INFO, " + std::to_string(reasons[static_cast<std::size_t>(NotRejudged::Refused)]) +
        " refused)");
    if (tally.refusals > 0) {
        lines.push_back(Plural(tally.refusals, "refused call", "refused calls") +
                        " (wrong size or null argument) made again as refusals");
    }
    std::string besides;
    if (counts.strayEntries > 0) {
        besides = Plural(counts.strayEntries, "entry", "entries") + " of calls whose start is lost";
    }
    if (counts.testMessages > 0) {
        besides += (besides.empty() ? "" : ", ") + Plural(counts.testMessages, "message", "messages") +
                   " of the tests";
    }
    if (!besides.empty()) {
        lines.push_back(besides);
    }
    std::string versions;
    for (const std::string& version : log.versions) {
        versions += (versions.empty() ? "" : ", ") + version;
    }
    lines.push_back("versions seen: " + (versions.empty() ? "none (no fnGetVersion entry)" : versions));
    return lines;
}

}  // namespace

std::string ReplayCsvHeader() {
    std::string header;
    for (const std::string_view column : kColumns) {
        AppendField(header, column);
    }
    return header;
}

ReplayOutcome RunReplay(const QrvLibrary& library, const ReplayLog& log, const ReplayOptions& options,
                        ReplayStreams streams) {
    ProgressLine progress(streams.messages, streams.showProgress, "qrv replay");
    const std::string ofTotal = "of " + std::to_string(log.calls.size()) + " calls made again";
    if (options.format == OutputFormat::Usual) {
        streams.output << ReplayCsvHeader() << "\n";
    }
    Report report;
    Tally tally;
    long done = 0;
    for (const LoggedCall& call : log.calls) {
        const Rejudgement rejudgement = Rejudge(call, library);
        const ShownCall shown{call, rejudgement, log.files[call.place.file].path};
        tally.Count(shown);
        const std::string row = options.format == OutputFormat::Json ? JsonRow(shown) : CsvRow(shown);
        streams.output.write(row.data(), static_cast<std::streamsize>(row.size())).put('\n');
        if (options.html != nullptr) {
            report.rows.push_back(ReportRowOf(shown));
        }
        progress.Update(++done, ofTotal);
    }
    progress.Clear();
    const std::vector<std::string> summary = SummaryLines(log, tally);
    for (const std::string& line : summary) {
        streams.messages << "qrv replay: " << line << "\n";
    }
    if (options.html != nullptr) {
        report.title = options.htmlTitle;
        report.facts.emplace_back("library", library.Path());
        const std::optional<std::string> version = library.Version();
        report.facts.emplace_back("its version", version.value_or("none reported"));
        for (const LogFile& file : log.files) {
            report.facts.emplace_back("log", file.path);
        }
        report.summary = summary;
        report.codeThenHeader = "code then";
        report.codeNowHeader = "code now";
        report.showTime = true;
        report.showAgreement = true;
        WriteHtmlReport(report, *options.html);
    }
    return tally.differ > 0 ? ReplayOutcome::SomeCallDiffers : ReplayOutcome::EveryCallAgrees;
}

}  // namespace qrv::tool
