// Many track buses adding into one master pair and one effect bus: the engine may add several
// buses into the sums in one pass, and the result must be the bus-by-bus sum to the last bit.
// Each bus's share is taken from an engine that plays that bus alone (its sums start at zero,
// so its output is exactly its share); the shares are then added in bus order as the engine
// adds them.
#include "mixengine/tests/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using mixtest::Block;
using mixtest::Buffers;
using mixtest::MakeBus;
using mixtest::MakeEngine;

namespace {

constexpr int kSumBlock = 256;
constexpr int kSumBlocks = 3;
constexpr LONG kEffectOutput = 4;

struct BusSetup {
  DWORD fader;
  DWORD pan2;
  DWORD gainIndex;  ///< 101: unity, no scaling of the track buffer
  int track;        ///< which input buffer the bus plays (two buses may share one)
  /// Also an auxiliary send straight into the master pair (at a unity fader, where the route
  /// sends' gain is the same whether or not the faded signal is written out for the send).
  bool auxToMaster;
  /// Also the faded signal on this output (2 or 3; written out, so not the track buffer
  /// itself), or -1.
  LONG directOut = -1;
  /// Also an auxiliary send into an effect bus that only plays on output 4: an add into other
  /// sums than the master's between the buses (at a unity fader too).
  bool auxToEffect = false;
};

/// What part of a bus's routing an engine plays.
enum class Part { Everything, RouteOnly, AuxOnly };

std::vector<float> Input(int track, int blockIndex) {
  std::vector<float> v(kSumBlock);
  for (int i = 0; i < kSumBlock; ++i)
    v[static_cast<std::size_t>(i)] =
        0.3f * std::sin(0.013f * static_cast<float>(i + 97 * track + 31 * blockIndex)) +
        0.001f * static_cast<float>(track);
  return v;
}

/// An engine with a linked master pair on outputs 0/1 and the given track buses.
struct Mix {
  Mix(const std::vector<BusSetup>& setups, Part part) : setups(setups) {
    EXPECT_EQ(masterLeft->Link(masterRight.Get(), 0, 0, nullptr, nullptr), S_OK);
    EXPECT_EQ(masterLeft->SetFader(101, TRUE), S_OK);
    EXPECT_EQ(masterLeft->SetOutput(0, TRUE), S_OK);
    EXPECT_EQ(masterLeft->SetDirectOut(TRUE, TRUE), S_OK);
    EXPECT_EQ(effect->SetFader(101, FALSE), S_OK);
    EXPECT_EQ(effect->SetOutput(kEffectOutput, FALSE), S_OK);
    EXPECT_EQ(effect->SetDirectOut(TRUE, FALSE), S_OK);
    for (const BusSetup& s : setups) {
      auto bus = MakeBus(engine.Get(), 0);
      EXPECT_EQ(bus->SetFader(s.fader, FALSE), S_OK);
      EXPECT_EQ(bus->SetPan2(s.pan2), S_OK);
      EXPECT_EQ(bus->SetGainIndex(s.gainIndex, FALSE), S_OK);
      if (part != Part::AuxOnly) {
        EXPECT_EQ(bus->SetSend(masterLeft.Get(), masterRight.Get(), TRUE, FALSE), S_OK);
      }
      if (s.auxToMaster && part != Part::RouteOnly) {
        EXPECT_EQ(bus->SetSendOn(masterLeft.Get(), TRUE, FALSE), S_OK);
        EXPECT_EQ(bus->SetSendLevel(masterLeft.Get(), 80, FALSE), S_OK);
      }
      if (s.auxToEffect && part != Part::RouteOnly) {
        EXPECT_EQ(bus->SetSendOn(effect.Get(), TRUE, FALSE), S_OK);
        EXPECT_EQ(bus->SetSendLevel(effect.Get(), 90, FALSE), S_OK);
      }
      if (s.directOut >= 0) {
        EXPECT_EQ(bus->SetOutput(s.directOut, FALSE), S_OK);
        EXPECT_EQ(bus->SetDirectOut(TRUE, FALSE), S_OK);
      }
      buses.push_back(bus);
    }
  }

  /// Plays block `blockIndex`, each bus on a fresh copy of its track's input (buses that
  /// share a track share one copy, and a lone bus gets the input its setup names); the two
  /// master outputs, the direct outputs and the effect bus's output.
  Buffers Play(int blockIndex) {
    std::vector<std::vector<float>> inputs;
    for (const BusSetup& s : setups) {
      while (static_cast<int>(inputs.size()) <= s.track)
        inputs.push_back(Input(static_cast<int>(inputs.size()), blockIndex));
    }
    std::vector<float*> tracks;
    for (const BusSetup& s : setups) tracks.push_back(inputs[static_cast<std::size_t>(s.track)].data());
    Buffers out(kEffectOutput + 1, kSumBlock, 7.0f);
    Block block;
    block.SetTracks(tracks);
    block.SetOutputs(out);
    EXPECT_EQ(engine->Process(&block.record), S_OK);
    return out;
  }

