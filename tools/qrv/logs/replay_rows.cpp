/*
 * Turns one call and its re-judgement into a CSV row, a JSON object or a row of the page, and into
 * the row the filter tests. The three outputs take their values through ShownCall, whose accessors
 * ask Knows first and give no value for an uncertain field, while Uncertain names its column.
 * ShownCall keeps references to the call, the re-judgement and the path, so all three must outlive
 * it. Only the time and the agreement are worked out once, in the constructor.
 */
#include "logs/replay_rows.h"

#include "outputs/csv.h"
#include "outputs/json_output.h"
#include "outputs/text_forms.h"

namespace qrv::tool {

namespace {

using namespace replay_columns;

// The fields of a call with the column that shows each (the end shows in the code then).
constexpr std::pair<CallField, replay_columns::Column> kFieldColumns[] = {
    {CallField::Test, kTest},         {CallField::Ecu, kEcu},   {CallField::Vehicle, kVehicle},
    {CallField::Calibration, kCal},   {CallField::Size, kSize}, {CallField::Frame, kFrame},
    {CallField::CodeThen, kCodeThen},
};

// Returns a reference into the call, which ForFilter relies on for its views. Every field other
// than Ecu and Vehicle yields the calibration, so only the three text fields may be passed.
const std::optional<std::string>& TextOf(const LoggedCall& call, CallField field) {
    switch (field) {
        case CallField::Ecu:
            return call.ecu;
        case CallField::Vehicle:
            return call.vehicle;
        default:
            break;
    }
    return call.calibration;
}

// No value gives an empty text, which keeps an unknown number apart from 0. The cast makes any
// integer type print as a number: 16 gives "16".
template <typename Number>
std::string NumberText(const std::optional<Number>& number) {
    return number ? std::to_string(static_cast<long long>(*number)) : std::string();
}

// Widens the value for JsonObject and keeps a missing one missing.
template <typename Number>
std::optional<std::int64_t> AsInteger(const std::optional<Number>& number) {
    return number ? std::optional<std::int64_t>(*number) : std::nullopt;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) {
        // The space goes in front of every word but the first: "ecu" and "size" give "ecu size".
        joined += (joined.empty() ? "" : " ") + word;
    }
    return joined;
}

std::string FileName(const std::string& path) {
    // Cuts at the last separator of either kind, since a log may have been named with slashes or
    // backslashes: logs/a.log gives a.log.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Appends a text from outside (CsvText) or a number the tool writes (CsvField).
void AppendText(std::string& line, std::string_view text) {
    // The comma is left out while the line is empty, so the first field of a row must write
    // something, or the next would take its column.
    line += line.empty() ? "" : ",";
    AppendCsvText(line, text);
}

// Written without quoting, so it takes only digits, a sign or nothing at all.
void AppendNumber(std::string& line, const std::string& number) {
    line += line.empty() ? "" : ",";
    line += number;
}

}  // namespace

ShownCall::ShownCall(const LoggedCall& logged, const Rejudgement& judged, const std::string& path)
    : call(logged),
      rejudgement(judged),
      file(path),
      time(ReadLogTime(logged.time)),
      agreement(AgreementOf(logged, judged)) {}

std::optional<TestKind> ShownCall::Test() const {
    return call.Knows(CallField::Test) ? call.test : std::nullopt;
}

std::optional<std::int32_t> ShownCall::Size() const {
    return call.Knows(CallField::Size) ? call.size : std::nullopt;
}

// A frame known to be absent and an uncertain one both give no value; only Uncertain tells them
// apart.
std::optional<std::string> ShownCall::FrameHex() const {
    return call.Knows(CallField::Frame) && call.hasFrame ? std::optional<std::string>(HexBytes(call.frame))
                                                         : std::nullopt;
}

std::optional<std::string> ShownCall::Text(CallField field) const {
    return call.Knows(field) ? TextOf(call, field) : std::nullopt;
}

// A call without an end has no code then, even when its fields count as known.
std::optional<Code> ShownCall::CodeThen() const {
    return call.Knows(CallField::CodeThen) && call.end != CallEnd::None ? std::optional<Code>(call.code)
                                                                        : std::nullopt;
}

std::string ShownCall::AgreementText() const {
    switch (agreement) {
        case Agreement::Same:
            return "same";
        case Agreement::Different:
            return "different";
        case Agreement::ThenUncertain:
            return "code then uncertain";
        case Agreement::NotRejudged:
            break;
    }
    // The reason is read only here, for a call that was not judged again.
    return "not re-judged: " + std::string(ReasonWord(rejudgement.reason));
}

std::vector<std::string> ShownCall::Uncertain() const {
    std::vector<std::string> columns;
    for (const auto& [field, column] : kFieldColumns) {
        // The end has no column of its own, so an uncertain end marks code_then. The test sits in
        // that field's single entry, so the column is named once even when both the code and the
        // end are uncertain.
        const bool uncertain =
            !call.Knows(field) || (field == CallField::CodeThen && !call.Knows(CallField::End));
        if (uncertain) {
            columns.emplace_back(kReplayColumns[column]);
        }
    }
    return columns;
}

std::string ShownCall::MeaningThen() const {
    // Qualified because the plain name would find this member function and not the free one.
    return tool::MeaningThen(call);
}

FilteredRow ShownCall::ForFilter() const {
    FilteredRow row;
    row.test = Test();
    const auto text = [this](CallField field) -> std::optional<std::string_view> {
        // Held by reference: a copy would be destroyed when the lambda returns and leave the view
        // pointing at nothing.
        const std::optional<std::string>& value = TextOf(call, field);
        return call.Knows(field) && value ? std::optional<std::string_view>(*value) : std::nullopt;
    };
    row.ecu = text(CallField::Ecu);
    row.vehicle = text(CallField::Vehicle);
    row.codeThen = CodeThen();
    row.codeNow = rejudgement.codeNow;
    row.differs = Differs();
    row.time = time;
    return row;
}

// Fields are told apart by position alone, so this order must stay that of replay_columns::Column.
// A missing value still appends its empty field, which keeps all 16 columns in place.
std::string ReplayCsvRow(const ShownCall& shown) {
    std::string line;
    line.reserve(400);
    AppendText(line, shown.file);
    AppendNumber(line, std::to_string(shown.call.place.line));
    AppendText(line, shown.call.time);
    AppendText(line, shown.time ? IsoTime(*shown.time) : std::string());
    const std::optional<TestKind> test = shown.Test();
    AppendText(line, test ? CommandName(*test) : std::string_view());
    for (const CallField field : {CallField::Ecu, CallField::Vehicle, CallField::Calibration}) {
        // A null text and an uncertain one look the same here; the uncertain column names the
        // second.
        AppendText(line, shown.Text(field).value_or(""));
    }
    AppendNumber(line, NumberText(shown.Size()));
    AppendText(line, shown.FrameHex().value_or(""));
    AppendNumber(line, NumberText(shown.CodeThen()));
    AppendNumber(line, NumberText(shown.rejudgement.codeNow));
    AppendText(line, shown.AgreementText());
    AppendText(line, Joined(shown.Uncertain()));
    AppendText(line, shown.MeaningThen());
    AppendText(line, shown.rejudgement.meaning);
    return line;
}

std::string ReplayJsonRow(const ShownCall& shown) {
    // The meanings are plain strings, so an empty one is turned into a missing value, as the
    // optional fields already are.
    const auto text = [](const std::string& value) {
        return value.empty() ? std::nullopt : std::optional<std::string>(value);
    };
    const std::optional<TestKind> test = shown.Test();
    JsonObject row;
    row.Text(kReplayColumns[kFile], shown.file)
        .Integer(kReplayColumns[kLine], static_cast<std::int64_t>(shown.call.place.line))
        .Text(kReplayColumns[kTime], shown.call.time)
        .Text(kReplayColumns[kTimeIso],
              shown.time ? std::optional<std::string>(IsoTime(*shown.time)) : std::nullopt)
        .Text(kReplayColumns[kTest], test ? std::optional<std::string>(CommandName(*test)) : std::nullopt)
        .Text(kReplayColumns[kEcu], shown.Text(CallField::Ecu))
        .Text(kReplayColumns[kVehicle], shown.Text(CallField::Vehicle))
        .Text(kReplayColumns[kCal], shown.Text(CallField::Calibration))
        .Integer(kReplayColumns[kSize], AsInteger(shown.Size()))
        .Text(kReplayColumns[kFrame], shown.FrameHex())
        .Integer(kReplayColumns[kCodeThen], AsInteger(shown.CodeThen()))
        .Integer(kReplayColumns[kCodeNow], AsInteger(shown.rejudgement.codeNow))
        .Text(kReplayColumns[kAgreement], shown.AgreementText())
        .Texts(kReplayColumns[kUncertain], shown.Uncertain())
        .Text(kReplayColumns[kMeaningThen], text(shown.MeaningThen()))
        .Text(kReplayColumns[kMeaningNow], text(shown.rejudgement.meaning));
    return row.Line();
}

ReportRow ReplayReportRow(const ShownCall& shown) {
    const LoggedCall& call = shown.call;
    ReportRow row;
    // The page gets the bare file name, while CSV and JSON carry the path as given.
    row.file = FileName(shown.file);
    row.line = call.place.line;
    row.time = call.time;
    row.timeIso = shown.time ? IsoTime(*shown.time) : std::string();
    row.test = shown.Test();
    // Lets the page tell a text that was null from one that is uncertain, as both leave the
    // optional below empty.
    row.textsKnown =
        call.Knows(CallField::Ecu) && call.Knows(CallField::Vehicle) && call.Knows(CallField::Calibration);
    row.ecu = shown.Text(CallField::Ecu);
    row.vehicle = shown.Text(CallField::Vehicle);
    row.calibration = shown.Text(CallField::Calibration);
    row.uncertain = Joined(shown.Uncertain());
    row.size = shown.Size();
    row.codeThen = shown.CodeThen();
    row.codeNow = shown.rejudgement.codeNow;
    row.agreement = shown.AgreementText();
    row.differs = shown.Differs();
    row.meaningThen = shown.MeaningThen();
    row.meaning = shown.rejudgement.meaning;
    // A call that got a verdict with every argument known can be run through the engine again.
    row.chartable = row.codeNow && call.KnowsArguments() && call.end == CallEnd::ReturnValue;
    if (row.chartable) {
        // The texts above stay as logged; the configuration takes them with their control escapes
        // undone, in the form the engine is to compare. Rows that are not chartable leave both
        // members at their defaults.
        row.frame = call.frame;
        row.configuration = {UndoControlEscapes(*call.ecu), UndoControlEscapes(*call.vehicle),
                             UndoControlEscapes(*call.calibration)};
    }
    return row;
}

}  // namespace qrv::tool
