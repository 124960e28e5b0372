/*
 * Holds the current mixer plug-in and a cached table of its inputs, four words each, which the
 * other methods index by input number. Connect and SelectAudioMixer obtain the mixer from the
 * source, send the format, activate it and then read the table; that order matters, since linking
 * and enabling work from the table. Change reports from the mixer refresh the table first, and the
 * engine and the window are told afterwards. Failures come back as 0 or E_FAIL from the step that
 * failed.
 */
#include "engine/audio/CAudioMixerConnection.h"

#include "engine/audio/CAudioEngine.h"
#include "audiofiles/CWaveFile.h"
#include "platform/com/TaskMemory.h"

#include <thread>

namespace audioengine {

namespace {

constexpr DWORD kSelectorOnOff = 2;
constexpr DWORD kSelectorLink = 0x80000004;

} // namespace

CAudioMixerConnection::CAudioMixerConnection(IMixerSource& source, Notify notify)
    : m_source(source), m_notify(std::move(notify)) {}

CAudioMixerConnection::~CAudioMixerConnection() { FreeAudioInputInfo(); }

// The name is COM task memory owned here, so it must be freed before GetInfo fills the structure
// anew. Clearing the structure makes a second call harmless.
void CAudioMixerConnection::FreeAudioInputInfo() {
  if (m_info.name) CoTaskMemFree(m_info.name);
  m_info = AudioMixerInfo{};
  m_version[0] = m_version[1] = m_version[2] = 0;
  m_inputs.clear();
}

int CAudioMixerConnection::SetMixerFormat(const MixerFormat& f) {
  if (!m_mixer) return 0;
  const DWORD words[11] = {31, f.sampleRate, 0, f.blockSize, 0, f.inputPorts, 0, f.outputPorts, 0, 2, 0};
  return SUCCEEDED(m_mixer->SetFormat(words)) ? 1 : 0;
}

int CAudioMixerConnection::RefreshAudioInputs() {
  FreeAudioInputInfo();
  if (!m_mixer || FAILED(m_mixer->GetVersion(m_version)) || FAILED(m_mixer->GetInfo(&m_info))) return 0;
  // Three inputs make 12 words, with input 2 at words 8 to 11. The table gets its full size before
  // reading, so inputs not reached after a failure read as zeros.
  m_inputs.assign(std::size_t{m_info.inputCount} * 4, 0);
  for (DWORD i = 0; i < m_info.inputCount; ++i)
    if (FAILED(m_mixer->GetInputInfo(i, &m_inputs[4 * i]))) return 0;
  return 1;
}

int CAudioMixerConnection::LinkAllInputs() {
  if (!m_mixer) return 0;
  const DWORD record[2] = {1, 1};
  // Goes by the cached word 3, where 1 means linked, so the table must have been read before.
  for (std::uint32_t i = 0; i < InputCount(); ++i)
    if (m_inputs[4 * i + 3] != 1 && FAILED(m_mixer->SetInputState(i, kSelectorLink, record))) return 0;
  return 1;
}

int CAudioMixerConnection::Connect(const MixerFormat& format) {
  if (m_mixer) return SetMixerFormat(format) && RefreshAudioInputs();
  m_mixer = m_source.CurrentMixer();
  // A mixer that is already connected is preferred; the default is opened only when there is none.
  if (!m_mixer) m_mixer = m_source.OpenDefault();
  if (!m_mixer) return 0;
  return SetMixerFormat(format) && SUCCEEDED(m_mixer->Activate()) && RefreshAudioInputs() && LinkAllInputs();
}

int CAudioMixerConnection::SelectAudioMixer(const std::string& clsid, const MixerFormat& format) {
  if (clsid.empty()) return 0;
  // For the class already connected, nothing is sent and no message is posted.
  if (m_mixer && m_source.CurrentClsid() == clsid) return 1;
  // The pointer and the table are dropped before the plug-in is closed, so that neither outlives
  // it, even if a later step fails.
  m_mixer = nullptr;
  FreeAudioInputInfo();
  if (!m_source.CloseCurrent()) return 0;
  m_mixer = m_source.Open(clsid);
  if (!m_mixer || !SetMixerFormat(format) || FAILED(m_mixer->Activate()) || !RefreshAudioInputs()) return 0;
  if (m_notify) m_notify(kMsgMixerSelected, 0, 0);
  return 1;
}

HRESULT CAudioMixerConnection::RefreshAudioInput(std::int32_t index) {
  if (!m_mixer) return E_FAIL;
  // Index -1 rereads the inputs the table already holds; their number changes only through
  // RefreshAudioInputs.
  if (index == -1) {
    for (std::uint32_t i = 0; i < InputCount(); ++i)
      if (FAILED(m_mixer->GetInputInfo(i, &m_inputs[4 * i]))) return E_FAIL;
  } else {
    if (index < 0 || static_cast<std::uint32_t>(index) >= InputCount()) return E_FAIL;
    if (FAILED(m_mixer->GetInputInfo(static_cast<DWORD>(index), &m_inputs[4 * index]))) return E_FAIL;
  }
  if (m_notify) m_notify(kMsgInputChanged, 1, index);
  return S_OK;
}

HRESULT CAudioMixerConnection::OnAudioInputsChanged(std::uint32_t kind, std::int32_t index, CAudioEngine* engine) {
  if (kind == 1) {
    // The table is read first because InputCount, passed to the engine below, is derived from it.
    RefreshAudioInputs();
    // The engine publishes the new buffer set whole; a running block finishes on the old one.
    if (engine) engine->SetInputBuffers(m_mixer, InputCount());
    if (m_notify) m_notify(kMsgInputsChanged, static_cast<std::uintptr_t>(-1), 0);
  } else if (kind == 2) {
    RefreshAudioInput(index);
  }
  return S_OK;
}

// Answers from the cache without calling the mixer. Only direction 1 is known; `out` is untouched
// when the result is 0.
int CAudioMixerConnection::GetAudioInputInfo(std::uint32_t direction, std::uint32_t index, DWORD out[4]) const {
  if (direction != 1 || index >= InputCount()) return 0;
  for (int w = 0; w < 4; ++w) out[w] = m_inputs[4 * index + w];
  return 1;
}

int CAudioMixerConnection::EnableAudioInputs(bool enable) {
  if (!m_mixer || m_inputs.empty()) return 0;
  for (std::uint32_t i = 0; i < InputCount(); ++i) {
    if (enable) {
      // Enabling sends back word 2 of the cached table, as the last refresh left it. An input that
      // was off at that time therefore stays off.
      const DWORD record[2] = {m_inputs[4 * i + 2], 0};
      if (FAILED(m_mixer->SetInputState(i, kSelectorOnOff, record))) return 0;
      continue;
    }
    // The live state goes into a local array, not into the table, which has to keep the earlier
    // state for switching back on. Inputs that are already off are left alone.
    DWORD now[4] = {};
    if (FAILED(m_mixer->GetInputInfo(i, now))) return 0;
    const DWORD off[2] = {0, 0};
    if (now[2] == 1 && FAILED(m_mixer->SetInputState(i, kSelectorOnOff, off))) return 0;
  }
  return 1;
}

void CAudioMixerConnection::LinkStereo(std::uint32_t input) {
  IAudioMixerProcess* mixer = m_mixer;
  std::thread worker([mixer, input] {
    DWORD info[4] = {};
    if (FAILED(mixer->GetInputInfo(input, info)) || info[3] == 1) return;
    const DWORD record[2] = {1, 4};
    // Clearing the lowest bit picks the first input of the pair: 5 becomes 4, and 4 stays 4.
    mixer->SetInputState(input & ~1u, kSelectorLink, record);
  });
  // The join keeps the captured mixer pointer from being used after this call returns.
  worker.join();
}

int CAudioMixerConnection::LinkForWave(const std::filesystem::path& wave, std::uint32_t trackKind,
                                       std::uint32_t trackPort, std::uint32_t input) {
  // The file is opened only after the track has qualified. A result of 1 means that the file has
  // two channels and LinkStereo ran, also when the pair was linked before.
  if (wave.empty() || !m_mixer || trackKind != 4 || trackPort != 1) return 0;
  audiofiles::CWaveFile reader;
  audiofiles::WaveFormat format;
  if (FAILED(reader.ReadFormat(wave, &format)) || format.channels != 2) return 0;
  LinkStereo(input);
  return 1;
}

} // namespace audioengine
