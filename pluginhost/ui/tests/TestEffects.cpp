/*
 * Supplies two COM audio effects with fixed, predictable behaviour and registers them so that
 * tests can create them by class id. The constructor of TestEffectClasses stores the page id,
 * registers a factory for each effect and then zeroes the counters; the destructor revokes the
 * registrations. Both effects take their type check from a shared base and note their calls in the
 * one record behind Calls(). Audio passes through one effect in a single in-place call, and
 * through the other by way of a byte queue between input and output.
 */
#include "pluginhost/ui/tests/TestEffects.h"

#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/PropertyPage.h"
#include "platform/dmo/MediaObject.h"

#include <algorithm>
#include <cstring>

namespace effecttest {
namespace {

// Global because the class factories build the effects without arguments. GetPages reads it when
// called, so the page of the latest TestEffectClasses applies to existing halving effects too.
CLSID g_page{};

// The parts both effects share: 16-bit types only, stream 0 only.
template <class... More>
class Effect : public com::ComObject<IMediaObject, More...> {
 public:
  HRESULT GetStreamCount(DWORD* in, DWORD* out) override {
    *in = *out = 1;
    return S_OK;
  }
  HRESULT SetInputType(DWORD stream, const DMO_MEDIA_TYPE* type, DWORD flags) override {
    return SetType(stream, type, flags);
  }
  HRESULT SetOutputType(DWORD stream, const DMO_MEDIA_TYPE* type, DWORD flags) override {
    return SetType(stream, type, flags);
  }
  HRESULT GetInputCurrentType(DWORD, DMO_MEDIA_TYPE*) override { return E_NOTIMPL; }
  HRESULT GetOutputCurrentType(DWORD, DMO_MEDIA_TYPE*) override { return E_NOTIMPL; }
  HRESULT Flush() override { return S_OK; }
  HRESULT Discontinuity(DWORD) override {
    ++Calls().discontinuities;
    return S_OK;
  }
  HRESULT AllocateStreamingResources() override { return S_OK; }
  HRESULT FreeStreamingResources() override { return S_OK; }

 private:
  // Nothing is stored, so a test-only request and a real one get the same answer, and the input
  // and output types can be set in either order.
  static HRESULT SetType(DWORD stream, const DMO_MEDIA_TYPE* type, DWORD flags) {
    if (stream != 0) return DMO_E_INVALIDSTREAMINDEX;
    // Tested before the type, since a clear request may come with a null type.
    if (flags & DMO_SET_TYPEF_CLEAR) return S_OK;
    if (!type || type->cbFormat < sizeof(WAVEFORMATEX)) return DMO_E_TYPE_NOT_ACCEPTED;
    WAVEFORMATEX format;
    // The format block is a plain byte pointer with no promised alignment, so the header is copied
    // out. A longer block passes as well, but its extra bytes are not read.
    std::memcpy(&format, type->pbFormat, sizeof format);
    return format.wFormatTag == WAVE_FORMAT_PCM && format.wBitsPerSample == 16
               ? S_OK
               : DMO_E_TYPE_NOT_ACCEPTED;
  }
};

class HalvingEffect final : public Effect<IMediaObjectInPlace, ISpecifyPropertyPages> {
 public:
  HRESULT GetInputSizeInfo(DWORD, DWORD* size, DWORD* lookahead, DWORD* alignment) override {
    *size = 0, *lookahead = 0, *alignment = 1;
    return S_OK;
  }
  HRESULT GetOutputSizeInfo(DWORD, DWORD* size, DWORD* alignment) override {
    *size = 0, *alignment = 1;
    return S_OK;
  }
  HRESULT ProcessInput(DWORD, IMediaBuffer*, DWORD, REFERENCE_TIME, REFERENCE_TIME) override {
    return E_NOTIMPL;
  }
  HRESULT ProcessOutput(DWORD, DWORD, DMO_OUTPUT_DATA_BUFFER*, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT Process(ULONG size, BYTE* data, REFERENCE_TIME, DWORD flags) override {
    ++Calls().inPlace;
    Calls().lastInPlaceFlags = flags;
    auto* samples = reinterpret_cast<std::int16_t*>(data);
    // The size counts bytes, so 5 bytes hold two samples and the last byte stays as it is.
    // Division rounds towards zero: -3 becomes -1, where a shift would give -2.
    for (ULONG i = 0; i < size / 2; ++i) samples[i] = static_cast<std::int16_t>(samples[i] / 2);
    return S_OK;
  }
  HRESULT Clone(IMediaObjectInPlace**) override { return E_NOTIMPL; }
  HRESULT GetLatency(REFERENCE_TIME* latency) override {
    *latency = 0;
    return S_OK;
  }
  HRESULT GetPages(CAUUID* pages) override { return ListOnePage(pages, g_page); }
};

class StreamingEffect final : public Effect<> {
 public:
  HRESULT GetInputSizeInfo(DWORD, DWORD* size, DWORD* lookahead, DWORD* alignment) override {
    *size = 4096, *lookahead = 0, *alignment = 1;
    return S_OK;
  }
  // Half the input size, so one 4096-byte input needs two outputs of this size and the incomplete
  // flag comes into use.
  HRESULT GetOutputSizeInfo(DWORD, DWORD* size, DWORD* alignment) override {
    *size = 2048, *alignment = 1;
    return S_OK;
  }
  HRESULT ProcessInput(DWORD, IMediaBuffer* buffer, DWORD, REFERENCE_TIME, REFERENCE_TIME) override {
    ++Calls().processInput;
    BYTE* data = nullptr;
    DWORD length = 0;
    buffer->GetBufferAndLength(&data, &length);
    m_held.insert(m_held.end(), data, data + length);
    return S_OK;
  }
  HRESULT ProcessOutput(DWORD, DWORD, DMO_OUTPUT_DATA_BUFFER* buffers, DWORD* status) override {
    ++Calls().processOutput;
    *status = 0;
    BYTE* data = nullptr;
    DWORD length = 0, max = 0;
    buffers[0].pBuffer->GetBufferAndLength(&data, &length);
    buffers[0].pBuffer->GetMaxLength(&max);
    // With 4096 bytes held and an empty 2048-byte buffer, the first call moves 2048 and reports
    // incomplete; the second moves the rest and clears the flag. Bytes already in the buffer are
    // kept and reduce the room.
    const DWORD n = std::min<DWORD>(static_cast<DWORD>(m_held.size()), max - length);
    std::memcpy(data + length, m_held.data(), n);
    m_held.erase(m_held.begin(), m_held.begin() + n);
    buffers[0].pBuffer->SetLength(length + n);
    buffers[0].dwStatus = m_held.empty() ? 0 : DMO_OUTPUT_DATA_BUFFERF_INCOMPLETE;
    return S_OK;
  }

 private:
  std::vector<BYTE> m_held;
};

} // namespace

EffectCalls& Calls() {
  static EffectCalls calls;
  return calls;
}

TestEffectClasses::TestEffectClasses(const CLSID& page) {
  g_page = page;
  DWORD cookie = 0;
  CoRegisterClassObject(kHalvingEffect, com::MakeClassFactory<HalvingEffect>().Get(),
                        CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  // Saved at once because the next registration writes to the same variable.
  m_cookies.push_back(cookie);
  CoRegisterClassObject(kStreamingEffect, com::MakeClassFactory<StreamingEffect>().Get(),
                        CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  m_cookies.push_back(cookie);
  Calls() = {};
}

TestEffectClasses::~TestEffectClasses() {
  for (DWORD cookie : m_cookies) CoRevokeClassObject(cookie);
}

} // namespace effecttest
