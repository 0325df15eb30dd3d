// The report page: charts for the calls that matter, disagreements first, at most kMostCharts of
// them with the rest counted; texts escaped; nothing loaded from elsewhere.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "judging/frame_input.h"
#include "outputs/html_report.h"

namespace qrv::tool {
namespace {

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A compression call of code 17: the first reading of series A low.
ReportRow CylinderOneLow(int line) {
    const FrameReading frame = ParseHexText(
        "00 00 03 84 00 00 03 e8 00 00 03 e8 00 00 03 e8 00 00 03 e8 00 00 00 00 00 00 03 e8 00 00 00 00 00 "
        "00 03 e8"
        " 00 00 00 00 00 00 03 e8");
    ReportRow row;
    row.source = "frames.csv:" + std::to_string(line);
    row.test = ParseTestKind("comp").value();
    row.ecu = "KR5M";
    row.vehicle = "P12";
    row.calibration = "01";
    row.size = 44;
    row.codeNow = 17;
    row.meaning = "cylinder 1 alone out of limits";
    row.chartable = true;
    row.frame = frame.bytes;
    row.configuration = {"KR5M", "P12", "01"};
    return row;
}

std::string Page(const Report& report) {
    std::ostringstream out;
    WriteHtmlReport(report, out);
    return out.str();
}

TEST(HtmlReport, DrawsAtMostSoManyChartsDisagreementsFirstAndSaysHowManyItLeftOut) {
    Report report;
    report.codeThenHeader = "code then";
    for (int i = 0; i < static_cast<int>(kMostCharts) + 100; ++i) {
        report.rows.push_back(CylinderOneLow(i + 2));
    }
    ReportRow within = CylinderOneLow(1);
    within.codeNow = 16;  // within limits: no chart
    report.rows.insert(report.rows.begin(), within);
    ReportRow different = CylinderOneLow(9999);
    different.codeThen = 16;
    different.differs = true;
    report.rows.push_back(different);
    const std::string page = Page(report);
    EXPECT_EQ(Occurrences(page, "class=\"values-chart\""), kMostCharts);
    EXPECT_NE(page.find("; 101 left out for that limit"), std::string::npos);
    // The one that differs comes first, with its chart, and the table of every call links to it.
    const std::size_t differs = page.find("<section id=\"disagreements\">");
    ASSERT_NE(differs, std::string::npos);
    EXPECT_LT(differs, page.find("class=\"values-chart\""));
    EXPECT_NE(page.find("href=\"#d" + std::to_string(report.rows.size()) + "\">chart above</a>"),
              std::string::npos);
    EXPECT_EQ(Occurrences(page, "<tr class=\"call"), report.rows.size() + 1);
}

TEST(HtmlReport, EscapesTheCallersTextsAndNeedsNothingFromElsewhere) {
    Report report;
    report.title = "<title>";
    ReportRow row = CylinderOneLow(1);
    row.vehicle = "<script>alert(1)</script>&\"'";
    row.ecu.reset();  // a null text
    report.rows.push_back(row);
    const std::string page = Page(report);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;&amp;&quot;&#39;"), std::string::npos);
    EXPECT_NE(page.find("<i class=\"null\">null</i>"), std::string::npos);
    for (const char* outside : {" src=", "<link", "@import", "url(", "https:"}) {
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    }
    EXPECT_EQ(Occurrences(page, "http:"), Occurrences(page, "xmlns=\"http://www.w3.org/2000/svg\""));
}

}  // namespace
}  // namespace qrv::tool
