// Saving and loading a project with wave data: MB/s of wave data and the peak resident memory
// of each run, measured in a fresh process of its own (the commit must not hold the file whole
// in memory twice), beside libgsf writing the same storages and streams straight to a file.
// ZOLM_PROJECT_BENCH_MB sets the wave data (256 MB by default) spread over eight files.
#include "platform/sys/tests/TestFolder.h"
#include "project/ProjectFile.h"
#include "song/CVelmoDoc.h"

#include <benchmark/benchmark.h>
#include <gsf/gsf.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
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

struct Run {
  double ms = -1;
  double peakMb = -1;
};

// Runs `work` as the only thing a fresh process does: its time and the child's peak resident
// memory (which starts at the parent's resident memory at the fork).
Run InFreshProcess(const std::function<bool()>& work) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    const auto start = std::chrono::steady_clock::now();
    Run run;
    if (work()) {
      run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                   .count();
      run.peakMb = PeakMegabytes();
    }
    (void)!::write(pipeEnds[1], &run, sizeof run);
    ::_exit(0);
  }
  Run run;
  if (child < 0 || ::read(pipeEnds[0], &run, sizeof run) != sizeof run) run = {};
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return run;
}

struct GsfUnref {
  void operator()(void* object) const { g_object_unref(object); }
};
template <class T>
using GsfPtr = std::unique_ptr<T, GsfUnref>;

bool WriteGsfStream(GsfOutfile* parent, const char* name, const void* bytes, std::size_t size) {
  GsfPtr<GsfOutput> stream(gsf_outfile_new_child(parent, name, FALSE));
  return stream && gsf_output_write(stream.get(), size, static_cast<const guint8*>(bytes)) &&
         gsf_output_close(stream.get());
}

// The storages and streams of a type 8 project written by libgsf alone: "Wave-n" {"Path",
// "Data" copied from the file in 16384-byte pieces}, "0" {"Song"} and "Root".
bool WriteWithLibgsf(const WaveSong& song, const fs::path& target) {
  GError* error = nullptr;
  GsfPtr<GsfOutput> sink(gsf_output_stdio_new(target.c_str(), &error));
  if (!sink) return false;
  GsfPtr<GsfOutfile> root(gsf_outfile_msole_new(sink.get()));
  bool ok = static_cast<bool>(root);
  std::vector<char> piece(16384);
  for (int f = 0; ok && f < 8; ++f) {
    const std::string wave = "Wave-" + std::to_string(f);
    GsfPtr<GsfOutput> storage(gsf_outfile_new_child(root.get(), wave.c_str(), TRUE));
    const std::wstring path = (song.dir / ("take" + std::to_string(f) + ".wav")).wstring();
    ok = storage && WriteGsfStream(GSF_OUTFILE(storage.get()), "Path", path.data(),
                                   path.size() * sizeof(wchar_t));
    GsfPtr<GsfOutput> data(ok ? gsf_outfile_new_child(GSF_OUTFILE(storage.get()), "Data", FALSE)
                              : nullptr);
    std::ifstream in(fs::path(path), std::ios::binary);
    while (data && ok && in.read(piece.data(), static_cast<std::streamsize>(piece.size())))
      ok = gsf_output_write(data.get(), piece.size(), reinterpret_cast<guint8*>(piece.data()));
    ok = ok && data && gsf_output_close(data.get()) && gsf_output_close(storage.get());
  }
  GsfPtr<GsfOutput> songStorage(ok ? gsf_outfile_new_child(root.get(), "0", TRUE) : nullptr);
  const std::vector<std::uint8_t> songBytes(4096, 1);
  const std::uint32_t rootWords[3] = {0, 1, 8};
  ok = ok && songStorage &&
       WriteGsfStream(GSF_OUTFILE(songStorage.get()), "Song", songBytes.data(), songBytes.size()) &&
       gsf_output_close(songStorage.get()) &&
       WriteGsfStream(root.get(), "Root", rootWords, sizeof rootWords);
  ok = root && gsf_output_close(GSF_OUTPUT(root.get())) && ok;
  // Flushed to disk as a project save is, so that both sides pay for durability.
  const int fd = ::open(target.c_str(), O_RDONLY);
  ok = fd >= 0 && ::fsync(fd) == 0 && ok;
  if (fd >= 0) ::close(fd);
  return ok;
}

void ProjectSaveAndLoad(benchmark::State& state) {
  gsf_init();
  WaveSong song(WaveBytes());
  Frame frame;
  const std::wstring path = (song.dir / "bench.cws").wstring();
  const fs::path gsfPath = song.dir / "libgsf.cws";
  const double mb = static_cast<double>(song.total) / (1 << 20);
  Run save, load, gsf;
  for (auto _ : state) {
    save = InFreshProcess([&] {
      return project::SaveProject(song.doc, path, project::kProjectWithWaveType,
                                  {nullptr, nullptr, &frame});
    });
    load = InFreshProcess([&] {
      project::ProjectAudio audio(song.dir / "temp");
      song::CVelmoDoc doc;
      const bool ok =
          SUCCEEDED(project::LoadProjectFile(doc, path, audio, {nullptr, nullptr, &frame}));
      audio.RemoveRegisteredTempFiles();
      return ok;
    });
    gsf = InFreshProcess([&] { return WriteWithLibgsf(song, gsfPath); });
  }
  if (save.ms < 0 || load.ms < 0 || gsf.ms < 0) state.SkipWithError("a run failed");
  state.counters["start_MB"] = PeakMegabytes();
  state.counters["save_MBps"] = mb / (save.ms / 1000);
  state.counters["save_peak_MB"] = save.peakMb;
  state.counters["load_MBps"] = mb / (load.ms / 1000);
  state.counters["load_peak_MB"] = load.peakMb;
  state.counters["libgsf_save_MBps"] = mb / (gsf.ms / 1000);
  state.counters["libgsf_save_peak_MB"] = gsf.peakMb;
}
BENCHMARK(ProjectSaveAndLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
