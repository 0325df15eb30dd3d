#include "outputs/explain_output.h"

#include "judging/call_figures.h"
#include "outputs/html_report.h"
#include "outputs/json_output.h"
#include "outputs/text_forms.h"

namespace qrv::tool {

namespace {

JsonObject RunObject(TestKind test, const Configuration& configuration, const Frame& frame, Code code) {
    JsonObject object;
    object.Text("test", std::string(CommandName(test)))
        .Text("ecu", configuration.ecu)
        .Text("vehicle", configuration.vehicle)
        .Text("cal", configuration.calibration)
        .Text("frame", HexBytes(frame))
        .Integer("code", code)
        .Text("meaning", ExplainedMeaning(test, code, configuration));
    return object;
}

JsonObject ValueObject(const FigureValue& value) {
    JsonObject object;
    object.Text("name", value.name)
        .Real("value", value.value)
        .Real("min", value.window.min)
        .Real("max", value.window.max)
        .Boolean("within", value.within)
        .Integer("verdict", value.verdict)
        .Text("verdict_text", value.verdictText);
    return object;
}

std::string Agreement(Code engine, Code library) {
    return engine == library ? "same" : "different";
}

}  // namespace

void WriteRunJson(TestKind test, const Configuration& configuration, const Frame& frame, Code code,
                  std::ostream& out) {
    out << RunObject(test, configuration, frame, code).Line() << "\n";
}

Code WriteExplainJson(const ExplainedCall& call, std::ostream& out) {
    const CallFigures figures = ComputeFigures(call.test, call.frame, call.configuration);
    JsonObject object = RunObject(call.test, call.configuration, call.frame, call.code);
    object.Integer("engine_code", figures.engineCode)
        .Text("agreement", Agreement(figures.engineCode, call.code));
    JsonObject limits;
    for (const auto& [name, value] : figures.limits) {
        limits.Real(name, value);
    }
    object.Object("limits", limits);
    std::vector<JsonObject> values;
    if (figures.Judged()) {  // a value without a verdict is no figure of the code
        for (const FigureValue& value : figures.values) {
            values.push_back(ValueObject(value));
        }
    }
    object.Objects("values", values).Texts("messages", figures.messages);
    out << object.Line() << "\n";
    return figures.engineCode;
}

void WriteExplainReport(const ExplainedCall& call, const QrvLibrary& library, std::ostream& out) {
    const CallFigures figures = ComputeFigures(call.test, call.frame, call.configuration);
    Report report;
    report.title = "qrv explain: " + std::string(Title(call.test)) + " test, ECU " + call.configuration.ecu +
                   ", vehicle " + call.configuration.vehicle + ", calibration " +
                   call.configuration.calibration;
    report.facts.emplace_back("library", library.Path());
    report.facts.emplace_back("its version", library.Version().value_or("none reported"));
    report.facts.emplace_back("frame", call.source + ": " + HexBytes(call.frame));
    for (const auto& [name, value] : figures.limits) {
        report.facts.emplace_back(name, ChartNumber(value));
    }
    for (const std::string& message : figures.messages) {
        report.facts.emplace_back("the test logged", message);
    }
    report.summary.push_back("library " + std::string(ExportName(call.test)) + ": " + CodeNumbers(call.code) +
                             "; the test's own calculation: " + CodeNumbers(figures.engineCode) + ", " +
                             (figures.engineCode == call.code ? "the same code" : "a DIFFERENT code"));
    report.codeThenHeader = "engine";
    report.codeNowHeader = "library";
    report.showAgreement = true;
    ReportRow row;
    row.file = call.source;
    row.test = call.test;
    row.ecu = call.configuration.ecu;
    row.vehicle = call.configuration.vehicle;
    row.calibration = call.configuration.calibration;
    row.size = static_cast<std::int32_t>(call.frame.size());
    row.codeThen = figures.engineCode;
    row.codeNow = call.code;
    row.agreement = Agreement(figures.engineCode, call.code);
    row.differs = figures.engineCode != call.code;
    row.meaning = ExplainedMeaning(call.test, call.code, call.configuration);
    row.chartable = figures.decoded && figures.limitsFound;
    row.frame = call.frame;
    row.configuration = call.configuration;
    report.rows.push_back(std::move(row));
    WriteHtmlReport(report, out);
}

}  // namespace qrv::tool
