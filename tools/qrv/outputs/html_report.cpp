#include "outputs/html_report.h"

#include <map>

#include "outputs/page_assets.h"
#include "outputs/page_data.h"
#include "outputs/text_forms.h"

namespace qrv::tool {

namespace {

std::string Html(std::string_view text) {
    return HtmlText(ShownText(text));
}

std::string TextCell(const ReportRow& row, std::string_view column, const std::optional<std::string>& text) {
    if (!IsKnown(row, column)) {
        return R"(<td class="unknown">not known</td>)";
    }
    return text ? "<td>" + Html(*text) + "</td>" : R"(<td><i class="null">null</i></td>)";
}

std::string CodeCell(const std::optional<Code>& code) {
    return code ? R"(<td class="number">)" + std::to_string(*code) + "</td>" : "<td></td>";
}

std::string SourceText(const ReportRow& row) {
    return row.line ? row.file + ":" + std::to_string(*row.line) : row.file;
}

class PageWriter {
  public:
    PageWriter(const Report& report, std::ostream& out) : report_(report), out_(out) {}

    void Write() {
        out_ << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
             << R"(<meta http-equiv="Content-Security-Policy" content=")" << PageContentSecurityPolicy()
             << R"(">)"
             << R"(<meta name="viewport" content="width=device-width"><title>)" << Html(report_.title)
             << "</title><style>" << PageStyle() << "</style></head><body>\n";
        WriteHeader();
        WriteSummary();
        WriteDisagreements();
        WriteEveryCall();
        out_ << "<footer><p>Written by qrv. Everything on this page is in this file.</p></footer>\n"
             << R"(<script type="application/json" id="page-data">)";
        WritePageData(report_, out_);
        out_ << "</script>\n<script>" << PageScript() << "</script>\n</body></html>\n";
    }

  private:
    void WriteHeader() {
        out_ << "<header><h1>" << Html(report_.title) << R"(</h1><dl class="facts">)";
        for (const auto& [name, value] : report_.facts) {
            out_ << "<dt>" << Html(name) << "</dt><dd>" << Html(value) << "</dd>";
        }
        out_ << "</dl></header>\n";
    }

