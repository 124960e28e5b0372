/*
 * Carries what each output sends through its pair's ring to one delivery thread, which hands it to
 * the pair's input if that is open and started. Outputs and inputs share ownership of the state,
 * so the rings and the thread last until the final holder is gone, even past the MidiLoopback
 * itself. Sending stamps, queues and counts a message; delivery counts it again, and Flush
 * compares the two counts.
 */
#include "platform/midi/MidiLoopback.h"

#include "platform/midi/internal/FrameRing.h"
#include "platform/midi/internal/InputDispatch.h"
#include "platform/rt/RealTimeScope.h"
#include "platform/sys/Event.h"
#include "platform/sys/MultimediaTimer.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace midi {

namespace {

constexpr std::size_t kMidiLoopbackRingBytes = 256 * 1024;
// No message can be longer than the ring that carries it, so a buffer of this size takes whatever
// Read returns.
constexpr std::size_t kMidiLoopbackLongestMessage = kMidiLoopbackRingBytes;
// A sender inside a real-time scope does not wake the delivery thread (setting an event takes
// the process-wide wait lock); the thread looks for what such senders wrote this often.
constexpr DWORD kPollMs = 1;

} // namespace

struct MidiLoopback::Shared {
  // Held by pointer because its atomic and mutex cannot be moved, and because open outputs and
  // inputs keep references to it.
  struct Pair {
    FrameRing ring{kMidiLoopbackRingBytes};
    std::atomic<bool> outputOpen{false};
    std::mutex inputMutex; // held while the input's sink runs and while the input closes
    InputDispatch* input = nullptr;
    bool started = false;
  };

  // The vector starts with null pointers, and `this->` is needed since the parameter hides the
  // member. The thread starts last, in the body, because Run uses the pairs and the other members
  // at once.
  Shared(std::size_t pairs, TimeSource now, void* user) : pairs(pairs), now(now), user(user) {
    for (auto& pair : this->pairs) pair = std::make_unique<Pair>();
    thread = std::thread([this] { Run(); });
  }

  ~Shared() {
    quit = true;
    wake.Set();
    thread.join();
  }

  DWORD Now() const { return now ? now(user) : sys::timeGetTime(); }

  // Each round empties every ring, whether the event or the poll interval ended the wait, so a
  // message written without a wake is still found.
  void Run() {
    while (!quit) {
      wake.Wait(kPollMs);
      for (auto& pair : pairs) {
        DWORD timeMs = 0;
        std::size_t length = 0;
        while ((length = pair->ring.Read(timeMs, message.data(), message.size())) > 0) {
          {
            // Taken for each message, so closing an input waits for one sink call at most, not for
            // the whole ring. A sink must not start or close an input of its own pair, which would
            // lock this mutex again.
            std::lock_guard lock(pair->inputMutex);
            if (pair->input && pair->started) pair->input->Deliver(timeMs, message.data(), length);
          }
          // Dropped messages count too; otherwise Flush would wait out its deadline whenever an
          // input is closed. Counting after the sink returns means that Flush sees its work
          // finished.
          delivered.fetch_add(1, std::memory_order_release);
        }
      }
    }
  }

  std::vector<std::unique_ptr<Pair>> pairs;
  std::vector<BYTE> message = std::vector<BYTE>(kMidiLoopbackLongestMessage); // the delivery thread's
  TimeSource now;
  void* user;
  sys::Event wake{sys::EventReset::Auto};
  std::atomic<bool> quit{false};
  std::atomic<std::size_t> written{0};
  std::atomic<std::size_t> delivered{0};
  std::thread thread;
};

namespace {

class LoopbackOutput final : public MidiOutput {
 public:
  LoopbackOutput(std::shared_ptr<MidiLoopback::Shared> shared, MidiLoopback::Shared::Pair& pair)
      : m_shared(std::move(shared)), m_pair(pair) {}
  ~LoopbackOutput() override { m_pair.outputOpen = false; }

  bool SendShort(DWORD message) override {
    BYTE bytes[3];
    const std::size_t length = UnpackShort(message, bytes);
    return length > 0 && Send(bytes, length);
  }
  bool SendLong(const BYTE* data, std::size_t length) override { return Send(data, length); }

