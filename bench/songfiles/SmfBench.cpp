// Import and export of format 1 files of 10,000, 100,000 and 1,000,000 events (16 tracks of
// notes and controllers), all warm (the file in the page cache, everything in one process):
// - SmfImport: the import into a song against libsmf's smf_load of the same file (peer) and
//   the bare decode of every chunk into a flat array, no song (floor); each side reads the
//   file itself, and neither side's teardown is timed;
// - SmfExport: the export of that song to a file against the bare encoder (floor): the same
//   output events, already expanded and in a flat array per track, encoded with their delta
//   times into the same bytes and written to a file the same way;
// - SmfExportToMemory: the same two without the file: the export's bytes in memory.
// SmfImportCold adds the cold import of the 1,000,000-event file: the first import in a fresh
// process against libsmf's smf_load alone in another fresh process.
// The ratios (ours / peer) are printed after the table.

#include "bench/PeerRatios.h"
#include "platform/storage/AtomicFile.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "song/files/CFileManager.h"
#include "song/files/ByteCodec.h"
#include "song/files/FileProbe.h"
#include "song/files/SmfChunkParser.h"

#include <benchmark/benchmark.h>
#include <smf.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// glibc moves its mmap threshold up to the largest block freed so far, so whether a growing
// array maps fresh pages (a page fault and the kernel's zeroing for each) or reuses the heap
// depends on what ran before it in the process: with the repetitions interleaved the floor's
// time swung threefold from one repetition to the next. Fixed thresholds keep freed memory in
// the heap for every side and repetition, as the slab pool keeps its slabs.
const bool kHeapThresholdsFixed = mallopt(M_MMAP_THRESHOLD, 32 << 20) && mallopt(M_TRIM_THRESHOLD, 256 << 20);

constexpr int kTracks = 16;

/// The sizes measured (events in the file), growth from one to the next.
void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgName("events")->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

