// What the clock's tick pass hands to a port that places messages in time: each message with
// the time its musical tick fell plus the lead of two timer periods, so that its notes keep the
// tick grid however the timer's ticks fall; what is sent outside a tick pass goes now.
#include "core/CoreClock.h"
#include "core/CoreEngines.h"
#include "platform/midi/MidiBackend.h"
#include "platform/midi/MidiSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using core::ShortMessage;

// One output that records every message with the time it was handed over for (the due time
// given; none: the clock's NowUnits at the call).
class TimedRecorder final : public midi::MidiBackend {
 public:
  struct Sent {
    DWORD message;
    std::int64_t dueUnits;
    bool timed;
  };

  explicit TimedRecorder(core::CoreClock& clock) : m_clock(clock) {}
  std::vector<std::string> OutputNames() override { return {"recorder"}; }
  std::vector<std::string> InputNames() override { return {}; }
  std::unique_ptr<midi::MidiOutput> OpenOutput(std::size_t) override { return std::make_unique<Output>(*this); }
  std::unique_ptr<midi::MidiInput> OpenInput(std::size_t, midi::MidiInputSink&, std::size_t) override { return nullptr; }

  std::vector<Sent> sent;

 private:
  class Output final : public midi::MidiOutput {
   public:
    explicit Output(TimedRecorder& owner) : m_owner(owner) {}
    bool SendShort(DWORD message) override { return Record(message, m_owner.m_clock.NowUnits(), false); }
    bool SendLong(const BYTE*, std::size_t) override { return true; }
    bool SendShortAt(DWORD message, std::int64_t dueUnits) override { return Record(message, dueUnits, true); }

   private:
    bool Record(DWORD message, std::int64_t dueUnits, bool timed) {
      m_owner.sent.push_back({message, dueUnits, timed});
      return true;
    }
    TimedRecorder& m_owner;
  };

  core::CoreClock& m_clock;
};

constexpr std::int64_t kUnitsPerMs = 10'000;
constexpr std::int64_t kTickUnits = 5'000;       // 480000 microseconds a quarter, 960 ticks
constexpr std::int64_t kLeadUnits = 8 * kUnitsPerMs; // two periods of the 4 ms timer
constexpr LONG kApartTicks = 37;                 // 18.5 ms: off the timer's 4 ms grid

struct Rig {
  Rig() {
    std::vector<std::unique_ptr<midi::MidiBackend>> backends;
    auto recorder = std::make_unique<TimedRecorder>(clock);
    out = recorder.get();
    backends.push_back(std::move(recorder));
    system = std::make_unique<midi::MidiSystem>(std::move(backends));
    core::CoreServices services;
    services.midi = system.get();
    services.clock = &clock;
    engines = std::make_unique<core::CoreEngines>(services);
    const DWORD track = 0;
    engines->out.SetTrackStates(1, &track);
    engines->out.SetPortCount(1);
    engines->out.OpenPort(0);
    engines->timebase.SetTempo(480000);
    engines->timebase.StartClock(4, 1);
    start = clock.NowUnits();
    engines->timebase.TransportCommand(1, 0);
  }

  core::VirtualClock clock;
  TimedRecorder* out = nullptr;
  std::unique_ptr<midi::MidiSystem> system;
  std::unique_ptr<core::CoreEngines> engines;
  std::int64_t start = 0;
};

TEST(CoreTimedOutput, NotesAreHandedOverDueOnTheirTickGridHoweverTheTimerTicks) {
  struct Case {
    const char* name;
    std::vector<DWORD> tickMs; // the timer's ticks, repeated
  };
  const Case cases[] = {
      {"every 4 ms", {4}},
      {"early and late by a millisecond", {3, 5}},
      {"a tick 3 ms late, the next one on time", {7, 1, 4, 4}},
      {"a tick that skipped two periods", {12, 4, 4, 4}},
  };
  constexpr int kNotes = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    for (int i = 0; i < kNotes; ++i) {
      core::CoreMidiEvent event;
      event.wait = i == 0 ? 0 : kApartTicks;
      event.message = ShortMessage(0x90, static_cast<BYTE>(60 + i), 100);
      ASSERT_TRUE(rig.engines->out.Schedule(event, false));
    }
    for (std::size_t n = 0; rig.out->sent.size() < kNotes && n < 400; ++n) {
      rig.clock.Advance(c.tickMs[n % c.tickMs.size()]);
      const std::int64_t handedAt = rig.clock.NowUnits();
      const std::size_t before = rig.out->sent.size();
      rig.clock.Tick();
      for (std::size_t i = before; i < rig.out->sent.size(); ++i) {
        // Handed over before its time (a timer tick more than a period late excepted).
        if (c.tickMs[n % c.tickMs.size()] <= 8) {
          EXPECT_GT(rig.out->sent[i].dueUnits, handedAt);
        }
      }
    }
    ASSERT_EQ(rig.out->sent.size(), static_cast<std::size_t>(kNotes));
    for (int i = 0; i < kNotes; ++i) {
      const TimedRecorder::Sent& sent = rig.out->sent[static_cast<std::size_t>(i)];
      EXPECT_TRUE(sent.timed);
      EXPECT_EQ(sent.message, ShortMessage(0x90, static_cast<BYTE>(60 + i), 100));
      // The first pass after the start is the tick that ends the first tick's time.
      EXPECT_EQ(sent.dueUnits - rig.start, (1 + i * kApartTicks) * kTickUnits + kLeadUnits) << "note " << i;
    }
  }
}

TEST(CoreTimedOutput, WhatIsSentOutsideATickPassGoesNow) {
  Rig rig;
  core::CoreMidiEvent event;
  event.message = ShortMessage(0x90, 60, 100);
  ASSERT_TRUE(rig.engines->out.Schedule(event, false));
  rig.clock.Run(1, 4);
  event.message = ShortMessage(0xB0, 7, 90);
  ASSERT_TRUE(rig.engines->out.SendImmediate(event, false));
  rig.clock.Run(1, 4);
  rig.engines->timebase.TransportCommand(0, 0); // the stop action: note-offs and controllers
  ASSERT_GE(rig.out->sent.size(), 3u);
  EXPECT_TRUE(rig.out->sent[0].timed);
  for (std::size_t i = 1; i < rig.out->sent.size(); ++i) EXPECT_FALSE(rig.out->sent[i].timed) << "message " << i;
}

} // namespace
