// Time of one Canonet call for typical segments: a bar of eighths and a segment of 32 boxes
// (arguments: boxes, their note value, measures). No other implementation of the rules
// exists to set beside it, and a single read of the boxes does none of their work, so the
// figure stands alone.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "chordrules/CanonetEntry.h"

namespace {

std::vector<int32_t> Boxes(int count, int denominator)
{
  static const int32_t kPitches[] = {72, 74, 76, 77, 79, 77, 76, 74};
  std::vector<int32_t> list = {1};
  for (int k = 0; k < count; ++k) {
    list.insert(list.end(), {k + 1, kPitches[k % 8], 1, denominator, 0});
  }
  list[0] = static_cast<int32_t>(list.size());
  return list;
}

void Run(benchmark::State& state, int count, int denominator, int measures)
{
  std::vector<int32_t> current = Boxes(count, denominator);
  std::vector<int32_t> next = Boxes(4, 4);
  std::vector<int32_t> none = {1};
  std::vector<int32_t> tones = {4, 0, 4, 7};
  std::vector<int32_t> start = {3, 0, 1};
  std::vector<int32_t> length = {3, measures, 1};
  std::vector<int32_t> meter = {3, 4, 4};
  std::vector<int32_t> result(100);
  for (auto _ : state) {
    chordrules::CanonetEntry(current.data(), none.data(), next.data(), tones.data(), start.data(),
                             length.data(), meter.data(), result.data());
    benchmark::DoNotOptimize(result.data());
  }
}

void Ours(benchmark::State& state)
{
  Run(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
}

}  // namespace

BENCHMARK(Ours)->Name("Canonet/ours")->Args({8, 8, 1})->Args({32, 16, 2});
