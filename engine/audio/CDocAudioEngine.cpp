/*
 * Binds an audio engine and its mixer connection to one song document. PluginMixers lets the
 * connection find, open and close mixer plug-ins through the document's plug-in manager.
 * ConnectMixer passes the engine's format and the document's port counts to the connection, then
 * hands the resulting mixer's inputs back to the engine. The installed Factory creates these
 * objects for documents, and EngineOf finds the engine again from a document.
 */
#include "engine/audio/CDocAudioEngine.h"

#include "pluginhost/CPluginManager.h"
#include "pluginhost/PluginApplication.h"
#include "song/CVelmoDoc.h"

namespace audioengine {

namespace {

/// NativeType bit of the audio mixer plug-in.
constexpr DWORD kMixerNativeType = 0x2;

} // namespace

/// The mixers of the document's plug-in manager.
class CDocAudioEngine::PluginMixers final : public IMixerSource {
 public:
  // The manager is fetched from the document on each call and not kept, so a document without one
  // is handled by every method.
  explicit PluginMixers(song::CVelmoDoc& document) : m_document(document) {}
  IAudioMixerProcess* CurrentMixer() override {
    pluginhost::CPluginManager* manager = m_document.PluginManager();
    return manager ? manager->GetMixer() : nullptr;
  }
  std::string CurrentClsid() override {
    pluginhost::CPluginTable* entry = Entry();
    return entry ? entry->GetClsidString() : std::string();
  }
  IAudioMixerProcess* OpenDefault() override {
    pluginhost::CPluginManager* manager = m_document.PluginManager();
    if (!manager) return nullptr;
    // The preferred plug-in goes first; the loop below skips its class id so that a failed open is
    // not tried twice.
    if (IAudioMixerProcess* mixer = Open(pluginhost::kMixerPluginClsid)) return mixer;
    // Else every registered audio mixer in turn, until one gives its mixer.
    pluginhost::CPluginList* registered = pluginhost::GetPluginApplication().Enumerator();
    if (!registered) return nullptr;
    for (POSITION p = registered->GetHeadPosition(); p;) {
      const pluginhost::CPluginTable* entry = registered->GetNext(p);
      if (!entry || !(entry->NativeType() & kMixerNativeType) || entry->GetClsidString() == pluginhost::kMixerPluginClsid)
        continue;
      if (IAudioMixerProcess* mixer = Open(entry->GetClsidString())) return mixer;
    }
    return nullptr;
  }
  bool CloseCurrent() override {
    pluginhost::CPluginTable* entry = Entry();
    // Having no mixer open counts as success. Entry returns null without a manager, so a non-null
    // entry means PluginManager() can be used here directly.
    return !entry || m_document.PluginManager()->ClosePlugin(entry);
  }
  IAudioMixerProcess* Open(const std::string& clsid) override {
    pluginhost::CPluginManager* manager = m_document.PluginManager();
    if (!manager || !manager->OpenPluginByClsid(clsid, false, false)) return nullptr;
    // The result comes from the manager, not from the open call, so a plug-in that opens but
    // provides no mixer still yields null, and OpenDefault moves on.
    return manager->GetMixer();
  }

 private:
  pluginhost::CPluginTable* Entry() {
    pluginhost::CPluginManager* manager = m_document.PluginManager();
    return manager ? manager->Plugins().FindByType(0xFFFFFFFF, kMixerNativeType) : nullptr;
  }
  song::CVelmoDoc& m_document;
};

// m_mixer uses *m_source and so must be declared after it; destruction then runs from the engine
// to the connection to the source. The notification callback keeps a reference to the document,
// which therefore has to outlive this object.
CDocAudioEngine::CDocAudioEngine(song::CVelmoDoc& document, std::uint32_t sampleRate, std::uint32_t ringBlocks,
                                 const EngineEnvironment& environment)
    : m_document(document),
      m_source(std::make_unique<PluginMixers>(document)),
      m_mixer(*m_source,
              [&document](std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
                document.Services().PostNotify(message, wParam, lParam);
              }),
      m_engine(&document, sampleRate, ringBlocks, environment) {}

CDocAudioEngine::~CDocAudioEngine() = default;

// Returns true even if the connection fails; in that case the engine is left with no input
// buffers.
bool CDocAudioEngine::ConnectMixer() {
  // A mixer already connected hears the song's ports anew from the application's.
  const bool reconnect = m_mixer.Mixer() != nullptr;
  // The maps are rebuilt before their counts are read below, so the format describes the new
  // ports. A first connection uses the maps as they stand.
  if (reconnect) {
    m_document.CreateAudioOutputPortMap();
    m_document.CreateAudioInputPortMap();
  }
  MixerFormat format;
  format.sampleRate = m_engine.SampleRate();
  format.blockSize = m_engine.BlockSize();
  const song::CAudioPortMap* inputs = m_document.AudioInputPorts();
  const song::CAudioPortMap* outputs = m_document.AudioOutputPorts();
  // A missing map counts as zero ports.
  format.inputPorts = inputs ? static_cast<std::uint32_t>(inputs->GetCount()) : 0;
  format.outputPorts = outputs ? static_cast<std::uint32_t>(outputs->GetCount()) : 0;
  if (m_mixer.Connect(format))
    m_engine.SetInputBuffers(m_mixer.Mixer(), m_mixer.InputCount());
  else
    m_engine.SetInputBuffers(nullptr, 0);
  // Sent last, when the mixer and the engine's inputs are already in their new state.
  if (reconnect) m_document.BroadcastAudioPortChange();
  return true;
}

namespace {

class Factory final : public song::IAudioEngineFactory {
 public:
  explicit Factory(const EngineEnvironment& environment) : m_environment(environment) {}
  std::unique_ptr<song::IAudioEngineLink> Create(song::CVelmoDoc& document, std::uint32_t sampleRate,
                                                 std::uint32_t ringBlocks) override {
    return std::make_unique<CDocAudioEngine>(document, sampleRate, ringBlocks, m_environment);
  }

 private:
  // Only a reference is kept, so the environment must live as long as the factory and is not
  // copied for each engine.
  const EngineEnvironment& m_environment;
};

std::unique_ptr<Factory> g_factory;

} // namespace

CAudioEngine* EngineOf(const song::CVelmoDoc& document) {
  // A dynamic_cast of a null pointer gives null, so a document without an engine needs no test of
  // its own.
  auto* link = dynamic_cast<CDocAudioEngine*>(document.AudioEngine());
  return link ? &link->Engine() : nullptr;
}

void InstallAudioEngineFactory(const EngineEnvironment* environment) {
  auto next = environment ? std::make_unique<Factory>(*environment) : nullptr;
  // The new pointer is registered before the old factory is destroyed by the move below. In the
  // other order the song code would briefly hold a dangling pointer.
  song::SetAudioEngineFactory(next.get());
  g_factory = std::move(next);
}

} // namespace audioengine
