#include "outputs/html_report.h"

#include <map>
#include <unordered_map>

#include "judging/call_figures.h"
#include "outputs/svg_chart.h"
#include "outputs/text_forms.h"

namespace qrv::tool {

namespace {

// Texts longer than this are cut in the page (the CSV and JSON hold them whole).
constexpr std::size_t kLongestShownText = 200;

constexpr std::string_view kStyle = R"(
body { font-family: sans-serif; font-size: 13px; color: #222; margin: 16px; }
h1 { font-size: 20px; margin: 0 0 8px 0; }
h2 { font-size: 16px; margin: 24px 0 8px 0; border-bottom: 1px solid #ccc; }
dl.facts { display: grid; grid-template-columns: max-content auto; gap: 2px 12px; margin: 0; }
dl.facts dt { font-weight: bold; }
dl.facts dd { margin: 0; overflow-wrap: anywhere; }
div.code-charts { display: flex; flex-wrap: wrap; gap: 24px; }
figure { margin: 0; }
figcaption { font-weight: bold; margin-bottom: 4px; }
ul.summary { padding-left: 20px; }
table.calls { border-collapse: collapse; table-layout: fixed; }
table.calls th, table.calls td { border: 1px solid #ddd; padding: 2px 4px; vertical-align: top;
  overflow-wrap: anywhere; text-align: left; }
table.calls th { background: #f2f2f2; }
tr.different td { background: #fdecea; }
tr.not-rejudged td { color: #777; }
td.chart div.rule { color: #555; font-size: 11px; }
i.null { color: #999; }
@media print { tr { break-inside: avoid; } }
)";

struct Column {
    std::string_view header;
    int width;
};

std::string Shown(std::string_view text) {
    const std::string valid = ValidUtf8(text);
    if (valid.size() <= kLongestShownText) {
        return HtmlText(valid);
    }
    std::size_t cut = kLongestShownText;
    while (cut > 0 && (static_cast<unsigned char>(valid[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return HtmlText(valid.substr(0, cut)) + "&hellip; (" + std::to_string(valid.size() - cut) +
           " more bytes)";
}

std::string TextCell(const ReportRow& row, const std::optional<std::string>& text) {
    if (!row.textsKnown) {
        return "<td></td>";
    }
    return text ? "<td>" + Shown(*text) + "</td>" : "<td><i class=\"null\">null</i></td>";
}

std::string CodeCell(const std::optional<Code>& code) {
    return code ? "<td>" + std::to_string(*code) + "</td>" : "<td></td>";
}

std::string RowClass(const ReportRow& row, const Report& report) {
    if (row.differs) {
        return "call different";
    }
    if (report.showAgreement && !row.codeNow) {
        return "call not-rejudged";
    }
    return "call";
}

class PageWriter {
  public:
    PageWriter(const Report& report, std::ostream& out) : report_(report), out_(out) {}

    void Write() {
        DrawCharts();
        out_ << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>"
             << HtmlText(report_.title) << "</title><style>" << kStyle << "</style></head><body>\n";
        WriteHeader();
        WriteCodeCounts();
        WriteDisagreements();
        WriteEveryCall();
        out_ << "<footer><p>Written by qrv. Everything on this page is in this "
                "file.</p></footer>\n</body></html>\n";
    }

  private:
    bool Matters(const ReportRow& row) const {
        return report_.chartEveryRow || row.differs ||
               (row.codeNow && row.test && !IsWithinLimitsCode(*row.test, *row.codeNow));
    }

    // The charts of the calls that matter, those with a different code first, up to kMostCharts.
    void DrawCharts() {
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < report_.rows.size(); ++i) {
            if (report_.rows[i].differs) {
                order.push_back(i);
            }
        }
        for (std::size_t i = 0; i < report_.rows.size(); ++i) {
            if (!report_.rows[i].differs && Matters(report_.rows[i])) {
                order.push_back(i);
            }
        }
        for (const std::size_t index : order) {
            const ReportRow& row = report_.rows[index];
            if (!row.chartable || !row.test) {
                ++notChartable_;
                continue;
            }
            if (charts_.size() == kMostCharts) {
                ++leftOut_;
                continue;
            }
            const CallFigures figures = ComputeFigures(*row.test, row.frame, row.configuration);
            if (!figures.decoded || !figures.limitsFound || figures.values.empty()) {
                ++notChartable_;
                continue;
            }
            charts_.emplace(index, ChartOf(figures, *row.test));
        }
    }

    static std::string ChartOf(const CallFigures& figures, TestKind test) {
        std::vector<ChartValue> values;
        for (const FigureValue& value : figures.values) {
            values.push_back(
                {value.name, value.value, value.window, value.within, value.mark, value.verdictText});
        }
        std::string caption = std::string(Title(test)) + ": " + figures.quantity;
        return ValuesChartSvg(values, figures.sharedWindow, caption) + "<div class=\"rule\">" +
               HtmlText(figures.quantity + "; " + figures.rule) + "</div>";
    }

    void WriteHeader() {
        out_ << "<header><h1>" << HtmlText(report_.title) << "</h1><dl class=\"facts\">";
        for (const auto& [name, value] : report_.facts) {
            out_ << "<dt>" << HtmlText(name) << "</dt><dd>" << Shown(value) << "</dd>";
        }
        out_ << "</dl></header>\n";
    }

    void WriteCodeCounts() {
        std::map<TestKind, std::map<Code, long>> counts;
        for (const ReportRow& row : report_.rows) {
            if (row.test && row.codeNow) {
                ++counts[*row.test][*row.codeNow];
            }
        }
        out_ << R"(<section id="codes"><h2>Codes per test</h2><div class="code-charts">)";
        for (const TestKind test : kAllTestKinds) {
            std::map<Code, long> codes = counts[test];
            for (const CodeDescription& described : DescriptionOf(test).codes) {
                codes.emplace(described.value, 0);
            }
            codes.emplace(kNoVerdictCode, 0);
            std::vector<CodeCount> columns;
            long total = 0;
            for (const auto& [code, count] : codes) {
                const CodeCount::Kind kind = code == kNoVerdictCode           ? CodeCount::Kind::NoVerdict
                                             : IsWithinLimitsCode(test, code) ? CodeCount::Kind::Within
                                                                              : CodeCount::Kind::Out;
                columns.push_back({std::to_string(code), count, kind});
                total += count;
            }
            const std::string caption = std::string(Title(test)) + ": " + std::to_string(total) +
                                        (total == 1 ? " call" : " calls") + " by " + report_.codeNowHeader;
            out_ << R"(<figure class="test-codes" data-test=")" << CommandName(test) << R"("><figcaption>)"
                 << HtmlText(caption) << "</figcaption>" << CodeCountsSvg(columns, caption) << "</figure>";
        }
        out_ << "</div><ul class=\"summary\">";
        for (const std::string& line : report_.summary) {
            out_ << "<li>" << Shown(line) << "</li>";
        }
        out_ << "</ul></section>\n";
    }

    std::vector<Column> Columns() const {
        std::vector<Column> columns = {{"#", 52}, {"source", 110}};
        if (report_.showTime) {
            columns.push_back({"time", 120});
        }
        for (const Column column : {Column{"test", 48}, Column{"ECU", 60}, Column{"vehicle", 64},
                                    Column{"cal", 36}, Column{"size", 40}}) {
            columns.push_back(column);
        }
        if (!report_.codeThenHeader.empty()) {
            columns.push_back({report_.codeThenHeader, 52});
        }
        columns.push_back({report_.codeNowHeader, 52});
        if (report_.showAgreement) {
            columns.push_back({"agreement", 110});
        }
        columns.push_back({"meaning", 220});
        columns.push_back({"chart", 472});
        return columns;
    }

    void WriteTableStart(std::string_view id) {
        const std::vector<Column> columns = Columns();
        int width = 0;
        for (const Column& column : columns) {
            width += column.width;
        }
        out_ << R"(<table class="calls" id=")" << id << R"(" style="width:)" << width << R"(px"><colgroup>)";
        for (const Column& column : columns) {
            out_ << "<col style=\"width:" << column.width << "px\">";
        }
        out_ << "</colgroup><thead><tr>";
        for (const Column& column : columns) {
            out_ << "<th>" << HtmlText(column.header) << "</th>";
        }
        out_ << "</tr></thead><tbody>\n";
    }

    // One call's row; its chart, if it has one, in the first table that shows it.
    void WriteRow(std::size_t index, bool chartHere, std::string_view idPrefix) {
        const ReportRow& row = report_.rows[index];
        std::string html = "<tr class=\"" + RowClass(row, report_) + "\" id=\"" + std::string(idPrefix) +
                           std::to_string(index + 1) + "\"><td>" + std::to_string(index + 1) + "</td><td>" +
                           Shown(row.source) + "</td>";
        if (report_.showTime) {
            html += "<td>" + Shown(row.time) + "</td>";
        }
        html += "<td>" + std::string(row.test ? CommandName(*row.test) : "") + "</td>";
        html += TextCell(row, row.ecu) + TextCell(row, row.vehicle) + TextCell(row, row.calibration);
        html += row.size ? "<td>" + std::to_string(*row.size) + "</td>" : "<td></td>";
        if (!report_.codeThenHeader.empty()) {
            html += CodeCell(row.codeThen);
        }
        html += CodeCell(row.codeNow);
        if (report_.showAgreement) {
            html += "<td>" + Shown(row.agreement) + "</td>";
        }
        html += "<td>" + Shown(row.meaning) + "</td><td class=\"chart\">";
        const auto chart = charts_.find(index);
        if (chart != charts_.end()) {
            html +=
                chartHere ? chart->second : "<a href=\"#d" + std::to_string(index + 1) + "\">chart above</a>";
        }
        html += "</td></tr>\n";
        out_ << html;
    }

    void WriteDisagreements() {
        std::size_t count = 0;
        for (const ReportRow& row : report_.rows) {
            count += row.differs ? 1 : 0;
        }
        if (count == 0) {
            return;
        }
        out_ << "<section id=\"disagreements\"><h2>Calls whose code differs (" << count << ")</h2>";
        WriteTableStart("different-calls");
        for (std::size_t i = 0; i < report_.rows.size(); ++i) {
            if (report_.rows[i].differs) {
                WriteRow(i, true, "d");
            }
        }
        out_ << "</tbody></table></section>\n";
    }

    void WriteEveryCall() {
        const std::size_t count = report_.rows.size();
        out_
            << "<section id=\"calls\"><h2>Every call (" << count << ")</h2><p class=\"charts-note\">"
            << charts_.size() << (charts_.size() == 1 ? " chart" : " charts")
            << " of the values against their limits, drawn for the calls that matter (a different code, or a "
               "code other than within limits), at most "
            << kMostCharts << " per page; " << leftOut_ << " left out for that limit";
        if (notChartable_ > 0) {
            out_ << "; " << notChartable_ << " without a chart, having no verdict or no known frame";
        }
        out_ << ".</p>";
        WriteTableStart("every-call");
        for (std::size_t i = 0; i < count; ++i) {
            WriteRow(i, !report_.rows[i].differs, "c");
        }
        out_ << "</tbody></table></section>\n";
    }

    const Report& report_;
    std::ostream& out_;
    std::unordered_map<std::size_t, std::string> charts_;
    std::size_t leftOut_ = 0;
    std::size_t notChartable_ = 0;
};

}  // namespace

bool IsWithinLimitsCode(TestKind kind, Code code) {
    for (const CodeDescription& described : DescriptionOf(kind).codes) {
        if (described.value == code) {
            return described.withinLimits;
        }
    }
    return false;
}

void WriteHtmlReport(const Report& report, std::ostream& out) {
    PageWriter(report, out).Write();
}

}  // namespace qrv::tool