int EventsOf(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

// A format 1 file of `events` events at 480 ticks per quarter: per track, notes (on and off)
// with a controller every eighth event.
std::vector<std::uint8_t> MakeFile(int events) {
  const int eventsPerTrack = events / kTracks;
  std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, kTracks, 0x01, 0xE0};
  for (int t = 0; t < kTracks; ++t) {
    const std::size_t start = out.size();
    out.insert(out.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
    const auto channel = static_cast<std::uint8_t>(t);
    for (int i = 0; i < eventsPerTrack; i += 2) {
      const auto key = static_cast<std::uint8_t>(36 + (i / 2) % 48);
      if (i % 16 == 0) {
        out.insert(out.end(), {0x00, static_cast<std::uint8_t>(0xB0 | channel), 0x07,
                               static_cast<std::uint8_t>(i % 128)});
        out.insert(out.end(), {0x3C, static_cast<std::uint8_t>(0x80 | channel), key, 0x40});
      } else {
        out.insert(out.end(), {0x00, static_cast<std::uint8_t>(0x90 | channel), key, 0x50});
        out.insert(out.end(), {0x3C, static_cast<std::uint8_t>(0x80 | channel), key, 0x40});
      }
    }
    out.insert(out.end(), {0x00, 0xFF, 0x2F, 0x00});
    songfiles::PatchBE32(out, start + 4, static_cast<std::uint32_t>(out.size() - start - 8));
  }
  return out;
}

/// The file of `events` events, made once.
const std::vector<std::uint8_t>& SongFile(int events) {
  static std::map<int, std::vector<std::uint8_t>> files;
  auto [at, added] = files.try_emplace(events);
  if (added) at->second = MakeFile(events);
  return at->second;
}

/// The file of `events` events written to the temporary folder, once.
std::filesystem::path SongFilePath(int events) {
  static std::map<int, std::filesystem::path> paths;
  auto [at, added] = paths.try_emplace(events);
  if (added) {
    at->second = std::filesystem::temp_directory_path() / ("zolm-bench-" + std::to_string(events) + ".mid");
    // Replaced whole, so that another run writing the same file never shows this one a part.
    if (FAILED(storage::ReplaceFileContent(at->second, SongFile(events)))) at->second.clear();
  }
  return at->second;
}

void ImportIntoSong(benchmark::State& state) {
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService scope(boxes);
  const auto path = SongFilePath(EventsOf(state));
  for (auto _ : state) {
    // The document the program opens a file into: the file's song fills it.
    auto doc = std::make_unique<song::CVelmoDoc>(nullptr, nullptr, nullptr, song::SongStart::Empty);
    songfiles::CFileManager manager(doc.get());
    std::int32_t type = 0;
    std::uint32_t smpte = 0, sub = 0;
    if (!manager.ImportSongFile(path, type, smpte, sub)) {
      state.SkipWithError("import failed");
      break;
    }
    benchmark::DoNotOptimize(doc->GetTrackCount());
    state.PauseTiming();  // the song's teardown is not part of importing
    doc.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * EventsOf(state));
}
BENCHMARK(ImportIntoSong)->Name("SmfImport/ours")->Apply(Sizes);

void LibsmfLoad(benchmark::State& state) {
  const auto path = SongFilePath(EventsOf(state));
  for (auto _ : state) {
    smf_t* smf = smf_load(path.c_str());
    state.PauseTiming();  // nor is libsmf's
    if (!smf) {
      state.SkipWithError("libsmf could not load the file");
      break;
    }
    smf_delete(smf);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * EventsOf(state));
}
BENCHMARK(LibsmfLoad)->Name("SmfImport/peer:libsmf")->Apply(Sizes);

// Every chunk of the file decoded into one flat array of events.
std::size_t DecodeOnly(const std::vector<std::uint8_t>& file) {
  std::vector<songfiles::SmfEvent> events;
  std::string error;
  std::size_t pos = 14;
  while (pos + 8 <= file.size()) {
    const std::uint64_t end = pos + 8 + songfiles::ReadBE32(file.data() + pos + 4);
    songfiles::ParseSmfChunk(file, pos + 8, end, 480, events, error);
    pos = static_cast<std::size_t>(end);
  }
  return events.size();
}

void BareDecode(benchmark::State& state) {
  const auto path = SongFilePath(EventsOf(state));
  for (auto _ : state) {
    std::vector<std::uint8_t> file;
    if (!songfiles::ReadWholeFile(path, file)) {
      state.SkipWithError("cannot read the file");
      break;
    }
    benchmark::DoNotOptimize(DecodeOnly(file));
  }
  state.SetItemsProcessed(state.iterations() * EventsOf(state));
}
BENCHMARK(BareDecode)->Name("SmfImport/floor:bare-decoder")->Apply(Sizes);

/// A song imported from a file and the file manager over it.
struct ImportedSong {
  song::CVelmoDoc doc;
  songfiles::CFileManager manager{&doc};
};

/// The song of the file of `events` events, imported once.
songfiles::CFileManager& SongOf(int events) {
  static std::map<int, std::unique_ptr<ImportedSong>> songs;
  std::unique_ptr<ImportedSong>& song = songs[events];
  if (!song) {
    song = std::make_unique<ImportedSong>();
    std::int32_t type = 0;
    std::uint32_t smpte = 0, sub = 0;
    song->manager.ImportSong(SongFile(events), type, smpte, sub);
  }
  return song->manager;
}

std::filesystem::path ExportPath() { return std::filesystem::temp_directory_path() / "zolm-bench-export.mid"; }

void ExportSong(benchmark::State& state) {
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService scope(boxes);
  songfiles::CFileManager& manager = SongOf(EventsOf(state));
  for (auto _ : state)
    if (!manager.ExportSong(ExportPath(), songfiles::kSaveSmf1, 0, 0)) state.SkipWithError("export failed");
  std::filesystem::remove(ExportPath());
  state.SetItemsProcessed(state.iterations() * EventsOf(state));
}
BENCHMARK(ExportSong)->Name("SmfExport/ours")->Apply(Sizes);

void ExportSongToMemory(benchmark::State& state) {
  songfiles::CFileManager& manager = SongOf(EventsOf(state));
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes;
    if (!manager.BuildSmf(songfiles::kSaveSmf1, bytes)) state.SkipWithError("export failed");
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * EventsOf(state));
}
BENCHMARK(ExportSongToMemory)->Name("SmfExportToMemory/ours")->Apply(Sizes);

/// The events of one track chunk as a bare encoder takes them: in order, with their long data.
struct FlatTrack {
  std::vector<songfiles::SmfEvent> events;
};

/// What the export writes for a song, decoded at the file's own resolution, so that
/// the bare encoder writes the same events; and the bytes it must come to.
struct ExportedEvents {
  std::vector<std::uint8_t> file;
  std::vector<FlatTrack> tracks;
};

ExportedEvents MakeExported(int events) {
  ExportedEvents made;
  SongOf(events).BuildSmf(songfiles::kSaveSmf1, made.file);
  std::string error;
  std::size_t pos = 14;
  while (pos + 8 <= made.file.size()) {
    const std::uint64_t end = pos + 8 + songfiles::ReadBE32(made.file.data() + pos + 4);
    FlatTrack& track = made.tracks.emplace_back();
    songfiles::ParseSmfChunk(made.file, pos + 8, end, 960, track.events, error);
    pos = static_cast<std::size_t>(end);
  }
  return made;
}

