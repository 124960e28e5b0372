/*
 * Joins the device lists of several backends into one numbering and passes each open to the
 * backend that holds the device. Every call asks the backends for their names again under one
 * mutex, so an index is only as lasting as the lists it was taken from. The process-wide instance
 * is built from the system backends and an optional loopback.
 */
#include "platform/midi/MidiSystem.h"

#include "platform/midi/MidiLoopback.h"
#include "platform/midi/SystemBackends.h"
#include "platform/registry/Registry.h"

namespace midi {

MidiSystem::MidiSystem(std::vector<std::unique_ptr<MidiBackend>> backends)
    : m_backends(std::move(backends)) {}

// Walks the backends, taking each list's size off the index. With lists of 2 and 3 devices, index
// 3 becomes 1 in the second backend; index 5 runs past both and gives null, leaving `local` and
// `name` untouched.
template <class Names>
MidiBackend* MidiSystem::Locate(std::size_t index, std::size_t& local, std::string* name,
                                Names names) {
  for (auto& backend : m_backends) {
    const std::vector<std::string> list = names(*backend);
    if (index < list.size()) {
      local = index;
      if (name) *name = list[index];
      return backend.get();
    }
    index -= list.size();
  }
  return nullptr;
}

namespace {

// Lets the one search in Locate serve both directions.
auto Outputs() {
  return [](MidiBackend& backend) { return backend.OutputNames(); };
}
auto Inputs() {
  return [](MidiBackend& backend) { return backend.InputNames(); };
}

} // namespace

std::size_t MidiSystem::OutputCount() {
  std::lock_guard lock(m_mutex);
  std::size_t count = 0;
  for (auto& backend : m_backends) count += backend->OutputNames().size();
  return count;
}

bool MidiSystem::OutputName(std::size_t index, std::string& name) {
  std::lock_guard lock(m_mutex);
  std::size_t local = 0;
  return Locate(index, local, &name, Outputs()) != nullptr;
}

std::unique_ptr<MidiOutput> MidiSystem::OpenOutput(std::size_t index) {
  std::lock_guard lock(m_mutex);
  std::size_t local = 0;
  MidiBackend* backend = Locate(index, local, nullptr, Outputs());
  return backend ? backend->OpenOutput(local) : nullptr;
}

std::size_t MidiSystem::InputCount() {
  std::lock_guard lock(m_mutex);
  std::size_t count = 0;
  for (auto& backend : m_backends) count += backend->InputNames().size();
  return count;
}

bool MidiSystem::InputName(std::size_t index, std::string& name) {
  std::lock_guard lock(m_mutex);
  std::size_t local = 0;
  return Locate(index, local, &name, Inputs()) != nullptr;
}

std::unique_ptr<MidiInput> MidiSystem::OpenInput(std::size_t index, MidiInputSink& sink,
                                                 std::size_t bufferCount) {
  std::lock_guard lock(m_mutex);
  std::size_t local = 0;
  MidiBackend* backend = Locate(index, local, nullptr, Inputs());
  return backend ? backend->OpenInput(local, sink, bufferCount) : nullptr;
}

namespace {

std::vector<std::unique_ptr<MidiBackend>> SystemBackends() {
  std::vector<std::unique_ptr<MidiBackend>> backends;
  backends.push_back(MakeAlsaSequencerBackend());
  backends.push_back(MakeJackBackend());
  constexpr DWORD kMostPairs = 16;
  const DWORD pairs =
      registry::ReadDword(HKEY_CURRENT_USER, kMidiSettingsKey, kLoopbackPairsValue).value_or(0);
  // The loopback goes last so that turning it on does not shift the numbers of the other devices.
  // A setting of 40 gives 16 pairs.
  if (pairs > 0) backends.push_back(std::make_unique<MidiLoopback>(pairs < kMostPairs ? pairs : kMostPairs));
  return backends;
}

} // namespace

// The loopback setting is read only during the first call, so a later change has no effect on a
// system already built. Simultaneous first callers wait until construction is done.
MidiSystem& SystemMidi() {
  // Destroyed when the module that holds it is unloaded (or at exit): the backends' threads run
  // this module's code and must end first.
  static MidiSystem system(SystemBackends());
  return system;
}

} // namespace midi
