// The report page as the tool writes it: every call that can have a chart gets its figures in the
// page's data, whatever its code; disagreements first, listed up to a limit and the rest counted;
// the callers' texts escaped in the HTML and unable to end the data's element; nothing loaded from
// elsewhere. The page's script is tested in a browser (tests/browser).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "judging/frame_input.h"
#include "outputs/html_report.h"
#include "outputs/page_data.h"
#include "outputs/text_forms.h"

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
ReportRow CylinderOneLow(std::size_t line) {
    const FrameReading frame = ParseHexText(
        "00 00 03 84 00 00 03 e8 00 00 03 e8 00 00 03 e8 00 00 03 e8 00 00 00 00 00 00 03 e8 00 00 00 00 00 "
        "00 03 e8"
        " 00 00 00 00 00 00 03 e8");
    ReportRow row;
    row.file = "frames.csv";
    row.line = line;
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

// The page's data, parsed.
nlohmann::json Data(const std::string& page) {
    const std::string start = R"(<script type="application/json" id="page-data">)";
    const std::size_t from = page.find(start);
    EXPECT_NE(from, std::string::npos);
    const std::size_t to = page.find("</script>", from);
    return nlohmann::json::parse(page.substr(from + start.size(), to - from - start.size()));
}

TEST(HtmlReport, EveryCallThatCanHaveAChartHasItsFiguresWhateverItsCode) {
    Report report;
    report.codeThenHeader = "code then";
    for (std::size_t i = 0; i < 600; ++i) {
        report.rows.push_back(CylinderOneLow(i + 2));
    }
    ReportRow within = CylinderOneLow(1);
    within.codeNow = 16;  // its values are charted all the same
    report.rows.insert(report.rows.begin(), within);
    ReportRow unknown = CylinderOneLow(700);
    unknown.chartable = false;
    report.rows.push_back(unknown);
    const nlohmann::json data = Data(Page(report));
    ASSERT_EQ(data["count"], report.rows.size());
    const nlohmann::json& charts = data["chart"];
    for (std::size_t i = 0; i + 1 < report.rows.size(); ++i) {
        ASSERT_GE(charts[i].get<int>(), 0) << "row " << i;
    }
    EXPECT_EQ(charts.back(), -1);  // why: the first of the reasons
    EXPECT_EQ(data["values"].size(), 4 * (report.rows.size() - 1));
    // Calls with the same layout of chart share it: one for the 600 calls of code 17.
    EXPECT_EQ(charts[1], charts[600]);
    const nlohmann::json& shape = data["shapes"][charts[1].get<int>()];
    EXPECT_EQ(shape["values"][0]["name"], "cyl 1");
    EXPECT_FALSE(shape["values"][0]["within"].get<bool>());
    EXPECT_EQ(shape["values"][0]["min"], -7.0);
    EXPECT_EQ(shape["values"][0]["max"], 100.0);
    EXPECT_EQ(ChartNumber(data["values"][4].get<double>()), "-10");
}

TEST(HtmlReport, ListsTheDisagreementsFirstUpToALimitAndCountsTheRest) {
    Report report;
    report.codeThenHeader = "code then";
    report.codeNowHeader = "code now";
    report.rows.push_back(CylinderOneLow(1));
    for (std::size_t i = 0; i < kMostListedDisagreements + 5; ++i) {
        ReportRow different = CylinderOneLow(i + 2);
        different.codeThen = 18;
        different.differs = true;
        report.rows.push_back(different);
    }
    const std::string page = Page(report);
    const std::size_t listed = page.find(R"(<section id="disagreements">)");
    ASSERT_NE(listed, std::string::npos);
    EXPECT_LT(listed, page.find(R"(<section id="calls">)"));
    EXPECT_EQ(Occurrences(page, R"(<tr class="different">)"), kMostListedDisagreements);
    EXPECT_NE(page.find(R"(<a href="#call=2")"), std::string::npos);
    EXPECT_EQ(page.find(R"(<a href="#call=1")"), std::string::npos);
    EXPECT_NE(page.find("5 more, not listed here"), std::string::npos);
    // Meaning then beside meaning now: the test's meaning of the code then, for a row without its own.
    EXPECT_NE(page.find("<th>meaning then</th><th>code now</th><th>meaning now</th>"), std::string::npos);
    EXPECT_NE(page.find(R"(<td>cylinder 2 alone out of limits</td><td class="number">17</td><td>cylinder 1 )"
                        "alone out of limits</td>"),
              std::string::npos);
}

TEST(HtmlReport, EscapesTheCallersTextsAndNeedsNothingFromElsewhere) {
    Report report;
    report.title = "<title>";
    ReportRow row = CylinderOneLow(1);
    row.vehicle = R"(<script>alert(1)</script>&"')";
    row.calibration = "</script><!--";
    row.ecu.reset();  // a null text
    row.differs = true;
    row.codeThen = 16;
    report.rows.push_back(row);
    const std::string page = Page(report);
    // The page's two script elements, its data and its own, and no other.
    EXPECT_EQ(Occurrences(page, "<script"), 2);
    EXPECT_EQ(Occurrences(page, "</script"), 2);
    EXPECT_EQ(Occurrences(page, "<!--"), 0);
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;&amp;&quot;&#39;"), std::string::npos);
    EXPECT_NE(page.find(R"(<i class="null">null</i>)"), std::string::npos);
    const nlohmann::json data = Data(page);
    const std::vector<std::string> texts = data["texts"];
    EXPECT_NE(std::find(texts.begin(), texts.end(), "</script><!--"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), R"(<script>alert(1)</script>&"')"), texts.end());
    for (const char* outside : {" src=", "<link", "@import", "url(", "https:"}) {
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    }
    // The script names the namespace of the charts it draws, and nothing else of the web.
    EXPECT_EQ(Occurrences(page, "http:"), Occurrences(page, "'http://www.w3.org/2000/svg'"));
    EXPECT_NE(page.find(R"(content="default-src 'none'; script-src 'sha256-)"), std::string::npos);
}

TEST(HtmlReport, ShowsAFieldThatTheLogDoesNotTellForCertainAsNotKnownAndTheOthersAsTheyAre) {
    Report report;
    ReportRow row = CylinderOneLow(1);
    row.uncertain = "vehicle code_then";
    row.differs = true;
    row.codeThen = 16;
    report.rows.push_back(row);
    const std::string page = Page(report);
    EXPECT_NE(page.find(R"(<td>KR5M</td><td class="unknown">not known</td><td>01</td>)"), std::string::npos);
    const nlohmann::json data = Data(page);
    const std::vector<std::string> texts = data["texts"];
    const nlohmann::json& kind = data["kinds"][0];
    EXPECT_EQ(texts[kind[2].get<std::size_t>()], "KR5M");
    EXPECT_EQ(kind[3], -2);
    EXPECT_EQ(texts[kind[12].get<std::size_t>()], "vehicle code_then");
}

TEST(PageData, TimesAsTheLogWritesThemBecomeSecondsOthersStayTexts) {
    struct TimeCase {
        const char* text;
        std::optional<std::int64_t> seconds;
    };
    const TimeCase cases[] = {
        {"01/01/1970 00:00:00", 0},
        {"05/04/2017 09:03:07", 1491382987},
        {"29/02/2016 23:59:59", 1456790399},
        {"31/12/1969 23:59:59", -1},
        {"05/04/17 09:03:07", -61622521013},  // the log writes the year as it is
        {"29/02/2017 09:03:07", std::nullopt},
        {"05/13/2017 09:03:07", std::nullopt},
        {"5/04/2017 09:03:07", std::nullopt},
        {"05/04/02017 09:03:07", std::nullopt},  // a year the log would not write
        {"05/04/2017 24:00:00", std::nullopt},
        {"05/04/2017 09:03:7", std::nullopt},
        {"05/04/2017 09:03:07 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(LogTimeSeconds(c.text), c.seconds) << c.text;
    }
}

TEST(PageData, ChartNumbersAreWrittenShortAndShowAsTheToolShowsThem) {
    struct NumberCase {
        double value;
        const char* written;
    };
    const NumberCase cases[] = {
        {-10.0, "-10"},     {3.4482758620689653, "3.448"},
        {0.1 + 0.2, "0.3"}, {12345.6, "12345.6"},
        {1234.5, "1234"},   {266.66666666666669, "266.7"},
        {1e-07, "1e-07"},   {-0.0, "-0"},
        {99.999996, "100"}, {1860.0, "1860"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(CompactChartNumber(c.value), c.written) << c.value;
        EXPECT_EQ(ChartNumber(std::strtod(CompactChartNumber(c.value).c_str(), nullptr)),
                  ChartNumber(c.value))
            << c.value;
    }
}

}  // namespace
}  // namespace qrv::tool
