// A console reporter that also keeps each benchmark's result for the ratio table: the median of
// its repetitions when there are several, else its one run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace qrv::bench {

struct Result {
    double secondsPerIteration = 0.0;
    std::map<std::string, double> counters;
};

class ResultCollector : public benchmark::ConsoleReporter {
  public:
    // In colour only on a terminal.
    ResultCollector();

    void ReportRuns(const std::vector<Run>& runs) override;

    // The result of a benchmark by its registered name and, for several threads, "/threads:N";
    // null when it did not run or failed.
    const Result* Find(const std::string& key) const;

    static std::string ThreadsKey(const std::string& name, int threads);

  private:
    std::map<std::string, Result> results_;
    std::map<std::string, bool> fromMedian_;
};

}  // namespace qrv::bench
