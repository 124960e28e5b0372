// Saving and loading a project with wave data: the time, MB/s of wave data and the peak
// resident memory of each run, measured in a fresh process of its own (the commit must not hold
// the file whole in memory twice), beside libgsf writing the same storages and streams straight
// to a file (ProjectSave's peer), and libgsf reading every stream of our project file back,
// the wave data into temporary files (ProjectLoad's peer), each in a fresh process too.
// ZOLM_PROJECT_BENCH_MB sets the wave data (256 MB by default) spread over eight files.
#include "bench/PeerRatios.h"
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

// Copies every stream under `storage` into files below `folder` (storages as folders).
bool CopyStreams(GsfInfile* storage, const fs::path& folder) {
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  std::vector<guint8> piece(16384);
  for (int i = 0; i < gsf_infile_num_children(storage); ++i) {
    GsfPtr<GsfInput> child(gsf_infile_child_by_index(storage, i));
    if (!child) return false;
    const fs::path target = folder / gsf_input_name(child.get());
    if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
      if (!CopyStreams(GSF_INFILE(child.get()), target)) return false;
      continue;
    }
    std::ofstream out(target, std::ios::binary);
    for (gsf_off_t left = gsf_input_size(child.get()); left > 0;) {
      const auto n = static_cast<std::size_t>(std::min<gsf_off_t>(left, static_cast<gsf_off_t>(piece.size())));
      if (!gsf_input_read(child.get(), n, piece.data())) return false;
      out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(n));
      left -= static_cast<gsf_off_t>(n);
    }
    if (!out) return false;
  }
  return true;
}

bool ReadWithLibgsf(const fs::path& project, const fs::path& folder) {
  GError* error = nullptr;
  GsfPtr<GsfInput> source(gsf_input_stdio_new(project.c_str(), &error));
  GsfPtr<GsfInfile> root(source ? gsf_infile_msole_new(source.get(), &error) : nullptr);
  return root && CopyStreams(root.get(), folder);
}

/// The song and its saved project, made once for all the benchmarks.
struct Fixture {
  Frame frame;
  WaveSong song{WaveBytes()};
  std::wstring path = (song.dir / "bench.cws").wstring();
  bool saved = false;
  // Saved in a process of its own, so that this one's resident memory, which every run's
  // process starts from, stays that of the song.
  Fixture() {
    gsf_init();
    saved = InFreshProcess([this] { return Save(); }).ms >= 0;
  }
  bool Save() { return project::SaveProject(song.doc, path, project::kProjectWithWaveType, {nullptr, nullptr, &frame}); }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

// Runs `work` in a fresh process per iteration; the time is the process's own measure.
void TimeRuns(benchmark::State& state, const std::function<bool(Fixture&)>& work, const char* rate,
              const char* peak) {
  Fixture& f = TheFixture();
  if (!f.saved) return state.SkipWithError("the project was not saved");
  const double mb = static_cast<double>(f.song.total) / (1 << 20);
  Run run;
  for (auto _ : state) {
    run = InFreshProcess([&] { return work(f); });
    if (run.ms < 0) return state.SkipWithError("a run failed");
    state.SetIterationTime(run.ms / 1000);
  }
  state.counters["start_MB"] = PeakMegabytes();
  state.counters[rate] = mb / (run.ms / 1000);
  state.counters[peak] = run.peakMb;
}

void ProjectSave(benchmark::State& state) {
  TimeRuns(state, [](Fixture& f) { return f.Save(); }, "save_MBps", "save_peak_MB");
}

void LibgsfSave(benchmark::State& state) {
  TimeRuns(state, [](Fixture& f) { return WriteWithLibgsf(f.song, f.song.dir / "libgsf.cws"); }, "save_MBps",
           "save_peak_MB");
}

void ProjectLoad(benchmark::State& state) {
  TimeRuns(state, [](Fixture& f) {
    project::ProjectAudio audio(f.song.dir / "temp");
    song::CVelmoDoc doc;
    const bool ok = SUCCEEDED(project::LoadProjectFile(doc, f.path, audio, {nullptr, nullptr, &f.frame}));
    audio.RemoveRegisteredTempFiles();
    return ok;
  }, "load_MBps", "load_peak_MB");
}

void LibgsfLoad(benchmark::State& state) {
  TimeRuns(state, [](Fixture& f) {
    const fs::path folder = f.song.dir / "libgsf-read";
    const bool ok = ReadWithLibgsf(fs::path(f.path), folder);
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return ok;
  }, "load_MBps", "load_peak_MB");
}

void OneRun(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(ProjectSave)->Name("ProjectSave/ours")->Apply(OneRun);
BENCHMARK(LibgsfSave)->Name("ProjectSave/peer:libgsf")->Apply(OneRun);
BENCHMARK(ProjectLoad)->Name("ProjectLoad/ours")->Apply(OneRun);
BENCHMARK(LibgsfLoad)->Name("ProjectLoad/peer:libgsf")->Apply(OneRun);

} // namespace

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
