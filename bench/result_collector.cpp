/*
 * Keeps one result per benchmark name and thread count while the console output goes on as usual,
 * so that the ratio table can look results up after the run.
 */
#include "result_collector.h"

#include "host_platform/host_platform.h"

namespace qrv::bench {

ResultCollector::ResultCollector() : ConsoleReporter(platform::IsTerminal(1) ? OO_Defaults : OO_Tabular) {}

void ResultCollector::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        const bool single = run.run_type == Run::RT_Iteration;
        const std::string key = ThreadsKey(run.run_name.function_name, static_cast<int>(run.threads));
        // A median replaces a single repetition's result and is not overwritten by one that comes
        // after it; without a median the last repetition stays. Runs that failed or made no
        // iterations are not stored.
        if (run.error_occurred || run.iterations == 0 || !(median || (single && !fromMedian_[key]))) {
            continue;
        }
        Result result;
        result.secondsPerIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
        for (const auto& [name, counter] : run.counters) {
            result.counters[name] = counter.value;
        }
        results_[key] = result;
        fromMedian_[key] = median;
    }
    ConsoleReporter::ReportRuns(runs);
}

const Result* ResultCollector::Find(const std::string& key) const {
    const auto result = results_.find(key);
    return result == results_.end() ? nullptr : &result->second;
}

std::string ResultCollector::ThreadsKey(const std::string& name, int threads) {
    return threads > 1 ? name + "/threads:" + std::to_string(threads) : name;
}

}  // namespace qrv::bench
