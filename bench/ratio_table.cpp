/*
 * Turns the collected results into rows, each a measured time or throughput, in most cases divided
 * by a reference and held against a target, and prints them as Markdown or JSON. Results are
 * looked up by the names their benchmarks were registered under. One that is absent, because its
 * benchmark was filtered out or failed, travels as an empty optional through the division to the
 * output, so its row stays in the table with blank or null cells.
 */
#include "ratio_table.h"

#include <cstdio>
#include <ctime>
#include <thread>

#include "benchmarks.h"
#include "sample_calls.h"

namespace qrv::bench {

namespace {

constexpr double kMicrosecondsPerSecond = 1e6;

// The targets: the engine's work small against the level-0 floor, each export and each level
// close to its floor.
constexpr Target kEngineTarget{false, 0.15};
constexpr Target kExportTarget{false, 1.3};
// A call whose log cannot be rotated against the same call with no rotation due.
constexpr Target kBlockedRotationTarget{false, 2.0};

// These must equal the class names used at registration; a name that matches none raises no error
// but leaves its rows without a ratio.
constexpr const char* kEngineTests[] = {"C_QRVCompTestII", "C_QRVHighPressureTest", "C_QRVRunUpTest"};

std::optional<double> Microseconds(const ResultCollector& results, const std::string& name) {
    const Result* const result = results.Find(name);
    if (result == nullptr) {
        return std::nullopt;
    }
    return result->secondsPerIteration * kMicrosecondsPerSecond;
}

std::optional<double> Counter(const ResultCollector& results, const std::string& key, const char* counter) {
    const Result* const result = results.Find(key);
    // The count check comes first because at() throws on a key that is not there.
    if (result == nullptr || result->counters.count(counter) == 0) {
        return std::nullopt;
    }
    return result->counters.at(counter);
}

// A zero or negative denominator counts as not measured, so nothing is ever divided by zero.
std::optional<double> Divide(std::optional<double> numerator, std::optional<double> denominator) {
    if (!numerator || !denominator || *denominator <= 0.0) {
        return std::nullopt;
    }
    return *numerator / *denominator;
}

// The floor can be any benchmark's name, not just a floor/ one. With 120 us measured against 100
// us the ratio is 1.2, which meets a target of at most 1.3.
RatioRow AgainstFloor(const ResultCollector& results, const std::string& label, const std::string& measure,
                      const std::string& floor, Target target) {
    RatioRow row;
    row.label = label;
    row.microseconds = Microseconds(results, measure);
    row.floorMicroseconds = Microseconds(results, floor);
    row.ratio = Divide(row.microseconds, row.floorMicroseconds);
    row.target = target;
    return row;
}

// The floor's own time goes into microseconds, the per-call column; ratio and target stay empty,
// so the row is not judged.
RatioRow FloorRow(const ResultCollector& results, const std::string& label, const std::string& floor) {
    RatioRow row;
    row.label = label;
    row.microseconds = Microseconds(results, floor);
    return row;
}

void AddFloors(const ResultCollector& results, std::vector<RatioRow>& rows) {
    rows.push_back(FloorRow(results, "floor, level 0, log absent", FloorName(0, LogFile::Absent)));
    rows.push_back(FloorRow(results, "floor, level 0, log present", FloorName(0, LogFile::Present)));
    for (const test::SampleCall& call : test::SampleCalls()) {
        rows.push_back(FloorRow(results, std::string("floor, level 4, ") + call.exportName,
                                FloorName(4, LogFile::Present, call.exportName)));
    }
}

void AddExports(const ResultCollector& results, std::vector<RatioRow>& rows) {
    for (const test::SampleCall& call : test::SampleCalls()) {
        const std::string name = call.exportName;
        for (const LogFile logFile : {LogFile::Absent, LogFile::Present}) {
            rows.push_back(AgainstFloor(
                results, name + ", level 0, log " + (logFile == LogFile::Absent ? "absent" : "present"),
                ExportName(name, 0, logFile), FloorName(0, logFile), kExportTarget));
        }
        // At level 4 neither name depends on the log file argument, so Absent and Present here
        // still pair the right two results.
        rows.push_back(AgainstFloor(results, name + ", level 4", ExportName(name, 4, LogFile::Absent),
                                    FloorName(4, LogFile::Present, name), kExportTarget));
    }
}

// Here the floor column holds the time of the same export without a blocked rotation, and only the
// first sample call is compared.
void AddBlockedRotation(const ResultCollector& results, std::vector<RatioRow>& rows) {
    const std::string name = test::SampleCalls().front().exportName;
    rows.push_back(AgainstFloor(results, "rotation blocked: " + name + ", level 0, vs no rotation due",
                                BlockedRotationName(name, 0), ExportName(name, 0, LogFile::Present),
                                kBlockedRotationTarget));
    rows.push_back(AgainstFloor(results, "rotation blocked: " + name + ", level 4, vs no rotation due",
                                BlockedRotationName(name, 4), ExportName(name, 4, LogFile::Absent),
                                kBlockedRotationTarget));
}

// Both rows of a test share one engine time and allocation count; only the floor differs. An
// engine time of 6 us against a floor of 50 us gives 0.12, within the 0.15 allowed.
void AddEngine(const ResultCollector& results, std::vector<RatioRow>& rows) {
    for (const char* const engine : kEngineTests) {
        for (const LogFile logFile : {LogFile::Absent, LogFile::Present}) {
            RatioRow row = AgainstFloor(results,
                                        std::string("engine ") + engine + " vs level-0 floor, log " +
                                            (logFile == LogFile::Absent ? "absent" : "present"),
                                        EngineName(engine), FloorName(0, logFile), kEngineTarget);
            row.allocationsPerCall = Counter(results, EngineName(engine), kAllocationsCounter);
            rows.push_back(row);
        }
    }
}

void AddThreads(const ResultCollector& results, std::vector<RatioRow>& rows) {
    // ThreadsKey leaves the name bare for one thread, so this is the same result as the first
    // row's, whose ratio is 1 when it was measured.
    const std::optional<double> one = Counter(results, kThreadsName, "items_per_second");
    for (const int threads : {1, 2, 4, 8}) {
        RatioRow row;
        row.label = "threads at level 4: " + std::to_string(threads) + " vs 1";
        row.callsPerSecond =
            Counter(results, ResultCollector::ThreadsKey(kThreadsName, threads), "items_per_second");
        row.ratio = Divide(row.callsPerSecond, one);
        // Only eight threads are judged, and here higher is better: 45000 calls/s against 50000
        // for one thread is 0.9, above the required 0.8.
        if (threads == 8) {
            row.target = Target{true, 0.8};
        }
        rows.push_back(row);
    }
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", std::localtime(&now));
    return text;
}

// An empty value gives an empty text without the suffix, which leaves a blank Markdown cell.
std::string Fixed(std::optional<double> value, int decimals, const char* suffix = "") {
    if (!value) {
        return "";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*f%s", decimals, *value, suffix);
    return text;
}

std::string TargetText(const std::optional<Target>& target) {
    if (!target) {
        return "";
    }
    return (target->atLeast ? ">= " : "<= ") + Fixed(target->value, 2, "x");
}

// Judged on the unrounded ratio: 1.304 against at most 1.3 prints as 1.30x and still reads NOT
// met.
std::string MetText(const RatioRow& row) {
    if (!row.target) {
        return "";
    }
    if (!row.ratio) {
        return "not measured";
    }
    return row.target->MetBy(*row.ratio) ? "met" : "NOT met";
}

// JSON has no blank cell, so an empty value becomes null.
std::string JsonNumber(std::optional<double> value) {
    return value ? Fixed(value, 4) : "null";
}

}  // namespace

RatioTable MakeRatioTable(const ResultCollector& results, const std::string& build) {
    RatioTable table;
    table.build = build;
    table.date = Today();
    // This is 0 when the number of cores cannot be determined.
    table.cores = std::thread::hardware_concurrency();
    AddFloors(results, table.rows);
    AddExports(results, table.rows);
    AddBlockedRotation(results, table.rows);
    AddEngine(results, table.rows);
    AddThreads(results, table.rows);
    return table;
}

void PrintMarkdown(const RatioTable& table, std::ostream& out) {
    out << "### " << table.build << " build, " << table.date << ", " << table.cores << " cores\n\n"
        << "| measure | per call | floor | ratio | target | allocations per call |\n"
        << "|---|---:|---:|---:|---|---:|\n";
    for (const RatioRow& row : table.rows) {
        // Throughput rows carry no time, so calls per second take its place in the same column.
        const std::string perCall =
            row.callsPerSecond ? Fixed(row.callsPerSecond, 0, " calls/s") : Fixed(row.microseconds, 2, " us");
        const std::string target = row.target ? TargetText(row.target) + " " + MetText(row) : "";
        out << "| " << row.label << " | " << perCall << " | " << Fixed(row.floorMicroseconds, 2, " us")
            << " | " << Fixed(row.ratio, 2, "x") << " | " << target << " | "
            << Fixed(row.allocationsPerCall, 1) << " |\n";
    }
}

// Labels, build and date are written unescaped, so they must hold no quotes or backslashes.
void WriteJson(const RatioTable& table, std::ostream& out) {
    out << "{\n  \"build\": \"" << table.build << "\",\n  \"date\": \"" << table.date
        << "\",\n  \"cores\": " << table.cores << ",\n  \"rows\": [";
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const RatioRow& row = table.rows[i];
        // met is null when either the target or the ratio is absent, where the Markdown table says
        // "not measured" for a missing ratio.
        out << (i == 0 ? "\n" : ",\n") << "    {\"measure\": \"" << row.label
            << "\", \"microseconds\": " << JsonNumber(row.microseconds)
            << ", \"floor_microseconds\": " << JsonNumber(row.floorMicroseconds)
            << ", \"calls_per_second\": " << JsonNumber(row.callsPerSecond)
            << ", \"ratio\": " << JsonNumber(row.ratio)
            << ", \"target\": " << (row.target ? "\"" + TargetText(row.target) + "\"" : std::string("null"))
            << ", \"met\": "
            << (row.target && row.ratio ? (row.target->MetBy(*row.ratio) ? "true" : "false") : "null")
            << ", \"allocations_per_call\": " << JsonNumber(row.allocationsPerCall) << "}";
    }
    out << "\n  ]\n}\n";
}

}  // namespace qrv::bench
