#pragma once
// A console reporter that keeps the real time per iteration of every
// benchmark, so that a benchmark main can print ratios of two of them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Per benchmark: its time, the median of its repetitions when it was
  // repeated (else the time of its one run).
  std::map<std::string, double> times;
  // The same for the CPU time, in the benchmarks' own units.
  std::map<std::string, double> cpuTimes;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const std::string name = r.run_name.str();
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        times[name] = r.GetAdjustedRealTime();
        cpuTimes[name] = r.GetAdjustedCPUTime();
        medians_.insert(name);
      } else if (r.run_type == Run::RT_Iteration && !medians_.count(name)) {
        times[name] = r.GetAdjustedRealTime();
        cpuTimes[name] = r.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // time(a) / time(b), or 0 when either is missing.
  double Ratio(const std::string& a, const std::string& b) const {
    auto x = times.find(a), y = times.find(b);
    return x != times.end() && y != times.end() && y->second > 0 ? x->second / y->second : 0.0;
  }
  // The same for the CPU times.
  double CpuRatio(const std::string& a, const std::string& b) const {
    auto x = cpuTimes.find(a), y = cpuTimes.find(b);
    return x != cpuTimes.end() && y != cpuTimes.end() && y->second > 0 ? x->second / y->second : 0.0;
  }

 private:
  std::set<std::string> medians_;
};

// A benchmark main's body: runs the benchmarks named on the command line
// with a RatioReporter, then hands the reporter to `report` (which prints the
// ratios); 1 for an unknown argument.
template <class Report>
int RunBenchmarksWithRatios(int argc, char** argv, Report&& report) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  report(reporter);
  std::fflush(stdout);  // the ratios reach a pipe even when the program ends abnormally later
  benchmark::Shutdown();
  return 0;
}