  std::vector<BusSetup> setups;
  com::ComPtr<IMixEngine> engine = MakeEngine(44100, kSumBlock, 0, kEffectOutput + 1);
  com::ComPtr<IMixBus> masterLeft = MakeBus(engine.Get(), 4);
  com::ComPtr<IMixBus> masterRight = MakeBus(engine.Get(), 4);
  com::ComPtr<IMixBus> effect = MakeBus(engine.Get(), 1);
  std::vector<com::ComPtr<IMixBus>> buses;
};

struct SharedSumCase {
  std::string name;
  std::vector<BusSetup> buses;
};

class SharedSum : public testing::TestWithParam<SharedSumCase> {};

TEST_P(SharedSum, EqualsTheSharesAddedBusByBus) {
  const std::vector<BusSetup>& setups = GetParam().buses;
  Mix together(setups, Part::Everything);
  // One engine per bus and part, each playing that bus alone on the same input.
  std::vector<Mix> routes;
  std::vector<Mix> auxes;
  routes.reserve(setups.size());
  auxes.reserve(setups.size());
  for (const BusSetup& s : setups) {
    routes.emplace_back(std::vector<BusSetup>{s}, Part::RouteOnly);
    auxes.emplace_back(std::vector<BusSetup>{s}, Part::AuxOnly);
  }
  for (int blockIndex = 0; blockIndex < kSumBlocks; ++blockIndex) {
    std::vector<Buffers> routeShares;
    std::vector<Buffers> auxShares;
    for (std::size_t b = 0; b < setups.size(); ++b) {
      routeShares.push_back(routes[b].Play(blockIndex));
      auxShares.push_back(auxes[b].Play(blockIndex));
    }
    const Buffers mixed = together.Play(blockIndex);
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < kSumBlock; ++i) {
        float sum = 0.0f;
        for (std::size_t b = 0; b < setups.size(); ++b) {
          sum += routeShares[b].data[side][i];
          if (setups[b].auxToMaster) sum += auxShares[b].data[side][i];
        }
        ASSERT_EQ(mixed.data[side][i], sum)
            << "block " << blockIndex << " side " << side << " sample " << i;
      }
    }
    for (int i = 0; i < kSumBlock; ++i) {
      float sum = 0.0f;
      for (std::size_t b = 0; b < setups.size(); ++b)
        if (setups[b].auxToEffect) sum += auxShares[b].data[kEffectOutput][i];
      ASSERT_EQ(mixed.data[kEffectOutput][i], sum) << "block " << blockIndex << " effect sample " << i;
    }
  }
}

// Fader, pan, gain index, input, auxiliary send into the master, direct output, auxiliary
// send into an effect bus.
INSTANTIATE_TEST_SUITE_P(
    Buses, SharedSum,
    testing::Values(
        SharedSumCase{"TwoBuses", {{90, 20, 101, 0, false}, {101, 100, 101, 1, false}}},
        SharedSumCase{"AnOddCountLeavesOneForTheBlockEnd",
                      {{90, 10, 101, 0, false},
                       {95, 63, 101, 1, false},
                       {100, 126, 101, 2, false},
                       {85, 40, 101, 3, false},
                       {110, 90, 101, 4, false}}},
        SharedSumCase{"NineBuses",
                      {{90, 10, 101, 0, false},
                       {95, 63, 101, 1, false},
                       {100, 126, 101, 2, false},
                       {85, 40, 101, 3, false},
                       {110, 90, 101, 4, false},
                       {70, 5, 101, 5, false},
                       {101, 63, 101, 6, false},
                       {99, 120, 101, 7, false},
                       {93, 50, 101, 8, false}}},
        SharedSumCase{"ABusWhoseFadedSignalIsWrittenOutJoinsTheHeldOnes",
                      {{90, 10, 101, 0, false},
                       {95, 63, 101, 1, false, 2},
                       {100, 126, 101, 2, false, 3},
                       {85, 40, 101, 3, false},
                       {110, 90, 101, 4, false}}},
        SharedSumCase{"AnAuxiliarySendIntoTheSameSumsBetween",
                      {{90, 10, 101, 0, false},
                       {95, 63, 101, 1, false},
                       {101, 126, 101, 2, true},
                       {85, 40, 101, 3, false}}},
        SharedSumCase{"AuxiliarySendsIntoAnotherBusBetween",
                      {{101, 10, 101, 0, false, -1, true},
                       {101, 63, 101, 1, false, -1, true},
                       {100, 126, 101, 2, false},
                       {101, 40, 101, 3, false, -1, true},
                       {101, 90, 101, 4, true, -1, true},
                       {101, 20, 101, 5, false, -1, true}}},
        SharedSumCase{"AuxiliarySendsIntoTheMasterAndTheEffectOneBusAfterAnother",
                      {{101, 10, 101, 0, true, -1, true},
                       {101, 63, 101, 1, true, -1, true},
                       {101, 126, 101, 2, false, -1, true},
                       {101, 40, 101, 3, true, -1, true}}},
        SharedSumCase{"NineBusesIntoTheEffect",
                      {{101, 10, 101, 0, false, -1, true},
                       {101, 63, 101, 1, false, -1, true},
                       {101, 126, 101, 2, false, -1, true},
                       {101, 40, 101, 3, false, -1, true},
                       {101, 90, 101, 4, false, -1, true},
                       {101, 20, 101, 5, false, -1, true},
                       {101, 70, 101, 6, false, -1, true},
                       {101, 100, 101, 7, false, -1, true},
                       {101, 5, 101, 8, false, -1, true}}},
        SharedSumCase{"TheNextBusScalesTheSameTrackBuffer",
                      {{90, 30, 101, 0, false}, {101, 63, 80, 0, false}, {95, 90, 101, 1, false}}}),
    [](const testing::TestParamInfo<SharedSumCase>& info) { return info.param.name; });

} // namespace
