// Saving and loading a project with wave data: MB/s of wave data and the process's peak
// resident memory after each run (the commit must not hold the file whole in memory twice).
// ZOLM_PROJECT_BENCH_MB sets the wave data (256 MB by default) spread over eight files.
#include "platform/sys/tests/TestFolder.h"
#include "song/CVelmoDoc.h"
#include "song/project/ProjectFile.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

class Frame : public project::IFramePlacement {
 public:
  bool GetFramePlacement(song::CVelmoDoc&, song::FramePlacementBytes& out) override {
    out = {};
    return true;
  }
  bool SetFramePlacement(song::CVelmoDoc&, const song::FramePlacementBytes&) override {
    return true;
  }
};

std::size_t WaveBytes() {
  const char* mb = std::getenv("ZOLM_PROJECT_BENCH_MB");
  return (mb ? std::strtoull(mb, nullptr, 10) : 256) << 20;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

/// A song whose track 1 plays eight wave files of `total` bytes together.
struct WaveSong {
  sys::test::TestFolder folder;
  fs::path dir{folder.Path()};
  song::CVelmoDoc doc;
  std::size_t total;

  explicit WaveSong(std::size_t bytes) : total(bytes) {
    std::vector<char> piece(1 << 20);
    for (std::size_t i = 0; i < piece.size(); ++i) piece[i] = static_cast<char>(i * 31);
    doc.BeginUndo("Setup");
    const song::Position track = doc.FindTrackPosition(1);
    song::SongBlockInfo info;
    info.end = 3840;
    const song::Position block = doc.InsertBlock(track, info, true, 0);
    for (int f = 0; f < 8; ++f) {
      std::wstring path = (dir / ("take" + std::to_string(f) + ".wav")).wstring();
      std::ofstream out(fs::path(path), std::ios::binary);
      for (std::size_t written = 0; written < total / 8; written += piece.size())
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
      song::SongWaveRecord record{path.data(), 0, 10};
      song::SongEventData data;
      data.type = MPWAVE;
      data.time = f;
      data.longData = reinterpret_cast<std::uint8_t*>(&record);
      data.longSize = sizeof record;
      doc.InsertEvent(track, block, data, true, 0);
    }
    doc.EndUndo(true);
  }
};

void BM_SaveProjectWithWave(benchmark::State& state) {
  WaveSong song(WaveBytes());
  Frame frame;
  const std::wstring path = (song.dir / "bench.cws").wstring();
  for (auto _ : state)
    if (!project::SaveProject(song.doc, path, project::kProjectWithWaveType,
                              {nullptr, nullptr, &frame}))
      state.SkipWithError("save failed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * song.total));
  state.counters["peak_MB"] = PeakMegabytes();
}

void BM_LoadProjectWithWave(benchmark::State& state) {
  WaveSong song(WaveBytes());
  Frame frame;
  const std::wstring path = (song.dir / "bench.cws").wstring();
  project::SaveProject(song.doc, path, project::kProjectWithWaveType, {nullptr, nullptr, &frame});
  for (auto _ : state) {
    project::ProjectAudio audio(song.dir / "temp");
    song::CVelmoDoc doc;
    if (FAILED(project::LoadProjectFile(doc, path, audio, {nullptr, nullptr, &frame})))
      state.SkipWithError("load failed");
    audio.RemoveRegisteredTempFiles();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * song.total));
  state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(BM_SaveProjectWithWave)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LoadProjectWithWave)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
