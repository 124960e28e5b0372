#pragma once
// CPluginConnection: the connection an audio plug-in gets from the audio engine. It holds the
// plug-in's interface, a sink interface and the owning plug-in manager (a reference on each)
// and a value word whose bits ask for the engine's block notifications: bit 0 before the
// block, bit 1 on the running path. The sink's first method receives an AudioSinkRecord.
// QueryInterface answers the connection's own interface and otherwise forwards to the plug-in.

#include "platform/com/ComPtr.h"
#include "platform/com/Unknown.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace pluginhost {
class CPluginManager;
}

namespace audioengine {

/// What a driver sink is told around each block: two zero words, the device's input channel
/// count and its float input arrays.
struct AudioSinkRecord {
  std::uintptr_t word0 = 0;
  std::uintptr_t word1 = 0;
  std::uintptr_t inputCount = 0;
  float* const* inputs = nullptr;
};

/// The sink a plug-in hands with its connection. [audio thread]
struct IAudioDriverSink : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{DE2B2C63-694C-11D5-876F-00B0D06FF8A4}");
  virtual HRESULT OnAudioBlock(const AudioSinkRecord* record) = 0;

 protected:
  ~IAudioDriverSink() = default;
};

/// The connection's interface.
struct IPluginConnection : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{DE2B2C62-694C-11D5-876F-00B0D06FF8A4}");
  /// Fills `table` (a song::AudioPortTableRecord) with the owner's song's audio input port
  /// table (count 0 without a song or map); the caller frees it (song::FreeAudioPortTable).
  /// E_FAIL without an owner, for a null record or when memory runs out.
  virtual HRESULT GetPortTable(void* table) = 0;
  /// Stores the value word; S_OK.
  virtual HRESULT SetValue(DWORD value) = 0;

 protected:
  ~IPluginConnection() = default;
};

class CPluginConnection final : public IPluginConnection {
 public:
  /// Takes a reference on each non-null object.
  CPluginConnection(IUnknown* plugin, IAudioDriverSink* sink, pluginhost::CPluginManager* owner);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetPortTable(void* table) override;
  HRESULT SetValue(DWORD value) override;

  /// The value word. [any thread]
  DWORD Value() const { return m_value.load(std::memory_order_relaxed); }
  IAudioDriverSink* Sink() const { return m_sink.Get(); }
  IUnknown* Plugin() const { return m_plugin.Get(); }

 private:
  ~CPluginConnection();

  std::atomic<ULONG> m_refs{1};
  com::ComPtr<IUnknown> m_plugin;
  com::ComPtr<IAudioDriverSink> m_sink;
  pluginhost::CPluginManager* m_owner;
  std::atomic<DWORD> m_value{0};
  std::mutex m_section;
};

} // namespace audioengine
