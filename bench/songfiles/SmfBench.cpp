// Import and export of a format 1 file of 1,000,000 events (16 tracks of notes and
// controllers), side by side with the libsmf library loading and saving the same file.
// "ColdAndWarm" measures like for like in one run: the first import in a fresh process (the
// file read from disk) and libsmf's smf_load alone in another fresh process, alternating;
// a warm import (the second in its process); export against smf_save alone; and the bare
// decode of every chunk into a flat array, no song, as the floor. It prints the ratios.

#include "platform/sys/FakeMessageBoxService.h"
#include "song/files/CFileManager.h"
#include "song/files/ByteCodec.h"
#include "song/files/SmfChunkParser.h"

#include <benchmark/benchmark.h>
#include <smf.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kTracks = 16;
constexpr int kEventsPerTrack = 1'000'000 / kTracks;

// A format 1 file at 480 ticks per quarter: per track, notes (on and off) with a controller
// every eighth event.
const std::vector<std::uint8_t>& BigFile() {
  static const std::vector<std::uint8_t> file = [] {
    std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, kTracks, 0x01, 0xE0};
    for (int t = 0; t < kTracks; ++t) {
      const std::size_t start = out.size();
      out.insert(out.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
      const auto channel = static_cast<std::uint8_t>(t);
      for (int i = 0; i < kEventsPerTrack; i += 2) {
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
  }();
  return file;
}

std::filesystem::path BigFilePath() {
  static const std::filesystem::path path = [] {
    const auto p = std::filesystem::temp_directory_path() / "zolm-bench-1m.mid";
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(BigFile().data()),
               static_cast<std::streamsize>(BigFile().size()));
    return p;
  }();
  return path;
}

void ImportIntoSong(benchmark::State& state) {
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService scope(boxes);
  const auto path = BigFilePath();
  for (auto _ : state) {
    song::CVelmoDoc doc;
    songfiles::CFileManager manager(&doc);
    std::int32_t type = 0;
    std::uint32_t smpte = 0, sub = 0;
    if (!manager.ImportSongFile(path, type, smpte, sub)) state.SkipWithError("import failed");
    benchmark::DoNotOptimize(doc.GetTrackCount());
  }
  state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(ImportIntoSong)->Unit(benchmark::kMillisecond);

void LibsmfLoad(benchmark::State& state) {
  const auto path = BigFilePath();
  for (auto _ : state) {
    smf_t* smf = smf_load(path.c_str());
    state.PauseTiming();  // smf_delete's slow teardown is not part of loading
    if (!smf) state.SkipWithError("libsmf could not load the file");
    else smf_delete(smf);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(LibsmfLoad)->Unit(benchmark::kMillisecond);

void ExportSong(benchmark::State& state) {
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService scope(boxes);
  song::CVelmoDoc doc;
  songfiles::CFileManager manager(&doc);
  std::int32_t type = 0;
  std::uint32_t smpte = 0, sub = 0;
  if (!manager.ImportSong(BigFile(), type, smpte, sub)) state.SkipWithError("import failed");
  const auto out = std::filesystem::temp_directory_path() / "zolm-bench-export.mid";
  for (auto _ : state)
    if (!manager.ExportSong(out, songfiles::kSaveSmf1, 0, 0)) state.SkipWithError("export failed");
  std::filesystem::remove(out);
  state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(ExportSong)->Unit(benchmark::kMillisecond);

void LibsmfSave(benchmark::State& state) {
  smf_t* smf = smf_load(BigFilePath().c_str());
  if (!smf) {
    state.SkipWithError("libsmf could not load the file");
    return;
  }
  const auto out = std::filesystem::temp_directory_path() / "zolm-bench-libsmf.mid";
  for (auto _ : state)
    if (smf_save(smf, out.c_str()) != 0) state.SkipWithError("libsmf could not save");
  smf_delete(smf);
  std::filesystem::remove(out);
  state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(LibsmfSave)->Unit(benchmark::kMillisecond);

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
  song::CVelmoDoc* doc = new song::CVelmoDoc;  // left to the process's end: no teardown timed
  songfiles::CFileManager manager(doc);
  std::int32_t type = 0;
  std::uint32_t smpte = 0, sub = 0;
  return manager.ImportSongFile(path, type, smpte, sub);
}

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

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void ColdAndWarm(benchmark::State& state) {
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService scope(boxes);
  const auto path = BigFilePath();
  std::vector<double> cold, libsmfCold, warm, bare, exportMs, saveMs;
  for (auto _ : state) {
    for (int round = 0; round < 3; ++round) {
      cold.push_back(TimeInFreshProcess([&] { return ImportFile(path); }));
      libsmfCold.push_back(TimeInFreshProcess([&] { return smf_load(path.c_str()) != nullptr; }));
    }
    for (int round = 0; round < 3; ++round) {
      ImportFile(path);
      warm.push_back(Time([&] { ImportFile(path); }));
      bare.push_back(Time([&] { benchmark::DoNotOptimize(DecodeOnly(BigFile())); }));
    }
    song::CVelmoDoc doc;
    songfiles::CFileManager manager(&doc);
    std::int32_t type = 0;
    std::uint32_t smpte = 0, sub = 0;
    manager.ImportSong(BigFile(), type, smpte, sub);
    smf_t* smf = smf_load(path.c_str());
    const auto out = std::filesystem::temp_directory_path() / "zolm-bench-export.mid";
    for (int round = 0; round < 1; ++round) {  // smf_save takes many seconds
      exportMs.push_back(Time([&] { manager.ExportSong(out, songfiles::kSaveSmf1, 0, 0); }));
      saveMs.push_back(Time([&] { benchmark::DoNotOptimize(smf_save(smf, out.c_str())); }));
    }
    smf_delete(smf);
    std::filesystem::remove(out);
  }
  state.counters["cold_import_ms"] = Median(cold);
  state.counters["libsmf_cold_load_ms"] = Median(libsmfCold);
  state.counters["cold_vs_libsmf"] = Median(libsmfCold) / Median(cold);
  state.counters["warm_import_ms"] = Median(warm);
  state.counters["warm_vs_libsmf"] = Median(libsmfCold) / Median(warm);
  state.counters["bare_decode_ms"] = Median(bare);
  state.counters["cold_over_bare"] = Median(cold) / Median(bare);
  state.counters["export_ms"] = Median(exportMs);
  state.counters["libsmf_save_ms"] = Median(saveMs);
  state.counters["export_vs_save"] = Median(saveMs) / Median(exportMs);
}
BENCHMARK(ColdAndWarm)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
