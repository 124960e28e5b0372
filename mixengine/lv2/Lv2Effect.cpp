/*
 * Runs an LV2 plug-in over interleaved float blocks by copying them in pieces through per-channel
 * port buffers. Setting the input type creates the instance and connects its ports to memory this
 * object owns, after which Process only copies and runs. Parameter calls work on one atomic value
 * per control; Process copies these into the plain floats the plug-in reads. Port data is read
 * once, under the catalogue lock that instantiation also takes.
 */
#include "mixengine/lv2/Lv2Effect.h"

#include "mixengine/lv2/Lv2Features.h"
#include "platform/com/Border.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>

namespace lv2bridge {

Lv2Effect::Lv2Effect(const Lv2PluginInfo& info) : m_info(info), m_catalog(Lv2Catalog::Instance()) {}

// Also fills the port roles and sizes the port buffers, so it must run before these are used.
// Never call it while holding the catalogue lock: ReadPorts takes that lock, and std::mutex is not
// recursive.
std::vector<Lv2Effect::Control>& Lv2Effect::Controls() {
  std::call_once(m_portsRead, [this] { ReadPorts(); });
  return m_controls;
}

void Lv2Effect::ReadPorts() {
  std::lock_guard guard(m_catalog.Lock());
  const LilvPlugin* plugin = m_catalog.PluginOf(m_info);
  // The lists then stay empty for the life of the effect, as call_once does not run again: no
  // parameters, and Instantiate fails.
  if (!plugin) return;
  m_roles = PortRoles(m_catalog.World(), plugin);
  const auto ports = static_cast<std::uint32_t>(m_roles.size());
  std::vector<float> minimum(ports), maximum(ports), defaults(ports);
  // lilv gives NaN for a value the port does not state. The loop below replaces it: minimum 0,
  // maximum 1, default the minimum.
  lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), defaults.data());
  for (std::uint32_t p = 0; p < ports; ++p) {
    if (m_roles[p] != PortRole::ControlIn) continue;
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
    Control c;
    c.port = p;
    if (const LilvNode* symbol = lilv_port_get_symbol(plugin, port)) c.symbol = lilv_node_as_string(symbol);
    // The caller owns the name node and must free it; the symbol node above belongs to the plug-in
    // object.
    LilvNode* name = lilv_port_get_name(plugin, port);
    std::snprintf(c.info.name, sizeof c.info.name, "%s", name ? lilv_node_as_string(name) : "");
    lilv_node_free(name);
    c.info.minimum = std::isnan(minimum[p]) ? 0.0f : minimum[p];
    c.info.maximum = std::isnan(maximum[p]) ? 1.0f : maximum[p];
    c.info.defaultValue = std::isnan(defaults[p]) ? c.info.minimum : defaults[p];
    // On the heap because an atomic cannot be moved, while a Control is moved into the vector.
    c.value = std::make_unique<std::atomic<float>>(c.info.defaultValue);
    c.portValue = c.info.defaultValue;
    m_controls.push_back(std::move(c));
  }
  m_outputControls.assign(static_cast<std::size_t>(std::count(m_roles.begin(), m_roles.end(), PortRole::ControlOut)), 0.0f);
  // Input blocks come first, then output blocks, each holding one channel. Stereo in and out takes
  // 4 x 1024 = 4096 floats. The plug-in keeps pointers into this memory, so it must not be resized
  // while an instance exists.
  m_portBuffers.assign(static_cast<std::size_t>(m_info.inputs + m_info.channels) * kChunk, 0.0f);
}

Lv2Effect::~Lv2Effect() { ReleaseInstance(); }

// Every instance kept here was activated, so it is deactivated before it is freed. Calling this
// without an instance does nothing.
void Lv2Effect::ReleaseInstance() {
  if (!m_instance) return;
  lilv_instance_deactivate(m_instance);
  lilv_instance_free(m_instance);
  m_instance = nullptr;
}

HRESULT Lv2Effect::Instantiate(int rate) {
  // The same rate again keeps the running instance, and with it whatever sound the plug-in holds
  // internally.
  if (m_instance && rate == m_rate) return S_OK;
  ReleaseInstance();
  // Fetched before the lock is taken, since the first call locks the same mutex.
  std::vector<Control>& controls = Controls();
  std::lock_guard guard(m_catalog.Lock());
  const LilvPlugin* plugin = m_catalog.PluginOf(m_info);
  if (!plugin || m_roles.empty()) return E_FAIL;
  m_instance = lilv_plugin_instantiate(plugin, rate, HostFeatures());
  if (!m_instance) return E_FAIL;
  m_rate = rate;
  // The addresses hold because the vector does not change after ReadPorts.
  for (Control& c : controls) lilv_instance_connect_port(m_instance, c.port, &c.portValue);
  float* outputControl = m_outputControls.data();
  float* input = m_portBuffers.data();
  // With one input and two channels, the input is at 0 and the outputs at 1024 and 2048.
  float* output = input + static_cast<std::size_t>(m_info.inputs) * kChunk;
  for (std::uint32_t p = 0; p < m_roles.size(); ++p) {
    float* buffer = nullptr;  // unconnected ports stay null
    switch (m_roles[p]) {
      // Hands out the current block and moves on to the next, so audio ports get their channels in
      // order of port index.
      case PortRole::AudioIn: buffer = std::exchange(input, input + kChunk); break;
      case PortRole::AudioOut: buffer = std::exchange(output, output + kChunk); break;
      case PortRole::ControlOut: buffer = outputControl++; break;
      // Already connected above; falling through to the call below would replace that connection
      // with null.
      case PortRole::ControlIn: continue;
      case PortRole::Unconnected:
      case PortRole::Unusable: break;
    }
    lilv_instance_connect_port(m_instance, p, buffer);
  }
  lilv_instance_activate(m_instance);
  return S_OK;
}

