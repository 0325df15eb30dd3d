// The one table of a run: each measure against its floor, with the target it must meet, printed
// as Markdown and written as JSON.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "result_collector.h"

namespace qrv::bench {

struct Target {
    bool atLeast = false;  // the ratio must be at least value; else at most value
    double value = 0.0;
    bool MetBy(double ratio) const { return atLeast ? ratio >= value : ratio <= value; }
};

struct RatioRow {
    std::string label;
    std::optional<double> microseconds;       // time of one call (or of the floor itself)
    std::optional<double> floorMicroseconds;  // time of the floor it is divided by
    std::optional<double> callsPerSecond;     // throughput rows
    std::optional<double> ratio;
    std::optional<Target> target;
    std::optional<double> allocationsPerCall;
};

struct RatioTable {
    std::string build;  // "native", "win32" or "win64"
    std::string date;
    unsigned cores = 0;
    std::vector<RatioRow> rows;
};

RatioTable MakeRatioTable(const ResultCollector& results, const std::string& build);

void PrintMarkdown(const RatioTable& table, std::ostream& out);
void WriteJson(const RatioTable& table, std::ostream& out);

}  // namespace qrv::bench
