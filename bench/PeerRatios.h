#pragma once
// Benchmarks measured against a peer, and their ratios. A benchmark of ours is named
// "<case>/ours" (its arguments follow); what it is measured against in the same run, on the
// same work, is named "<case>/peer:<program>" (another implementation) or
// "<case>/floor:<loop>" (a bare loop doing only the necessary work), with the same arguments.
// `RunWithPeerRatios` prints the console table, then every ours / peer ratio of real time and
// the growth exponents of benchmarks measured at several sizes. scripts/bench pairs the same
// names in its results file.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace bench {

/// The side of a benchmark name ("ours", "peer:...", "floor:...": its second segment) and
/// the name without it, which its counterparts share.
struct NameSides {
  std::string key;
  std::string side;
};

inline NameSides SplitName(const std::string& name) {
  const std::size_t first = name.find('/');
  if (first == std::string::npos) return {name, {}};
  const std::size_t second = name.find('/', first + 1);
  const std::size_t end = second == std::string::npos ? name.size() : second;
  return {name.substr(0, first) + name.substr(end), name.substr(first + 1, end - first - 1)};
}

/// The console table, then the ratios of every benchmark of ours to its peers and floors.
class PeerRatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions only the medians are compared.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      if (run.error_occurred) continue;
      // Keyed without the aggregate's suffix, which would end up in the side's segment.
      m_times[run.run_name.str()] = run.GetAdjustedRealTime();
    }
  }

  void PrintRatios() const {
    for (const auto& [name, ours] : m_times) {
      const NameSides mine = SplitName(name);
      if (mine.side != "ours") continue;
      for (const auto& [other, theirs] : m_times) {
        const NameSides peer = SplitName(other);
        if (peer.key == mine.key && peer.side != "ours" && theirs > 0)
          std::printf("ratio %-50s ours / %-24s = %.2f\n", mine.key.c_str(), peer.side.c_str(),
                      ours / theirs);
      }
    }
  }

  /// For every benchmark measured at several sizes (a last argument "<name>:<number>"), the
  /// growth exponent between each size and the next: time grows as size^exponent.
  void PrintGrowth() const {
    std::map<std::string, std::map<double, double>> series;  // name without the size -> size -> time
    for (const auto& [name, time] : m_times) {
      const std::size_t slash = name.rfind('/');
      const std::size_t colon = name.rfind(':');
      if (slash == std::string::npos || colon == std::string::npos || colon < slash) continue;
      char* end = nullptr;
      const double size = std::strtod(name.c_str() + colon + 1, &end);
      if (end == name.c_str() + colon + 1 || *end != '\0' || size <= 0 || time <= 0) continue;
      series[name.substr(0, colon)][size] = time;
    }
    for (const auto& [name, times] : series)
      for (auto at = times.begin(), next = std::next(at); next != times.end(); ++at, ++next)
        std::printf("growth %-49s %g to %g: n^%.2f\n", name.c_str(), at->first, next->first,
                    std::log(next->second / at->second) / std::log(next->first / at->first));
  }

 private:
  std::map<std::string, double> m_times;
};

/// A benchmark program's main: runs the benchmarks the command line selects and prints the
/// ratios after the table.
inline int RunWithPeerRatios(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  PeerRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  reporter.PrintGrowth();
  benchmark::Shutdown();
  return 0;
}

} // namespace bench
