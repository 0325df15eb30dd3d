// One call of a replay as its outputs show it: a CSV row, a JSON object, a row of the page. Each
// shows of the call only what its entries tell for certain, and names the fields that they do not.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "logs/logged_call.h"
#include "logs/rejudge.h"
#include "outputs/html_report.h"
#include "outputs/log_time.h"
#include "outputs/row_filter.h"

namespace qrv::tool {

// The columns of a replay row in their order (CSV, JSON and the page), and their names.
namespace replay_columns {
enum Column : std::size_t {
    kFile,
    kLine,
    kTime,
    kTimeIso,
    kTest,
    kEcu,
    kVehicle,
    kCal,
    kSize,
    kFrame,
    kCodeThen,
    kCodeNow,
    kAgreement,
    kUncertain,
    kMeaningThen,
    kMeaningNow,
    kCount
};
}  // namespace replay_columns

inline constexpr std::array<std::string_view, replay_columns::kCount> kReplayColumns = {
    "file", "line",  "time",      "time_iso", "test",      "ecu",       "vehicle",      "cal",
    "size", "frame", "code_then", "code_now", "agreement", "uncertain", "meaning_then", "meaning_now"};

struct ShownCall {
    ShownCall(const LoggedCall& call, const Rejudgement& rejudgement, const std::string& file);

    const LoggedCall& call;
    const Rejudgement& rejudgement;
    const std::string& file;
    std::optional<LogTime> time;
    Agreement agreement;

    std::optional<TestKind> Test() const;
    std::optional<std::int32_t> Size() const;
    std::optional<std::string> FrameHex() const;
    // A text of the call, none when it is uncertain or was null.
    std::optional<std::string> Text(CallField field) const;
    std::optional<Code> CodeThen() const;
    // "same", "different", "code then uncertain", "not re-judged: REASON".
    std::string AgreementText() const;
    // The columns of the uncertain fields, in the order of the columns.
    std::vector<std::string> Uncertain() const;
    std::string MeaningThen() const;
    bool Differs() const { return agreement == Agreement::Different; }

    FilteredRow ForFilter() const;
};

std::string ReplayCsvRow(const ShownCall& shown);
std::string ReplayJsonRow(const ShownCall& shown);
ReportRow ReplayReportRow(const ShownCall& shown);

}  // namespace qrv::tool
