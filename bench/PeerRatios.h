#pragma once
// Benchmarks measured against a peer, and their ratios. A benchmark of ours is named
// "<case>/ours" (its arguments follow); what it is measured against in the same run, on the
// same work, is named "<case>/peer:<program>" (another implementation) or
// "<case>/floor:<loop>" (a bare loop doing only the necessary work), with the same arguments.
// `RunWithPeerRatios` prints the console table and then every ours / peer ratio of real time;
// scripts/bench pairs the same names in its results file.

#include <benchmark/benchmark.h>

#include <cstdio>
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
  benchmark::Shutdown();
  return 0;
}

} // namespace bench