/// What the export writes for the song of `events` events, made once.
const ExportedEvents& Exported(int events) {
  static std::map<int, ExportedEvents> exported;
  auto [at, added] = exported.try_emplace(events);
  if (added) at->second = MakeExported(events);
  return at->second;
}

// The bare encoder: delta times and messages of flat events into track chunks, nothing else.
// Its room is taken once, as the export takes its own: growing the output as it goes would copy
// the file again at each doubling, work that the export does not do.
void EncodeFlat(const ExportedEvents& source, std::vector<std::uint8_t>& out) {
  out.reserve(source.file.size());
  out.assign(source.file.begin(), source.file.begin() + 14);
  for (const FlatTrack& track : source.tracks) {
    const std::size_t start = out.size();
    out.insert(out.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
    std::int32_t previous = 0;
    for (const songfiles::SmfEvent& e : track.events) {
      songfiles::WriteVarLen(static_cast<std::uint32_t>(e.tick - previous), out);
      previous = e.tick;
      out.push_back(e.status);
      if (e.status == 0xFF) out.push_back(e.data1);
      if (e.status >= 0xF0) {
        songfiles::WriteVarLen(e.dataLength, out);
        out.insert(out.end(), source.file.begin() + e.dataOffset, source.file.begin() + e.dataOffset + e.dataLength);
      } else {
        out.push_back(e.data1);
        if ((e.status & 0xE0) != 0xC0) out.push_back(e.data2);
      }
    }
    out.insert(out.end(), {0x00, 0xFF, 0x2F, 0x00});
    songfiles::PatchBE32(out, start + 4, static_cast<std::uint32_t>(out.size() - start - 8));
  }
}

void BareEncode(benchmark::State& state) {
  const ExportedEvents& source = Exported(EventsOf(state));
  std::vector<std::uint8_t> out;
  EncodeFlat(source, out);
  if (out != source.file) state.SkipWithError("the bare encoder does not write the export's bytes");
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes;
    EncodeFlat(source, bytes);
    if (FAILED(storage::ReplaceFileContent(ExportPath(), bytes))) state.SkipWithError("write failed");
  }
  std::filesystem::remove(ExportPath());
  state.SetItemsProcessed(state.iterations() * EventsOf(state));
}
BENCHMARK(BareEncode)->Name("SmfExport/floor:bare-encoder")->Apply(Sizes);

void BareEncodeToMemory(benchmark::State& state) {
  const ExportedEvents& source = Exported(EventsOf(state));
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes;
    EncodeFlat(source, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetItemsProcessed(state.iterations() * EventsOf(state));
}
BENCHMARK(BareEncodeToMemory)->Name("SmfExportToMemory/floor:bare-encoder")->Apply(Sizes);

using Clock = std::chrono::steady_clock;

// Milliseconds that `work` takes.
double Time(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds that `work` takes as the first thing a fresh process does; -1 on failure.
// The child leaves without tearing anything down, so that no teardown is counted.
double TimeInFreshProcess(const std::function<bool()>& work) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    bool ok = false;
    double ms = Time([&] { ok = work(); });
    if (!ok) ms = -1;
    (void)!::write(pipeEnds[1], &ms, sizeof ms);
    ::_exit(0);
  }
  double ms = -1;
  if (child < 0 || ::read(pipeEnds[0], &ms, sizeof ms) != sizeof ms) ms = -1;
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return ms;
}

bool ImportFile(const std::filesystem::path& path) {
  // Opened as the program opens a file, and left to the process's end: no teardown timed.
  auto* doc = new song::CVelmoDoc(nullptr, nullptr, nullptr, song::SongStart::Empty);
  songfiles::CFileManager manager(doc);
  std::int32_t type = 0;
  std::uint32_t smpte = 0, sub = 0;
  return manager.ImportSongFile(path, type, smpte, sub);
}

// The first import in a fresh process, each iteration.
void ColdImport(benchmark::State& state) {
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService scope(boxes);
  const auto path = SongFilePath(1'000'000);
  for (auto _ : state) {
    const double ms = TimeInFreshProcess([&] { return ImportFile(path); });
    if (ms < 0) return state.SkipWithError("the import failed");
    state.SetIterationTime(ms / 1000);
  }
}
BENCHMARK(ColdImport)->Name("SmfImportCold/ours")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// libsmf's first load in a fresh process, each iteration.
void ColdLibsmfLoad(benchmark::State& state) {
  const auto path = SongFilePath(1'000'000);
  for (auto _ : state) {
    const double ms = TimeInFreshProcess([&] { return smf_load(path.c_str()) != nullptr; });
    if (ms < 0) return state.SkipWithError("libsmf cannot load the file");
    state.SetIterationTime(ms / 1000);
  }
}
BENCHMARK(ColdLibsmfLoad)->Name("SmfImportCold/peer:libsmf")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
