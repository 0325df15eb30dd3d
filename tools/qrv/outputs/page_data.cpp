/*
 * Turns a report's rows into one JSON object of columns and shared tables. PageDataWriter walks
 * the rows once, in order, appending each call's numbers to text columns and entering its texts,
 * field combinations and chart layouts into tables that hand out an index on first sight. Lines
 * and times are stored as differences from the row before, so the order of the rows is part of the
 * data. The tables grow while the rows are added, and nothing is written before the last row is
 * in. The functions after the class give the shown texts, legend codes, seconds and short numbers
 * that the writer uses.
 */
#include "outputs/page_data.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unordered_map>

#include "judging/call_figures.h"
#include "judging/engine_kind.h"
#include "outputs/log_time.h"
#include "outputs/text_forms.h"

namespace qrv::tool {

namespace {

// The text as a JSON string, with "<" written as \u003c.
std::string JsonString(std::string_view text) {
    // The replace handler puts U+FFFD for bytes that are not valid UTF-8; by default dump would
    // throw on them and a single odd text would end the whole page.
    const std::string json =
        nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string safe;
    safe.reserve(json.size());
    for (const char c : json) {
        // In the JSON of a string a "<" can stand only inside the quotes, where the escape means
        // the same character to a JSON parser.
        if (c == '<') {
            safe += "\\u003c";
        } else {
            safe += c;
        }
    }
    return safe;
}

template <typename Number>
void AppendInteger(std::string& out, Number value) {
    // Room for any 64-bit integer, which takes at most 20 characters with its sign. to_chars
    // writes no terminator, so the text is appended up to result.ptr.
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

// A list of JSON values written one after the other, with the commas between them.
class JsonList {
  public:
    // Puts the comma where one is due and returns the text for the caller to append exactly one
    // value. The value must not be empty: the list takes an empty text to mean that nothing has
    // been added yet.
    std::string& Next() {
        if (!text_.empty()) {
            text_ += ',';
        }
        return text_;
    }
    template <typename Number>
    void Integer(Number value) {
        AppendInteger(Next(), value);
    }
    const std::string& Text() const { return text_; }

  private:
    std::string text_;
};

template <typename Number>
std::string OptionalInteger(const std::optional<Number>& value) {
    std::string text;
    if (value) {
        AppendInteger(text, *value);
    } else {
        text = "null";
    }
    return text;
}

// A value of a call: as short as shows the same.
std::string JsonNumber(std::optional<double> value) {
    // JSON has no form for infinity or NaN, so these become null like a missing value.
    return value && std::isfinite(*value) ? CompactChartNumber(*value) : "null";
}

// A limit or an axis of a chart's layout, which each stands once in the page: exact.
std::string ExactNumber(std::optional<double> value) {
    return value && std::isfinite(*value) ? nlohmann::json(*value).dump() : "null";
}

// Every distinct text of the page once; rows name them by their index.
class TextTable {
  public:
    // Looks the text up as it will be shown, so two long texts that are cut to the same form share
    // an entry. A new text gets the current size as its index, which is the place it then takes in
    // texts_.
    int Index(std::string_view text) {
        std::string shown = ShownText(text);
        const auto [place, added] = indices_.try_emplace(std::move(shown), static_cast<int>(texts_.size()));
        if (added) {
            texts_.push_back(&place->first);
        }
        return place->second;
    }
    std::string Json() const {
        JsonList list;
        for (const std::string* text : texts_) {
            list.Next() += JsonString(*text);
        }
        return "[" + list.Text() + "]";
    }

  private:
    std::unordered_map<std::string, int> indices_;
    // Points at the keys of indices_, in order of index, so that no text is held twice. The keys
    // of an unordered_map stay where they are when it grows, and none is erased here.
    std::vector<const std::string*> texts_;
};

// What a text field of a row holds besides a text: a null pointer, or a text not known for certain.
constexpr int kNullText = -1;
constexpr int kUnknownText = -2;

// Why a call has no chart, by the negative number its chart column holds (-1 - index).
constexpr std::array<std::string_view, 3> kNoChartReasons = {
    "no chart: the call has no verdict, or its frame and texts are not known for certain",
    "no chart: the frame does not have the test's size",
    "no chart: the library has no limits for this configuration",
};

// Everything of a row but its line, time and figures, as the numbers of the page's data: rows
// with the same fields share one "kind".
struct RowKind {
    // Each field is JSON already, a number or null, in the order that page_data.h gives for kinds.
    // The page's script finds them by position, so a change of order has to be made there too.
    std::array<std::string, 13> fields;

    // The comma keeps neighbours apart: fields 1 and 23 give "1,23,", while 12 and 3 give "12,3,".
    std::string Key() const {
        std::string key;
        for (const std::string& field : fields) {
            key += field;
            key += ',';
        }
        return key;
    }
};

class PageDataWriter {
  public:
    explicit PageDataWriter(const Report& report) : report_(report) {}

    // To be called once per writer, since a second call would add the rows again to the same
    // columns. AddRow must have seen the last row before the output starts, because it fills the
    // tables as well as the columns.
    void Write(std::ostream& out) {
        for (std::size_t i = 0; i < report_.rows.size(); ++i) {
            AddRow(i, report_.rows[i]);
        }
        out << "{\"columns\":" << Columns() << ",\"tests\":" << Tests() << ",\"legend\":" << Legend()
            << ",\"count\":" << report_.rows.size() << ",\"kind\":[" << kind_.Text() << "],\"line\":["
            << line_.Text() << "],\"time\":[" << time_.Text() << "],\"oddTimes\":[" << oddTimes_.Text()
            << "],\"chart\":[" << chart_.Text() << "],\"values\":[" << values_.Text() << "],\"kinds\":["
            << kinds_.Text() << "],\"shapes\":[" << shapes_.Text() << "],\"reasons\":" << Reasons()
            << ",\"texts\":" << texts_.Json() << "}";
    }

  private:
    // Keeps three cases apart: not known for certain, null, and a known text. A known but empty
    // text gets an index like any other, unlike in TextOrNone, where empty means none.
    std::string TextField(const ReportRow& row, std::string_view column,
                          const std::optional<std::string>& text) {
        if (!IsKnown(row, column)) {
            return std::to_string(kUnknownText);
        }
        return std::to_string(text ? texts_.Index(*text) : kNullText);
    }

    std::string TextOrNone(const std::string& text) {
        return std::to_string(text.empty() ? -1 : texts_.Index(text));
    }

    int KindOf(const ReportRow& row) {
        // The page uses this number as an index into the list from Tests(), so the values of
        // TestKind must follow the order of kAllTestKinds.
        const std::string test = std::to_string(row.test ? static_cast<int>(*row.test) : -1);
        const RowKind kind{{std::to_string(texts_.Index(row.file)), test, TextField(row, "ecu", row.ecu),
                            TextField(row, "vehicle", row.vehicle), TextField(row, "cal", row.calibration),
                            OptionalInteger(row.size), OptionalInteger(row.codeThen),
                            OptionalInteger(row.codeNow), TextOrNone(row.agreement),
                            TextOrNone(MeaningThen(row)), TextOrNone(row.meaning), row.differs ? "1" : "0",
                            TextOrNone(row.uncertain)}};
        // The size is taken before the insertion, so the first kind gets 0, the next new one 1,
        // and so on; kinds_ grows only when a kind is new, which keeps its positions equal to
        // these indices.
        const auto [place, added] =
            kindIndices_.try_emplace(kind.Key(), static_cast<int>(kindIndices_.size()));
        if (added) {
            std::string json;
            for (const std::string& field : kind.fields) {
                json += (json.empty() ? "[" : ",") + field;
            }
            kinds_.Next() += json + "]";
        }
        return place->second;
    }

    // An unreadable time is listed in oddTimes_ and adds a difference of 0, so the column keeps
    // one number per call. lastSeconds_ then stays as it was: times of 100, unreadable and 130
    // give 100, 0 and 30.
    void AddTime(std::size_t index, const std::string& time) {
        const std::optional<std::int64_t> seconds = LogTimeSeconds(time);
        if (!seconds) {
            oddTimes_.Next() += "[" + std::to_string(index) + "," + std::to_string(texts_.Index(time)) + "]";
        }
        const std::int64_t now = seconds.value_or(lastSeconds_);
        time_.Integer(now - lastSeconds_);
        lastSeconds_ = now;
    }

    // The layout of a chart, everything but the values' numbers; calls with the same layout share it.
    static std::string ShapeJson(TestKind test, const CallFigures& figures) {
        std::string json = "{\"caption\":" + JsonString(std::string(Title(test)) + ": " + figures.quantity) +
                           ",\"rule\":" + JsonString(figures.quantity + "; " + figures.rule) +
                           ",\"shared\":" + (figures.sharedWindow ? "true" : "false") + ",\"values\":[";
        bool first = true;
        for (const FigureValue& value : figures.values) {
            // The axis follows from the window alone, not from the value; otherwise hardly two
            // calls could share a layout.
            const Axis axis = AxisAround(value.window);
            json += std::string(first ? "" : ",") + "{\"name\":" + JsonString(value.name) +
                    ",\"min\":" + ExactNumber(value.window.min) +
                    ",\"max\":" + ExactNumber(value.window.max) + ",\"axis\":[" + ExactNumber(axis.low) +
                    "," + ExactNumber(axis.high) + "],\"within\":" + (value.within ? "true" : "false") +
                    ",\"mark\":" + JsonString(value.mark) + ",\"verdict\":" + JsonString(value.verdictText) +
                    "}";
            first = false;
        }
        return json + "]}";
    }

    // The call's chart: its layout's index and its values, or why it has none.
    void AddChart(const ReportRow& row) {
        // The negative numbers here and below are -1 minus the index in kNoChartReasons: -1, -2
        // and -3 name its first, second and third text. Reordering that array means changing them
        // too.
        if (!row.chartable || !row.test) {
            chart_.Integer(-1);
            return;
        }
        const CallFigures figures = ComputeFigures(*row.test, row.frame, row.configuration);
        if (!figures.decoded || figures.values.empty()) {
            chart_.Integer(-2);
            return;
        }
        if (!figures.limitsFound) {
            chart_.Integer(-3);
            return;
        }
        std::string shape = ShapeJson(*row.test, figures);
        // The layout's own JSON is the key, so calls share an entry only if limits, axis, marks
        // and verdicts all agree. The move leaves shape unusable, which is why the text is taken
        // from the map afterwards.
        const auto [place, added] =
            shapeIndices_.try_emplace(std::move(shape), static_cast<int>(shapeIndices_.size()));
        if (added) {
            shapes_.Next() += place->first;
        }
        chart_.Integer(place->second);
        // No count is stored with the numbers: a reader takes as many as the layout lists values,
        // and none for a call without a chart.
        for (const FigureValue& value : figures.values) {
            values_.Next() += JsonNumber(value.value);
        }
    }

    void AddRow(std::size_t index, const ReportRow& row) {
        kind_.Integer(KindOf(row));
        const auto line = static_cast<std::int64_t>(row.line.value_or(0));
        line_.Integer(line - lastLine_);
        lastLine_ = line;
        if (report_.showTime) {
            AddTime(index, row.time);
        }
        AddChart(row);
    }

    std::string Columns() const {
        const bool then = !report_.codeThenHeader.empty();
        return "{\"codeThen\":" + (then ? JsonString(report_.codeThenHeader) : "null") +
               ",\"meaningThen\":" + (then ? JsonString(MeaningHeader(report_.codeThenHeader)) : "null") +
               ",\"codeNow\":" + JsonString(report_.codeNowHeader) +
               ",\"meaningNow\":" + JsonString(MeaningHeader(report_.codeNowHeader)) +
               ",\"time\":" + (report_.showTime ? "true" : "false") +
               ",\"agreement\":" + (report_.showAgreement ? "true" : "false") + "}";
    }

    static std::string Tests() {
        JsonList list;
        for (const TestKind test : kAllTestKinds) {
            list.Next() += "[" + JsonString(CommandName(test)) + "," + JsonString(Title(test)) + "]";
        }
        return "[" + list.Text() + "]";
    }

    // Per test, its codes with their meanings and whether each is within limits, out, or no verdict.
    std::string Legend() const {
        // One entry per test in the same order as Tests(), so a test's index serves for both
        // lists.
        JsonList tests;
        for (const TestKind test : kAllTestKinds) {
            JsonList codes;
            for (const Code code : LegendCodes(report_, test)) {
                // The no-verdict code is singled out first, so that it is never put to
                // IsWithinLimitsCode.
                const char* kind = code == kNoVerdictCode           ? "none"
                                   : IsWithinLimitsCode(test, code) ? "within"
                                                                    : "out";
                codes.Next() += "[" + std::to_string(code) + "," + JsonString(CodeMeaning(test, code)) + "," +
                                JsonString(kind) + "]";
            }
            tests.Next() += "[" + codes.Text() + "]";
        }
        return "[" + tests.Text() + "]";
    }

    static std::string Reasons() {
        JsonList list;
        for (const std::string_view reason : kNoChartReasons) {
            list.Next() += JsonString(reason);
        }
        return "[" + list.Text() + "]";
    }

    // Only referred to, so the report must outlive the writer.
    const Report& report_;
    TextTable texts_;
    JsonList kind_, line_, time_, oddTimes_, chart_, values_, kinds_, shapes_;
    std::unordered_map<std::string, int> kindIndices_;
    std::unordered_map<std::string, int> shapeIndices_;
    // The line and time of the row before, from which the next difference is taken; starting at 0
    // makes the first entry the full number.
    std::int64_t lastLine_ = 0;
    std::int64_t lastSeconds_ = 0;
};

// Days from 01/01/1970 to the date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // The year is counted from March, which puts the leap day at its end; January and February
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // Rounds down for negative years as well, which January and February of year 0 need: they
    // become year -1, era -1, year 399 of that era.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    // Adding -3 to an unsigned month wraps round to the right result. April becomes 1 and (153 * 1
    // + 2) / 5 = 31, the days of March, so 5 April is day 35 counted from 0.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years have 146097 days, and 719468 is the number that makes 01/01/1970 day 0. For
    // 05/04/2017: 5 * 146097 + 6244 - 719468 = 17261.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

}  // namespace

std::string ShownText(std::string_view text) {
    std::string printable = PrintableText(text);
    if (printable.size() <= kLongestShownText) {
        return printable;
    }
    std::size_t cut = kLongestShownText;
    // Steps back over UTF-8 continuation bytes so that no character is split. If a two-byte
    // character fills bytes 199 and 200, the cut moves to 199, and a text of 250 bytes gets the
    // note "51 more bytes".
    while (cut > 0 && (static_cast<unsigned char>(printable[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return printable.substr(0, cut) + "\u2026 (" + std::to_string(printable.size() - cut) + " more bytes)";
}

std::vector<Code> LegendCodes(const Report& report, TestKind test) {
    std::set<Code> codes;
    for (const CodeDescription& described : DescriptionOf(test).codes) {
        codes.insert(described.value);
    }
    for (const ReportRow& row : report.rows) {
        // The no-verdict code is passed over here because it is appended below, after the sorted
        // codes, whatever the rows hold.
        if (row.test == test && row.codeNow && *row.codeNow != kNoVerdictCode) {
            codes.insert(*row.codeNow);
        }
    }
    std::vector<Code> ordered(codes.begin(), codes.end());
    ordered.push_back(kNoVerdictCode);
    return ordered;
}

std::optional<std::int64_t> LogTimeSeconds(std::string_view time) {
    const std::optional<LogTime> read = ReadLogTime(time);
    // Only a time written exactly as the log writes it: the page writes it back from its seconds.
    if (!read) {
        return std::nullopt;
    }
    char written[48];
    std::snprintf(written, sizeof written, "%02d/%02d/%d %02d:%02d:%02d", read->day, read->month, read->year,
                  read->hour, read->minute, read->second);
    // ReadLogTime accepts more than this one form: "05/04/2017 09:03" comes back with ":00" added
    // and a year 02017 as 2017, so both are refused.
    if (time != written) {
        return std::nullopt;
    }
    // For 09:03:07 this is 32587, and with day 17261 the result is 1491382987. No time zone enters
    // into it.
    const std::int64_t seconds =
        std::int64_t{read->hour} * 3600 + std::int64_t{read->minute} * 60 + read->second;
    return DaysFromCivil(read->year, static_cast<unsigned>(read->month), static_cast<unsigned>(read->day)) *
               86400 +
           seconds;
}

std::string CompactChartNumber(double value) {
    const std::string shown = ChartNumber(value);
    char text[32];
    // Starts at the four digits of ChartNumber, which can be too few because it writes whole
    // numbers in full. For 12345.6 it shows 1.235e+04; four digits read back as 12350 and five as
    // 12346, both shown in full, so six are needed.
    for (int digits = 4; digits < 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (ChartNumber(std::strtod(text, nullptr)) == shown) {
            return text;
        }
    }
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

void WritePageData(const Report& report, std::ostream& out) {
    PageDataWriter(report).Write(out);
}

}  // namespace qrv::tool
