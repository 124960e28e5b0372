#include "mixengine/lv2/Lv2Effect.h"

#include "platform/com/Border.h"

#include <lv2/core/lv2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace lv2bridge {

Lv2Effect::Lv2Effect(const Lv2PluginInfo& info) : m_info(info) {
  Lv2Catalog& catalog = Lv2Catalog::Instance();
  std::lock_guard guard(catalog.Lock());
  const LilvPlugin* plugin = catalog.PluginOf(m_info);
  if (!plugin) return;
  LilvWorld* world = catalog.World();
  LilvNode* audio = lilv_new_uri(world, LV2_CORE__AudioPort);
  LilvNode* input = lilv_new_uri(world, LV2_CORE__InputPort);
  const std::uint32_t ports = lilv_plugin_get_num_ports(plugin);
  std::vector<float> minimum(ports), maximum(ports), defaults(ports);
  lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), defaults.data());
  std::uint32_t outputControls = 0;
  for (std::uint32_t p = 0; p < ports; ++p) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
    const bool isInput = lilv_port_is_a(plugin, port, input);
    if (lilv_port_is_a(plugin, port, audio)) {
      (isInput ? m_audioIn : m_audioOut).push_back(p);
      continue;
    }
    if (!isInput) {
      ++outputControls;
      continue;
    }
    Control c;
    c.port = p;
    if (const LilvNode* symbol = lilv_port_get_symbol(plugin, port)) c.symbol = lilv_node_as_string(symbol);
    LilvNode* name = lilv_port_get_name(plugin, port);
    std::snprintf(c.info.name, sizeof c.info.name, "%s", name ? lilv_node_as_string(name) : "");
    lilv_node_free(name);
    c.info.minimum = std::isnan(minimum[p]) ? 0.0f : minimum[p];
    c.info.maximum = std::isnan(maximum[p]) ? 1.0f : maximum[p];
    c.info.defaultValue = std::isnan(defaults[p]) ? c.info.minimum : defaults[p];
    c.value = std::make_unique<std::atomic<float>>(c.info.defaultValue);
    c.portValue = c.info.defaultValue;
    m_controls.push_back(std::move(c));
  }
  m_outputControls.assign(outputControls, 0.0f);
  m_portBuffers.assign((m_audioIn.size() + m_audioOut.size()) * kChunk, 0.0f);
  lilv_node_free(audio);
  lilv_node_free(input);
}

Lv2Effect::~Lv2Effect() { ReleaseInstance(); }

void Lv2Effect::ReleaseInstance() {
  if (!m_instance) return;
  lilv_instance_deactivate(m_instance);
  lilv_instance_free(m_instance);
  m_instance = nullptr;
}

HRESULT Lv2Effect::Instantiate(int rate) {
  if (m_instance && rate == m_rate) return S_OK;
  ReleaseInstance();
  Lv2Catalog& catalog = Lv2Catalog::Instance();
  std::lock_guard guard(catalog.Lock());
  const LilvPlugin* plugin = catalog.PluginOf(m_info);
  if (!plugin) return E_FAIL;
  m_instance = lilv_plugin_instantiate(plugin, rate, nullptr);
  if (!m_instance) return E_FAIL;
  m_rate = rate;
  for (Control& c : m_controls) lilv_instance_connect_port(m_instance, c.port, &c.portValue);
  std::uint32_t out = 0;
  const std::uint32_t ports = lilv_plugin_get_num_ports(plugin);
  for (std::uint32_t p = 0; p < ports; ++p) {
    const bool audio = std::find(m_audioIn.begin(), m_audioIn.end(), p) != m_audioIn.end() ||
                       std::find(m_audioOut.begin(), m_audioOut.end(), p) != m_audioOut.end();
    const bool control = std::any_of(m_controls.begin(), m_controls.end(),
                                     [&](const Control& c) { return c.port == p; });
    if (!audio && !control && out < m_outputControls.size())
      lilv_instance_connect_port(m_instance, p, &m_outputControls[out++]);
  }
  float* buffer = m_portBuffers.data();
  for (std::uint32_t p : m_audioIn) {
    lilv_instance_connect_port(m_instance, p, buffer);
    buffer += kChunk;
  }
  for (std::uint32_t p : m_audioOut) {
    lilv_instance_connect_port(m_instance, p, buffer);
    buffer += kChunk;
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
    if (!(flags & DMO_SET_TYPEF_TEST_ONLY)) ReleaseInstance();
    return S_OK;
  }
  if (!type) return E_POINTER;
  const auto format = dmo::ReadAudioMediaType(*type);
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
  for (Control& c : m_controls) c.portValue = c.value->load(std::memory_order_relaxed);
  const auto channels = static_cast<std::uint32_t>(m_info.channels);
  auto* samples = reinterpret_cast<float*>(data);
  const std::uint32_t frames = size / (4 * channels);
  float* in = m_portBuffers.data();
  float* out = in + channels * kChunk;
  for (std::uint32_t done = 0; done < frames;) {
    const std::uint32_t n = std::min(kChunk, frames - done);
    for (std::uint32_t ch = 0; ch < channels; ++ch)
      for (std::uint32_t i = 0; i < n; ++i) in[ch * kChunk + i] = samples[(done + i) * channels + ch];
    lilv_instance_run(m_instance, n);
    for (std::uint32_t ch = 0; ch < channels; ++ch)
      for (std::uint32_t i = 0; i < n; ++i) samples[(done + i) * channels + ch] = out[ch * kChunk + i];
    done += n;
  }
  return S_OK;
}

HRESULT Lv2Effect::Clone(IMediaObjectInPlace** clone) {
  if (!clone) return E_POINTER;
  *clone = nullptr;
  return com::CallAtBorder([&]() -> HRESULT {
    auto copy = com::MakeObject<Lv2Effect>(m_info);
    for (std::size_t i = 0; i < m_controls.size() && i < copy->m_controls.size(); ++i)
      copy->m_controls[i].value->store(m_controls[i].value->load());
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
  *count = static_cast<DWORD>(m_controls.size());
  return S_OK;
}

HRESULT Lv2Effect::GetParamInfo(DWORD index, EffectParamInfo* info) {
  if (!info) return E_POINTER;
  if (index >= m_controls.size()) return E_INVALIDARG;
  *info = m_controls[index].info;
  return S_OK;
}

HRESULT Lv2Effect::GetParam(DWORD index, float* value) {
  if (!value) return E_POINTER;
  if (index >= m_controls.size()) return E_INVALIDARG;
  *value = m_controls[index].value->load();
  return S_OK;
}

HRESULT Lv2Effect::SetParam(DWORD index, float value) {
  if (index >= m_controls.size() || std::isnan(value)) return E_INVALIDARG;
  const Control& c = m_controls[index];
  c.value->store(std::clamp(value, c.info.minimum, c.info.maximum));
  m_dirty.store(true);
  return S_OK;
}

} // namespace lv2bridge
