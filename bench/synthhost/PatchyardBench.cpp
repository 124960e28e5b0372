// One audio block of 1,000 events into two VST instruments: through Patchyard (the player's
// event list walked, translated and delivered, then both instruments rendered) beside the
// same instrument calls made directly from prepared VST events (the floor: only the calls the
// instruments need). Both sides warm, same build.
#include "bench/PeerRatios.h"
#include "plugins/synthhost/CSynthList.h"
#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/tests/HostRig.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <memory>
#include <vector>

namespace synthhost::test {
namespace {

constexpr int kEvents = 1000;
constexpr int kFrames = 512;

// Setup runs once before the timed loop, and each iteration hands the same list and window to
// MPProcess and then renders once. Events go in first so that they belong to the block being
// rendered.
void ThroughPatchyard(benchmark::State& state) {
  HostRig rig;
  // The checks short-circuit, so rig.doc is touched only after Connect has succeeded.
  if (rig.Connect() != S_OK || !rig.doc->CreateSynthByName("synth2", SYNTH_VSTI) ||
      !rig.doc->CreateSynthByName("synth4", SYNTH_VSTI)) {
    state.SkipWithError("the test instruments did not load");
    return;
  }
  const DWORD ports[2] = {rig.doc->List()->At(0)->Info().portId, rig.doc->List()->At(1)->Info().portId};
  const auto list = com::MakeObject<FakeEventList>();
  // Even events are note-ons for the first port, odd ones note-offs for the second. Times wrap at
  // the block length: event 513 is a note-off of key 1 at time 1.
  for (int i = 0; i < kEvents; ++i)
    list->Add(ShortEvent(i % 2 ? MPNOTE_OFF : MPNOTE_ON, ports[i % 2], 0, i % kFrames, static_cast<BYTE>(i % 128), 90));
  pluginhost::MPWINDOW window = AudioBlockWindow();
  TestBlock block(6);
  for (auto _ : state) {
    rig.doc->MPProcess(list.Get(), &window);
    rig.doc->Render(&block.record);
    benchmark::DoNotOptimize(block.samples[0][0]);
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}

void Direct(benchmark::State& state) {
  struct Instrument {
    void* module = nullptr;
    vst2::AEffect* effect = nullptr;
  };
  Instrument instruments[2];
  const char* names[2] = {"synth2", "synth4"};
  for (int i = 0; i < 2; ++i) {
    instruments[i].module = dlopen(TestInstrumentPath(names[i]).c_str(), RTLD_NOW | RTLD_LOCAL);
    // The two modules export their entry under different names. A failed dlopen or dlsym leaves a
    // null that falls through to the effect check below.
    void* entry = instruments[i].module ? dlsym(instruments[i].module, i == 0 ? "main" : "VSTPluginMain") : nullptr;
    instruments[i].effect = entry ? reinterpret_cast<vst2::PluginEntryProc>(entry)(nullptr) : nullptr;
    if (!instruments[i].effect) {
      state.SkipWithError("the test instruments did not load");
      return;
    }
  }
  // Each instrument's half of the events, prepared once as VST events.
  std::vector<vst2::VstMidiEvent> events[2];
  std::vector<void*> lists[2];
  for (int i = 0; i < kEvents; ++i) {
    vst2::VstMidiEvent e{};
    e.type = vst2::kMidiType;
    e.byteSize = 24;
    e.deltaFrames = i % kFrames;
    e.midiData[0] = static_cast<char>(i % 2 ? 0x80 : 0x90);
    e.midiData[1] = static_cast<char>(i % 128);
    e.midiData[2] = 90;
    events[i % 2].push_back(e);
  }
  for (int k = 0; k < 2; ++k) {
    // Laid out like a VstEvents structure with 64-bit pointers: slot 0 holds the count, slot 1 the
    // reserved field, and the event pointers follow, so 500 events take 502 slots. The pointers
    // refer into events[k], which must not grow after this.
    lists[k].assign(2, nullptr);
    lists[k][0] = reinterpret_cast<void*>(static_cast<intptr_t>(events[k].size()));
    for (auto& e : events[k]) lists[k].push_back(&e);
  }
  TestBlock block(6);
  // The six channels are split two and four; the first instrument's unused entries stay null.
  float* outputs[2][4] = {{block.samples[0].data(), block.samples[1].data()},
                          {block.samples[2].data(), block.samples[3].data(), block.samples[4].data(),
                           block.samples[5].data()}};
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      vst2::AEffect* effect = instruments[k].effect;
      // Events must precede processReplacing, because their deltaFrames count from the start of
      // the block rendered next.
      effect->dispatcher(effect, vst2::effProcessEvents, 0, 0, lists[k].data(), 0.0f);
      effect->processReplacing(effect, nullptr, outputs[k], kFrames);
    }
    benchmark::DoNotOptimize(block.samples[0][0]);
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
  // effClose has to run while the module is still mapped, since the dispatcher's code lives in it;
  // dlclose comes last.
  for (Instrument& instrument : instruments) {
    instrument.effect->dispatcher(instrument.effect, vst2::effClose, 0, 0, nullptr, 0.0f);
    dlclose(instrument.module);
  }
}

BENCHMARK(ThroughPatchyard)->Name("EventBlock/ours");
BENCHMARK(Direct)->Name("EventBlock/floor:direct-vst-calls");

} // namespace
} // namespace synthhost::test

int main(int argc, char** argv) { return bench::RunWithPeerRatios(argc, argv); }
