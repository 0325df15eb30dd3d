/*
 * Replays the calls found in a set of logs and reports how their codes compare. RunReplay takes
 * the calls in log order: each is made again, counted, filtered, written as a CSV or JSON row and,
 * when an HTML report is wanted, kept as a report row. Three tallies gather the counts at
 * different stages of the filtering, and the summary, the reason for having compared nothing and
 * the outcome are each drawn from the tally that suits them. Rows go to the output stream;
 * progress and summary go to the messages stream.
 */
#include "logs/replay.h"

#include <array>

#include "logs/call_assembler.h"
#include "logs/rejudge.h"
#include "logs/replay_rows.h"
#include "outputs/csv.h"
#include "outputs/html_report.h"
#include "outputs/text_forms.h"

namespace qrv::tool {

namespace {

struct Tally {
    std::size_t calls = 0;
    std::size_t rejudged = 0;
    std::size_t agree = 0;
    std::size_t differ = 0;
    std::size_t thenUncertain = 0;
    std::size_t refusals = 0;
    std::size_t beyondReadings = 0;
    // Indexed by the enum's value, so a reason added to NotRejudged needs a slot more here and a
    // mention in Judged.
    std::array<std::size_t, 5> notRejudged{};  // by NotRejudged

    void Count(const ShownCall& shown) {
        ++calls;
        beyondReadings += shown.call.beyondReadings ? 1 : 0;
        const Rejudgement& rejudgement = shown.rejudgement;
        // Calls not made again leave here, so refusals counts only the refused calls that were
        // made again, not those turned down for their size.
        if (!rejudgement.codeNow) {
            ++notRejudged[static_cast<std::size_t>(rejudgement.reason)];
            return;
        }
        ++rejudged;
        refusals += rejudgement.refusal ? 1 : 0;
        agree += shown.agreement == Agreement::Same ? 1 : 0;
        differ += shown.agreement == Agreement::Different ? 1 : 0;
        thenUncertain += shown.agreement == Agreement::ThenUncertain ? 1 : 0;
    }
};

std::string Plural(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// "R re-judged (A agree, D differ, U whose code then is uncertain), N not re-judged (...)".
std::string Judged(const Tally& tally) {
    // Sums every slot, including the one for None, so the total holds even for a reason the text
    // does not name. With 5 agreeing, 1 differing and 1 uncertain the line starts "7 re-judged (5
    // agree, 1 differs, 1 whose code then is uncertain)".
    std::size_t notRejudged = 0;
    for (const std::size_t count : tally.notRejudged) {
        notRejudged += count;
    }
    const auto reason = [&tally](NotRejudged why) {
        return std::to_string(tally.notRejudged[static_cast<std::size_t>(why)]);
    };
    return std::to_string(tally.rejudged) + " re-judged (" + std::to_string(tally.agree) + " agree, " +
           std::to_string(tally.differ) + (tally.differ == 1 ? " differs, " : " differ, ") +
           std::to_string(tally.thenUncertain) + " whose code then is uncertain), " +
           std::to_string(notRejudged) + " not re-judged (" + reason(NotRejudged::Interleaved) +
           " interleaved, " + reason(NotRejudged::CutOff) + " cut off, " + reason(NotRejudged::BelowInfo) +
           " below INFO, " + reason(NotRejudged::Refused) + " refused)";
}

std::vector<std::string> FormLines(const ReplayLog& log) {
    std::vector<std::string> lines;
    for (std::size_t file = 0; file < log.files.size(); ++file) {
        // files and readings run in parallel: the same index means the same file. A file with an
        // empty encoding name and ordinary line ends gets no line.
        const LogFileForm& form = log.readings[file].form;
        std::string forms(EncodingName(form.encoding));
        if (form.doubledLineEnds) {
            forms += (forms.empty() ? "" : ", ") + std::string("line ends converted twice (CR CR LF)");
        }
        if (!forms.empty()) {
            lines.push_back(log.files[file].path + ": read as the log it was, from " + forms);
        }
    }
    return lines;
}

std::vector<std::string> SummaryLines(const ReplayLog& log, const Tally& tally) {
    const LineCounts& counts = log.counts;
    // The notes on missing input come first, then the forms of the files, then the counts. The
    // tally passed in covers all calls of the log, whatever the filter selects.
    std::vector<std::string> lines = log.missing;
    const std::vector<std::string> forms = FormLines(log);
    lines.insert(lines.end(), forms.begin(), forms.end());
    lines.push_back(Plural(log.files.size(), "file", "files") + " read, " +
                    Plural(counts.lines, "line", "lines") + ", " + std::to_string(counts.notEntries) +
                    " of them not entries");
    lines.push_back(Plural(log.calls.size(), "call", "calls") + " found: " + Judged(tally));
    if (tally.refusals > 0) {
        lines.push_back(Plural(tally.refusals, "refused call", "refused calls") +
                        " (wrong size or null argument) made again as refusals");
    }
    if (tally.beyondReadings > 0) {
        lines.push_back(
            Plural(tally.beyondReadings, "call", "calls") + " beyond the readings followed (more than " +
            std::to_string(CallAssembler::kMostReadings) +
            " ways to read the log around them at once): only what they were given before is known");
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

// Whether most of the lines are not entries of the library's log.
bool MostlyNotEntries(std::size_t notEntries, std::size_t lines) {
    // Strictly more than half: 50 of 100 lines is not mostly, 51 is. An empty file never counts.
    return lines > 0 && notEntries * 2 > lines;
}

// Why nothing was compared, or empty when something was.
std::string NothingCompared(const ReplayLog& log, const Tally& compared, const RowFilter& filter) {
    // The order matters: the widest cause is given first, and a log without calls is explained as
    // such before single files or the filter are looked at.
    if (log.calls.empty()) {
        return "no call of a test export found in " + Plural(log.counts.lines, "line", "lines") +
               ": is this the library's log, written at INFO?";
    }
    // One such file is enough, even when calls from the other files were re-judged; the first one
    // found is named.
    for (std::size_t file = 0; file < log.files.size(); ++file) {
        const FileReading& reading = log.readings[file];
        if (MostlyNotEntries(reading.notEntries, reading.lines)) {
            return log.files[file].path + ": " + std::to_string(reading.notEntries) + " of its " +
                   Plural(reading.lines, "line", "lines") +
                   " are not entries of the library's log (another program's file, or a damaged copy)";
        }
    }
    // Tells a filter that selected nothing from calls that were selected, or found, but could not
    // be made again.
    if (compared.rejudged == 0) {
        return filter.Any() && compared.calls == 0
                   ? "no call found is selected by " + filter.Description()
                   : "none of the " + Plural(compared.calls, "call", "calls") + " " +
                         (filter.Any() ? "selected" : "found") + " could be re-judged";
    }
    return {};
}

// options.html must not be null; RunReplay checks it before calling. Summary and rows are taken by
// value so that they can be moved into the report.
void WriteReport(const QrvLibrary& library, const ReplayLog& log, const ReplayOptions& options,
                 std::vector<std::string> summary, std::vector<ReportRow> rows) {
    Report report;
    report.title = options.htmlTitle;
    report.facts.emplace_back("library", library.Path());
    const std::optional<std::string> version = library.Version();
    report.facts.emplace_back("its version", version.value_or("none reported"));
    for (const LogFile& file : log.files) {
        report.facts.emplace_back("log", file.path);
    }
    if (options.filter.Any()) {
        report.facts.emplace_back("calls shown", options.filter.Description());
    }
    report.summary = std::move(summary);
    report.codeThenHeader = "code then";
    report.codeNowHeader = "code now";
    report.showTime = true;
    report.showAgreement = true;
    report.rows = std::move(rows);
    WriteHtmlReport(report, *options.html);
}

}  // namespace

std::string ReplayCsvHeader() {
    std::string header;
    for (const std::string_view column : kReplayColumns) {
        header += (header.empty() ? "" : ",") + std::string(column);
    }
    return header;
}

ReplayOutcome RunReplay(const QrvLibrary& library, const ReplayLog& log, const ReplayOptions& options,
                        ReplayStreams streams) {
    ProgressLine progress(streams.messages, streams.showProgress, "qrv replay");
    const std::string ofTotal = "of " + std::to_string(log.calls.size()) + " calls made again";
    // Only the usual format has a header; JSON rows stand without one.
    if (options.format == OutputFormat::Usual) {
        streams.output << ReplayCsvHeader() << "\n";
    }
    const RowFilter& filter = options.filter;
    std::vector<ReportRow> rows;
    Tally all;
    Tally compared;  // of the calls the filters select, --differences-only aside
    Tally written;
    long done = 0;
    for (const LoggedCall& call : log.calls) {
        const Rejudgement rejudgement = Rejudge(call, library);
        const ShownCall shown(call, rejudgement, log.files[call.place.file].path);
        all.Count(shown);
        // The row's facts are worked out only under a filter. The differences test further down
        // reads them too, so it relies on Any() being true whenever differencesOnly is set.
        const FilteredRow facts = filter.Any() ? shown.ForFilter() : FilteredRow{};
        if (filter.Any() && !Selects(filter, facts, true)) {
            progress.Update(++done, ofTotal);
            continue;
        }
        // Counted before the differences test, so that a run showing only differences and finding
        // none still knows that calls were compared. With 10 selected calls that all agree,
        // compared has 10, written has 0, and the outcome is not NothingCompared.
        compared.Count(shown);
        if (filter.differencesOnly && !facts.differs) {
            progress.Update(++done, ofTotal);
            continue;
        }
        written.Count(shown);
        const std::string row =
            options.format == OutputFormat::Json ? ReplayJsonRow(shown) : ReplayCsvRow(shown);
        streams.output.write(row.data(), static_cast<std::streamsize>(row.size())).put('\n');
        if (options.html != nullptr) {
            rows.push_back(ReplayReportRow(shown));
        }
        // Skipped calls advance the count as well, each before its continue, so that it ends at
        // the total.
        progress.Update(++done, ofTotal);
    }
    // The progress line shares the messages stream with the summary, so it is cleared before the
    // summary is printed.
    progress.Clear();
    std::vector<std::string> summary = SummaryLines(log, all);
    if (filter.Any()) {
        summary.push_back(Plural(written.calls, "call", "calls") + " written, selected by " +
                          filter.Description() + ": " + Judged(written));
    }
    const std::string nothing = NothingCompared(log, compared, filter);
    if (!nothing.empty()) {
        summary.push_back("nothing compared: " + nothing);
    }
    // TerminalText is applied only while printing; the HTML report receives the summary lines as
    // they were built.
    for (const std::string& line : summary) {
        streams.messages << "qrv replay: " << TerminalText(line) << "\n";
    }
    if (options.html != nullptr) {
        WriteReport(library, log, options, summary, std::move(rows));
    }
    // The outcomes are ranked: nothing compared outweighs a difference, and a difference outweighs
    // missing input.
    if (!nothing.empty()) {
        return ReplayOutcome::NothingCompared;
    }
    if (compared.differ > 0) {
        return ReplayOutcome::SomeCallDiffers;
    }
    // Reached when no selected call differs. Calls whose code then is uncertain, or that could not
    // be made again, do not prevent EveryCallAgrees; a note in log.missing does.
    return log.missing.empty() ? ReplayOutcome::EveryCallAgrees : ReplayOutcome::InputIncomplete;
}

}  // namespace qrv::tool