 private:
  // A message the ring refuses is not counted, so Flush never waits for it.
  bool Send(const BYTE* data, std::size_t length) {
    if (!m_pair.ring.Write(m_shared->Now(), data, length)) return false;
    m_shared->written.fetch_add(1, std::memory_order_release);
    if (!rt::InRealTimeScope()) m_shared->wake.Set();
    return true;
  }

  std::shared_ptr<MidiLoopback::Shared> m_shared;
  MidiLoopback::Shared::Pair& m_pair;
};

class LoopbackInput final : public MidiInput {
 public:
  LoopbackInput(std::shared_ptr<MidiLoopback::Shared> shared, MidiLoopback::Shared::Pair& pair,
                MidiInputSink& sink, std::size_t bufferCount)
      : m_shared(std::move(shared)), m_pair(pair), m_dispatch(sink, bufferCount) {
    // The dispatch is already constructed here, so the delivery thread can use it once the lock is
    // released. Until Start, messages are discarded, not kept for later.
    std::lock_guard lock(m_pair.inputMutex);
    m_pair.input = &m_dispatch;
    m_pair.started = false;
  }
  // Once the lock is held no sink call is running, and clearing the pointer prevents further ones
  // before m_dispatch is destroyed.
  ~LoopbackInput() override {
    std::lock_guard lock(m_pair.inputMutex);
    m_pair.input = nullptr;
    m_pair.started = false;
  }

  bool AddBuffer(MidiInBuffer* buffer) override { return m_dispatch.AddBuffer(buffer); }
  bool Start() override {
    std::lock_guard lock(m_pair.inputMutex);
    m_pair.started = true;
    return true;
  }

 private:
  std::shared_ptr<MidiLoopback::Shared> m_shared;
  MidiLoopback::Shared::Pair& m_pair;
  InputDispatch m_dispatch;
};

} // namespace

MidiLoopback::MidiLoopback(std::size_t pairs, TimeSource now, void* user)
    : m_shared(std::make_shared<Shared>(pairs, now, user)) {}

MidiLoopback::~MidiLoopback() = default;

std::vector<std::string> MidiLoopback::OutputNames() {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < m_shared->pairs.size(); ++i) {
    names.push_back("Loopback Out " + std::to_string(i + 1));
  }
  return names;
}

std::vector<std::string> MidiLoopback::InputNames() {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < m_shared->pairs.size(); ++i) {
    names.push_back("Loopback In " + std::to_string(i + 1));
  }
  return names;
}

std::unique_ptr<MidiOutput> MidiLoopback::OpenOutput(std::size_t index) {
  if (index >= m_shared->pairs.size()) return nullptr;
  Shared::Pair& pair = *m_shared->pairs[index];
  // The exchange tests and claims in one step, so of two simultaneous opens just one gets the
  // output.
  if (pair.outputOpen.exchange(true)) return nullptr;
  return std::make_unique<LoopbackOutput>(m_shared, pair);
}

std::unique_ptr<MidiInput> MidiLoopback::OpenInput(std::size_t index, MidiInputSink& sink,
                                                   std::size_t bufferCount) {
  if (index >= m_shared->pairs.size()) return nullptr;
  Shared::Pair& pair = *m_shared->pairs[index];
  {
    std::lock_guard lock(pair.inputMutex);
    if (pair.input) return nullptr;
  }
  return std::make_unique<LoopbackInput>(m_shared, pair, sink, bufferCount);
}

// Waits for the count as it stood at the call: with 5 written and 3 delivered it returns at 5,
// even if a sixth is sent meanwhile. From a sink it would run to the deadline, as that sink's own
// message is counted only after it returns.
void MidiLoopback::Flush() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  const std::size_t target = m_shared->written.load(std::memory_order_acquire);
  while (m_shared->delivered.load(std::memory_order_acquire) < target &&
         std::chrono::steady_clock::now() < deadline) {
    m_shared->wake.Set();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

} // namespace midi