HRESULT Lv2Effect::GetStreamCount(DWORD* inputStreams, DWORD* outputStreams) {
  if (!inputStreams || !outputStreams) return E_POINTER;
  *inputStreams = *outputStreams = 1;
  return S_OK;
}

HRESULT Lv2Effect::SetInputType(DWORD stream, const DMO_MEDIA_TYPE* type, DWORD flags) {
  if (stream != 0) return DMO_E_INVALIDSTREAMINDEX;
  if (flags & DMO_SET_TYPEF_CLEAR) {
    // Without an instance, Process fails until an input type is set again.
    if (!(flags & DMO_SET_TYPEF_TEST_ONLY)) ReleaseInstance();
    return S_OK;
  }
  if (!type) return E_POINTER;
  const auto format = dmo::ReadAudioMediaType(*type);
  // The stream has the output channel count even when the plug-in has a single input; Process
  // mixes down for it.
  if (!format || format->kind != dmo::SampleKind::Float32 || format->channels != m_info.channels)
    return DMO_E_TYPE_NOT_ACCEPTED;
  if (flags & DMO_SET_TYPEF_TEST_ONLY) return S_OK;
  return SUCCEEDED(Instantiate(format->sampleRate)) ? S_OK : DMO_E_TYPE_NOT_ACCEPTED;
}

HRESULT Lv2Effect::SetOutputType(DWORD stream, const DMO_MEDIA_TYPE* type, DWORD flags) {
  if (stream != 0) return DMO_E_INVALIDSTREAMINDEX;
  if (flags & DMO_SET_TYPEF_CLEAR) {
    if (!(flags & DMO_SET_TYPEF_TEST_ONLY)) m_hasOutputType = false;
    return S_OK;
  }
  if (!type) return E_POINTER;
  const auto format = dmo::ReadAudioMediaType(*type);
  // The rate is compared only once an instance exists; before that, any rate is accepted.
  if (!format || format->kind != dmo::SampleKind::Float32 || format->channels != m_info.channels ||
      (m_instance && format->sampleRate != m_rate))
    return DMO_E_TYPE_NOT_ACCEPTED;
  if (!(flags & DMO_SET_TYPEF_TEST_ONLY)) m_hasOutputType = true;
  return S_OK;
}

HRESULT Lv2Effect::GetInputCurrentType(DWORD stream, DMO_MEDIA_TYPE* type) {
  if (stream != 0) return DMO_E_INVALIDSTREAMINDEX;
  if (!type) return E_POINTER;
  if (!m_instance) return DMO_E_TYPE_NOT_SET;
  return dmo::InitAudioMediaType(type, {dmo::SampleKind::Float32, m_info.channels, m_rate});
}

HRESULT Lv2Effect::GetOutputCurrentType(DWORD stream, DMO_MEDIA_TYPE* type) {
  // Input and output share one format, so the input's answer serves, including its "not set" when
  // there is no instance.
  if (!m_hasOutputType) return DMO_E_TYPE_NOT_SET;
  return GetInputCurrentType(stream, type);
}

HRESULT Lv2Effect::GetInputSizeInfo(DWORD, DWORD* size, DWORD* maxLookahead, DWORD* alignment) {
  if (!size || !maxLookahead || !alignment) return E_POINTER;
  *size = static_cast<DWORD>(4 * m_info.channels);
  *maxLookahead = 0;
  *alignment = 1;
  return S_OK;
}

HRESULT Lv2Effect::GetOutputSizeInfo(DWORD, DWORD* size, DWORD* alignment) {
  if (!size || !alignment) return E_POINTER;
  *size = static_cast<DWORD>(4 * m_info.channels);
  *alignment = 1;
  return S_OK;
}

HRESULT Lv2Effect::Flush() { return S_OK; }
HRESULT Lv2Effect::Discontinuity(DWORD) { return S_OK; }
HRESULT Lv2Effect::AllocateStreamingResources() { return S_OK; }
HRESULT Lv2Effect::FreeStreamingResources() { return S_OK; }

