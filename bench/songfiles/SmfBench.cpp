// Import and export of a format 1 file of 1,000,000 events (16 tracks of notes and
// controllers), side by side with the libsmf library loading and saving the same file.

#include "platform/sys/FakeMessageBoxService.h"
#include "song/files/CFileManager.h"
#include "song/files/ByteCodec.h"

#include <benchmark/benchmark.h>
#include <smf.h>

#include <filesystem>
#include <fstream>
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
    if (!smf) state.SkipWithError("libsmf could not load the file");
    else smf_delete(smf);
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

} // namespace
