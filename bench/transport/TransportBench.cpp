// Cost of one scheduling batch (500 ms of song time) of a 100-track song of 200,000 notes into
// a device core that only keeps the records, beside the event sequencer of an outside MIDI
// library taking the same notes of the same batch (queued with their times and then
// dispatched to a counting client). Both are warm: the song and the sequencer exist before
// timing starts. The ratio is printed after the table.
#include "bench/PeerRatios.h"
#include "engine/transport/CTransport.h"
#include "engine/transport/tests/RecordingCore.h"
#include "song/CMidiPortMap.h"
#include "song/CTrack.h"

#include <benchmark/benchmark.h>
#include <fluidsynth.h>

#include <memory>

namespace {

constexpr std::int32_t kTracks = 100;
constexpr std::int32_t kNotesPerTrack = 2000;
constexpr std::int32_t kSpacing = 48;  // ticks between the notes of a track
constexpr std::int32_t kBatchTicks = 960;  // 500 ms at 120 beats per minute

struct Song {
  std::unique_ptr<song::CMidiPortMap> ports = std::make_unique<song::CMidiPortMap>();
  song::ISongServices services;
  std::unique_ptr<song::CVelmoDoc> doc;
  Song() {
    song::MidiPortSettings s;
    s.present = s.open = 1;
    ports->AddPort(std::make_unique<song::CMidiPort>(s));
    doc = std::make_unique<song::CVelmoDoc>(&services, ports.get(), ports.get());
    doc->BeginUndo("Build");
    while (doc->GetTrackCount() <= static_cast<std::size_t>(kTracks)) {
      song::SongTrackInfo extra;
      extra.index = 1 << 20;  // appended
      doc->InsertTrack(extra, false, 0);
    }
    for (std::int32_t t = 1; t <= kTracks; ++t) {
      const song::Position track = doc->FindTrackPosition(t);
      song::SongTrackInfo info = doc->GetTrack(track)->Info();
      info.kind = song::kTrackKindMidi;
      info.port = 1;
      doc->SetTrackInfo(track, info, false);
      song::SongBlockInfo block;
      block.start = 3840;
      block.end = 3840 + kNotesPerTrack * kSpacing;
      const song::Position b = doc->InsertBlock(track, block, false, 0);
      song::CBlock* target = doc->GetBlock(track, b);
      for (std::int32_t n = 0; n < kNotesPerTrack; ++n) {
        song::SongEventData e;
        e.type = MPNOTE_ON;
        e.time = n * kSpacing;
        e.data[0] = static_cast<std::uint8_t>(36 + (n + t) % 60);
        e.data[1] = 100;
        e.length = kSpacing / 2;
        std::unique_ptr<song::CSongEvent> event = song::NewSongEvent();
        event->SetData(e, false);
        target->InsertEventSorted(std::move(event));
      }
      target->UpdatePlaybackState(0);
    }
    doc->EndUndo(true);
  }
};

void BM_TransportBatch(benchmark::State& state) {
  Song s;
  transport::testing::RecordingCore core;
  s.doc->AttachCore(&core);
  transport::CTransport transport(*s.doc, nullptr, nullptr, transport::CTransport::Options{false});
  const auto start = [&] {
    transport.LocateTo(3840 + 10 * 3840);
    transport.DoPlay();
  };
  start();
  std::size_t records = 0;
  for (auto _ : state) {
    transport.ScheduleAhead(transport::kBatchTime);
    state.PauseTiming();
    records += core.records.size();
    core.records.clear();
    if (transport.ScheduledTick() > 3840 + (kNotesPerTrack - 40) * kSpacing) {
      transport.DoStop(0);
      start();
    }
    state.ResumeTiming();
  }
  transport.DoStop(0);
  s.doc->AttachCore(nullptr);
  state.counters["records/batch"] = static_cast<double>(records) / static_cast<double>(state.iterations());
}

void CountEvent(unsigned int, fluid_event_t*, fluid_sequencer_t*, void* data) {
  ++*static_cast<std::size_t*>(data);
}

void BM_PeerSequencerBatch(benchmark::State& state) {
  fluid_sequencer_t* seq = new_fluid_sequencer2(0);
  std::size_t delivered = 0;
  const fluid_seq_id_t client = fluid_sequencer_register_client(seq, "count", CountEvent, &delivered);
  fluid_event_t* event = new_fluid_event();
  fluid_event_set_source(event, -1);
  fluid_event_set_dest(event, client);
  // The notes of one batch: every track's notes in 960 ticks, at 500 ms per 960 ticks.
  unsigned int now = 0;
  for (auto _ : state) {
    for (std::int32_t t = 0; t < kTracks; ++t) {
      for (std::int32_t n = 0; n < kBatchTicks / kSpacing; ++n) {
        const unsigned int at = now + static_cast<unsigned int>(n * kSpacing * 500 / kBatchTicks);
        fluid_event_noteon(event, t % 16, static_cast<short>(36 + (n + t) % 60), 100);
        fluid_sequencer_send_at(seq, event, at, 1);
        fluid_event_noteoff(event, t % 16, static_cast<short>(36 + (n + t) % 60));
        fluid_sequencer_send_at(seq, event, at + 12, 1);
      }
    }
    now += 500;
    fluid_sequencer_process(seq, now);
  }
  delete_fluid_event(event);
  delete_fluid_sequencer(seq);
  benchmark::DoNotOptimize(delivered);
}

} // namespace

BENCHMARK(BM_TransportBatch)->Name("SchedulingBatch/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerSequencerBatch)->Name("SchedulingBatch/peer:fluid-sequencer")->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