HRESULT Lv2Effect::ProcessInput(DWORD, IMediaBuffer*, DWORD, REFERENCE_TIME, REFERENCE_TIME) {
  return E_NOTIMPL;  // in-place only: hosts use Process
}

HRESULT Lv2Effect::ProcessOutput(DWORD, DWORD, DMO_OUTPUT_DATA_BUFFER*, DWORD* status) {
  if (status) *status = 0;
  return E_NOTIMPL;
}

HRESULT Lv2Effect::Process(ULONG size, BYTE* data, REFERENCE_TIME, DWORD) {
  if (!m_instance) return E_FAIL;
  if (!data) return E_POINTER;
  // Loaded once per call, so all pieces of a block use the same values. Reads m_controls directly,
  // as an existing instance means the ports have been read; relaxed order is enough because no
  // other data depends on the value.
  for (Control& c : m_controls) c.portValue = c.value->load(std::memory_order_relaxed);
  const auto channels = static_cast<std::uint32_t>(m_info.channels);
  const auto inputs = static_cast<std::uint32_t>(m_info.inputs);
  auto* samples = reinterpret_cast<float*>(data);
  // Whole frames only: 20 bytes of stereo make 20 / 8 = 2 frames, and the last 4 bytes stay
  // untouched.
  const std::uint32_t frames = size / (4 * channels);
  float* in = m_portBuffers.data();
  float* out = in + inputs * kChunk;
  for (std::uint32_t done = 0; done < frames;) {
    // 2500 frames run as 1024, 1024 and 452.
    const std::uint32_t n = std::min(kChunk, frames - done);
    if (inputs == channels) {
      for (std::uint32_t ch = 0; ch < channels; ++ch)
        for (std::uint32_t i = 0; i < n; ++i) in[ch * kChunk + i] = samples[(done + i) * channels + ch];
    } else {  // one input for a stereo stream: the mean of its channels
      for (std::uint32_t i = 0; i < n; ++i)
        in[i] = 0.5f * (samples[(done + i) * 2] + samples[(done + i) * 2 + 1]);
    }
    lilv_instance_run(m_instance, n);
    // Writing over the stream is possible because the input of this piece was copied out before
    // the run.
    for (std::uint32_t ch = 0; ch < channels; ++ch)
      for (std::uint32_t i = 0; i < n; ++i) samples[(done + i) * channels + ch] = out[ch * kChunk + i];
    done += n;
  }
  return S_OK;
}

// The copy gets the parameter values, the output type flag and, if this effect has one, its own
// new instance at the same rate. Sound held inside the plug-in is not carried over. On failure the
// caller's pointer stays null.
HRESULT Lv2Effect::Clone(IMediaObjectInPlace** clone) {
  if (!clone) return E_POINTER;
  *clone = nullptr;
  return com::CallAtBorder([&]() -> HRESULT {
    auto copy = com::MakeObject<Lv2Effect>(m_info);
    const std::vector<Control>& mine = Controls();
    std::vector<Control>& theirs = copy->Controls();
    for (std::size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
      theirs[i].value->store(mine[i].value->load());
    if (m_instance) {
      if (HRESULT hr = copy->Instantiate(m_rate); FAILED(hr)) return hr;
    }
    copy->m_hasOutputType = m_hasOutputType;
    *clone = copy.Detach();
    return S_OK;
  });
}

HRESULT Lv2Effect::GetLatency(REFERENCE_TIME* latency) {
  if (!latency) return E_POINTER;
  *latency = 0;
  return S_OK;
}

HRESULT Lv2Effect::GetParamCount(DWORD* count) {
  if (!count) return E_POINTER;
  *count = static_cast<DWORD>(Controls().size());
  return S_OK;
}

HRESULT Lv2Effect::GetParamInfo(DWORD index, EffectParamInfo* info) {
  if (!info) return E_POINTER;
  const std::vector<Control>& controls = Controls();
  if (index >= controls.size()) return E_INVALIDARG;
  *info = controls[index].info;
  return S_OK;
}

HRESULT Lv2Effect::GetParam(DWORD index, float* value) {
  if (!value) return E_POINTER;
  const std::vector<Control>& controls = Controls();
  // This is the last value set, which the plug-in may not have seen yet.
  if (index >= controls.size()) return E_INVALIDARG;
  *value = controls[index].value->load();
  return S_OK;
}

// Clamps to the port's range: with 0 to 1, a value of 1.5 is stored as 1. NaN is refused first
// because its comparisons are all false, so clamp would let it through. Load also sets its values
// here and clears the dirty flag afterwards.
HRESULT Lv2Effect::SetParam(DWORD index, float value) {
  const std::vector<Control>& controls = Controls();
  if (index >= controls.size() || std::isnan(value)) return E_INVALIDARG;
  const Control& c = controls[index];
  c.value->store(std::clamp(value, c.info.minimum, c.info.maximum));
  m_dirty.store(true);
  return S_OK;
}

} // namespace lv2bridge
