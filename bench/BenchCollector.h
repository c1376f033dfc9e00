#pragma once

// The reporter of the benchmark programs that compare runs: it keeps each run's time (the
// median when repetitions are asked for) so that main() can print the comparison.
#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench_rig {

class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> microseconds;

private:
    std::set<std::string> medians_;

public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Plain runs, or the median when repetitions are asked for; times in the run's unit (µs).
        for (const Run& r : runs) {
            std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Iteration && medians_.count(name) == 0)
                microseconds[name] = r.GetAdjustedRealTime();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                microseconds[name] = r.GetAdjustedRealTime();
                medians_.insert(name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace bench_rig