    // The summary's lines, and per test its calls by code with each code's meaning: the legend
    // beside which the script draws the bars, and whose counts follow the filter.
    void WriteSummary() {
        std::map<TestKind, std::map<Code, std::size_t>> counts;
        for (const ReportRow& row : report_.rows) {
            if (row.test && row.codeNow) {
                ++counts[*row.test][*row.codeNow];
            }
        }
        out_ << R"(<section id="summary"><h2>Summary</h2><ul class="summary">)";
        for (const std::string& line : report_.summary) {
            out_ << "<li>" << Html(line) << "</li>";
        }
        out_ << R"(</ul><div class="code-charts">)";
        for (const TestKind test : kAllTestKinds) {
            std::size_t total = 0;
            std::string rows;
            for (const Code code : LegendCodes(report_, test)) {
                const std::size_t count = counts[test][code];
                total += count;
                const char* kind = code == kNoVerdictCode           ? "none"
                                   : IsWithinLimitsCode(test, code) ? "within"
                                                                    : "out";
                rows += R"(<tr class=")" + std::string(kind) + R"(" data-code=")" + std::to_string(code) +
                        R"("><td class="number">)" + std::to_string(code) + "</td><td>" +
                        Html(CodeMeaning(test, code)) + R"(</td><td class="number count">)" +
                        std::to_string(count) + "</td></tr>";
            }
            out_ << R"(<figure class="test-codes" data-test=")" << CommandName(test) << R"("><figcaption>)"
                 << Html(Title(test)) << R"(: <span class="total">)" << total << "</span>"
                 << (total == 1 ? " call" : " calls") << " by " << Html(report_.codeNowHeader)
                 << R"(</figcaption><div class="bars"></div><table class="legend"><thead><tr><th>)"
                 << Html(report_.codeNowHeader) << "</th><th>meaning</th><th>calls</th></tr></thead><tbody>"
                 << rows << "</tbody></table></figure>";
        }
        out_ << "</div></section>\n";
    }

    void WriteDisagreements() {
        std::size_t count = 0;
        for (const ReportRow& row : report_.rows) {
            count += row.differs ? 1 : 0;
        }
        if (count == 0) {
            return;
        }
        out_ << R"(<section id="disagreements"><h2>Calls whose code differs ()" << count
             << R"()</h2><div class="listed"><table class="listed"><thead><tr><th>#</th><th>source</th>)";
        if (report_.showTime) {
            out_ << "<th>time</th>";
        }
        out_ << "<th>test</th><th>ECU</th><th>vehicle</th><th>cal</th><th>" << Html(report_.codeThenHeader)
             << "</th><th>" << Html(MeaningHeader(report_.codeThenHeader)) << "</th><th>"
             << Html(report_.codeNowHeader) << "</th><th>" << Html(MeaningHeader(report_.codeNowHeader))
             << "</th></tr></thead><tbody>\n";
        std::size_t listed = 0;
        for (std::size_t i = 0; i < report_.rows.size() && listed < kMostListedDisagreements; ++i) {
            if (report_.rows[i].differs) {
                WriteDisagreement(i);
                ++listed;
            }
        }
        out_ << "</tbody></table></div>";
        if (count > listed) {
            out_ << R"(<p class="more">)" << count - listed
                 << " more, not listed here: the table of every call shows them all with agreement "
                    R"(&ldquo;different&rdquo; (<a href="#agreement=different">those calls</a>).</p>)";
        }
        out_ << "</section>\n";
    }

    void WriteDisagreement(std::size_t index) {
        const ReportRow& row = report_.rows[index];
        const std::string number = std::to_string(index + 1);
        std::string html = R"(<tr class="different"><td class="number"><a href="#call=)" + number +
                           R"(" title="this call in the table of every call">)" + number + "</a></td><td>" +
                           Html(SourceText(row)) + "</td>";
        if (report_.showTime) {
            html += "<td>" + Html(row.time) + "</td>";
        }
        html += "<td>" + std::string(row.test ? CommandName(*row.test) : "") + "</td>";
        html += TextCell(row, "ecu", row.ecu) + TextCell(row, "vehicle", row.vehicle) +
                TextCell(row, "cal", row.calibration);
        html += CodeCell(row.codeThen) + "<td>" + Html(MeaningThen(row)) + "</td>" + CodeCell(row.codeNow) +
                "<td>" + Html(row.meaning) + "</td></tr>\n";
        out_ << html;
    }

    void WriteEveryCall() {
        out_ << R"(<section id="calls"><h2>Every call ()" << report_.rows.size()
             << R"()</h2><noscript><p class="needs-script">The table of every call, with its filters, its )"
                "sorting, its search and each call's chart, needs script, which does not run here. The "
                "summary and the calls whose code differs above need none; the CSV or JSON of the same run "
                "holds every call.</p></noscript><div id=\"calls-view\" hidden></div></section>\n";
    }

    const Report& report_;
    std::ostream& out_;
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

bool IsKnown(const ReportRow& row, std::string_view column) {
    if (row.uncertain.empty()) {
        return row.textsKnown;
    }
    std::string_view rest = row.uncertain;
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        if (rest.substr(0, blank) == column) {
            return false;
        }
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
    }
    return true;
}

std::string MeaningHeader(std::string_view codeHeader) {
    if (codeHeader == "code") {
        return "meaning";
    }
    if (codeHeader.starts_with("code ")) {
        return "meaning " + std::string(codeHeader.substr(5));
    }
    return std::string(codeHeader) + " meaning";
}

std::string MeaningThen(const ReportRow& row) {
    if (!row.meaningThen.empty()) {
        return row.meaningThen;
    }
    return row.codeThen && row.test ? std::string(CodeMeaning(*row.test, *row.codeThen)) : std::string();
}

void WriteHtmlReport(const Report& report, std::ostream& out) {
    PageWriter(report, out).Write();
}

}  // namespace qrv::tool
