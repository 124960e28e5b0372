#pragma once
// Lv2Effect: one LV2 plug-in instance presented as an in-place audio effect. It takes 32-bit
// float samples with the plug-in's output channel count at any rate; the plug-in is
// instantiated when the input type is set (the rate is known then). Its control inputs are
// the effect's parameters: set from any thread, they reach the plug-in at the next processed
// block. The plug-in's ports are read at the first use that needs them, so creating an
// effect only to ask which streams it takes reads no plug-in data.
#include "mixengine/lv2/Lv2Catalog.h"
#include "mixengine/lv2/Lv2PluginProbe.h"
#include "platform/com/ComObject.h"
#include "platform/com/Stream.h"
#include "platform/dmo/EffectParameters.h"
#include "platform/dmo/MediaObject.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace lv2bridge {

class Lv2Effect final
    : public com::ComObject<IMediaObject, IMediaObjectInPlace, IEffectParameters, IPersistStream> {
 public:
  /// An effect for `info` (one of the catalog's plug-ins). [UI thread]
  explicit Lv2Effect(const Lv2PluginInfo& info);

  HRESULT GetStreamCount(DWORD* inputStreams, DWORD* outputStreams) override;
  HRESULT SetInputType(DWORD stream, const DMO_MEDIA_TYPE* type, DWORD flags) override;
  HRESULT SetOutputType(DWORD stream, const DMO_MEDIA_TYPE* type, DWORD flags) override;
  HRESULT GetInputCurrentType(DWORD stream, DMO_MEDIA_TYPE* type) override;
  HRESULT GetOutputCurrentType(DWORD stream, DMO_MEDIA_TYPE* type) override;
  HRESULT GetInputSizeInfo(DWORD stream, DWORD* size, DWORD* maxLookahead, DWORD* alignment) override;
  HRESULT GetOutputSizeInfo(DWORD stream, DWORD* size, DWORD* alignment) override;
  HRESULT Flush() override;
  HRESULT Discontinuity(DWORD stream) override;
  HRESULT AllocateStreamingResources() override;
  HRESULT FreeStreamingResources() override;
  HRESULT ProcessInput(DWORD stream, IMediaBuffer* buffer, DWORD flags, REFERENCE_TIME timestamp,
                       REFERENCE_TIME timelength) override;
  HRESULT ProcessOutput(DWORD flags, DWORD bufferCount, DMO_OUTPUT_DATA_BUFFER* buffers,
                        DWORD* status) override;

  /// Processes interleaved float frames in place; E_FAIL before the types are set.
  /// [audio thread; no allocation]
  HRESULT Process(ULONG size, BYTE* data, REFERENCE_TIME start, DWORD flags) override;
  HRESULT Clone(IMediaObjectInPlace** clone) override;
  HRESULT GetLatency(REFERENCE_TIME* latency) override;

  HRESULT GetParamCount(DWORD* count) override;
  HRESULT GetParamInfo(DWORD index, EffectParamInfo* info) override;
  HRESULT GetParam(DWORD index, float* value) override;
  HRESULT SetParam(DWORD index, float value) override;

  // The effect's state: its control inputs by port symbol (Lv2EffectState.cpp). A stored
  // symbol the plug-in lacks is passed over; a value is limited to its port's range.
  HRESULT GetClassID(CLSID* classId) override;
  /// S_OK when a control changed since the last save that cleared the flag, else S_FALSE.
  HRESULT IsDirty() override;
  /// E_FAIL for a stream whose counts or lengths run past its end (nothing is changed then).
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULONGLONG* size) override;

 private:
  ~Lv2Effect() override;

  struct Control {
    std::uint32_t port = 0;
    std::string symbol;
    EffectParamInfo info{};
    std::unique_ptr<std::atomic<float>> value;  ///< set by any thread
    float portValue = 0.0f;                     ///< what the plug-in reads
  };

  /// The control inputs, read from the plug-in's ports at the first call. [any thread]
  std::vector<Control>& Controls();
  void ReadPorts();
  HRESULT Instantiate(int rate);
  void ReleaseInstance();

  /// Frames per plug-in run; longer blocks run in pieces.
  static constexpr std::uint32_t kChunk = 1024;

  Lv2PluginInfo m_info;
  Lv2Catalog& m_catalog;
  std::once_flag m_portsRead;
  std::vector<PortRole> m_roles;  ///< by port index
  LilvInstance* m_instance = nullptr;
  int m_rate = 0;
  bool m_hasOutputType = false;
  std::vector<Control> m_controls;
  std::vector<float> m_outputControls;  ///< control outputs (read by nobody)
  std::vector<float> m_portBuffers;  ///< (inputs + channels) x kChunk floats
  std::atomic<bool> m_dirty{false};
};

} // namespace lv2bridge
