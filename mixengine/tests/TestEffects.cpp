/*
 * Serves four small effects to the code under test through COM, all built from one template whose
 * Kind picks the accepted format and the calling style. A host finds an effect by its CLSID,
 * negotiates types through SetType, then calls Process in place or, for BigBuffer, ProcessInput
 * and ProcessOutput in turn. Instances report to a log kept per CLSID, which is also where the
 * test sets the rate to refuse.
 */
#include "mixengine/tests/TestEffects.h"

#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace mixtest {

// The first lookup of a CLSID creates an empty log with refusedRate 0. References stay valid when
// other logs are added, because std::map does not move its nodes.
EffectLog& LogOf(REFCLSID clsid) {
  static std::map<GUID, EffectLog> logs;
  return logs[clsid];
}

namespace {

enum class Kind { Int16Only, BigBuffer, RefusesRate, FloatRecorder };

// One configurable effect: in-place for all kinds but BigBuffer, which streams with
// 4096-byte input and output needs and passes its input through unchanged.
template <Kind K>
class TestEffect final : public com::ComObject<IMediaObject, IMediaObjectInPlace> {
 public:
  static constexpr bool kInPlace = K != Kind::BigBuffer;

  // The class derives from IMediaObjectInPlace for every kind, so the base would hand that
  // interface out for BigBuffer too. Refusing it here leaves a host only the streaming calls.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!kInPlace && iid == IID_IMediaObjectInPlace) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    return ComObject::QueryInterface(iid, object);
  }
  HRESULT GetStreamCount(DWORD* in, DWORD* out) override {
    *in = *out = 1;
    return S_OK;
  }
  HRESULT SetInputType(DWORD stream, const DMO_MEDIA_TYPE* type, DWORD flags) override {
    return SetType(stream, type, flags, m_hasIn);
  }
  HRESULT SetOutputType(DWORD stream, const DMO_MEDIA_TYPE* type, DWORD flags) override {
    return SetType(stream, type, flags, m_hasOut);
  }
  HRESULT GetInputCurrentType(DWORD, DMO_MEDIA_TYPE*) override { return E_NOTIMPL; }
  HRESULT GetOutputCurrentType(DWORD, DMO_MEDIA_TYPE*) override { return E_NOTIMPL; }
  HRESULT GetInputSizeInfo(DWORD, DWORD* size, DWORD* lookahead, DWORD* alignment) override {
    *size = K == Kind::BigBuffer ? 4096 : 0;
    *lookahead = 0;
    *alignment = 1;
    return S_OK;
  }
  HRESULT GetOutputSizeInfo(DWORD, DWORD* size, DWORD* alignment) override {
    *size = K == Kind::BigBuffer ? 4096 : 0;
    *alignment = 1;
    return S_OK;
  }
  HRESULT Flush() override { return S_OK; }
  HRESULT Discontinuity(DWORD) override { return S_OK; }
  HRESULT AllocateStreamingResources() override { return S_OK; }
  HRESULT FreeStreamingResources() override {
    m_held = 0;
    return S_OK;
  }
  HRESULT ProcessInput(DWORD, IMediaBuffer* buffer, DWORD, REFERENCE_TIME, REFERENCE_TIME) override {
    // One input is held at a time: a second is refused until ProcessOutput or
    // FreeStreamingResources sets m_held back to 0. An empty input leaves it 0, so the next one is
    // still accepted.
    if (m_held) return DMO_E_NOTACCEPTING;
    BYTE* data = nullptr;
    DWORD length = 0;
    buffer->GetBufferAndLength(&data, &length);
    // The copy is limited to the 65536 bytes of m_store, so of a 70000-byte buffer the first 65536
    // are kept.
    length = std::min<DWORD>(length, sizeof m_store);
    std::memcpy(m_store, data, length);
    m_held = length;
    return S_OK;
  }
  HRESULT ProcessOutput(DWORD, DWORD count, DMO_OUTPUT_DATA_BUFFER* buffers, DWORD* status) override {
    *status = 0;
    if (count < 1 || !m_held) return S_FALSE;
    BYTE* data = nullptr;
    DWORD length = 0;
    DWORD max = 0;
    buffers[0].pBuffer->GetBufferAndLength(&data, &length);
    buffers[0].pBuffer->GetMaxLength(&max);
    // Output goes behind what the buffer already holds. With 4096 bytes held, a length of 1024 and
    // a maximum of 8192, all 4096 are copied to offset 1024 and the length becomes 5120.
    const DWORD n = std::min(m_held, max - length);
    std::memcpy(data + length, m_store, n);
    buffers[0].pBuffer->SetLength(length + n);
    buffers[0].dwStatus = 0;
    m_held = 0;
    return S_OK;
  }
  HRESULT Process(ULONG size, BYTE*, REFERENCE_TIME, DWORD) override {
    EffectLog& log = LogOf(Clsid());
    // Recording must not allocate during processing, so sizes are stored only up to the capacity
    // the test reserved. With nothing reserved nothing is recorded; Clear keeps the capacity.
    if (log.processSizes.size() < log.processSizes.capacity()) log.processSizes.push_back(size);
    return S_OK;
  }
  // The clone starts without types or held data but writes to the same log, and Detach passes its
  // reference to the caller.
  HRESULT Clone(IMediaObjectInPlace** clone) override {
    *clone = com::MakeObject<TestEffect>().Detach();
    return S_OK;
  }
  HRESULT GetLatency(REFERENCE_TIME* latency) override {
    *latency = 0;
    return S_OK;
  }

  // Registration and log lookup both take the CLSID from here, so an effect writes to the log of
  // the class it was created as.
  static CLSID Clsid() {
    switch (K) {
      case Kind::Int16Only: return kClsidInt16Effect;
      case Kind::BigBuffer: return kClsidBigBufferEffect;
      case Kind::RefusesRate: return kClsidRateEffect;
      case Kind::FloatRecorder: return kClsidFloatRecorder;
    }
    return GUID_NULL;
  }

 private:
  // Clearing is handled before the null check because a clear request may come without a type. A
  // test-only request runs the same checks but leaves the flag as it was.
  HRESULT SetType(DWORD stream, const DMO_MEDIA_TYPE* type, DWORD flags, bool& has) {
    if (stream != 0) return DMO_E_INVALIDSTREAMINDEX;
    if (flags & DMO_SET_TYPEF_CLEAR) {
      has = false;
      return S_OK;
    }
    if (!type) return E_POINTER;
    const auto format = dmo::ReadAudioMediaType(*type);
    if (!format) return DMO_E_TYPE_NOT_ACCEPTED;
    if (K == Kind::Int16Only && format->kind != dmo::SampleKind::Int16) return DMO_E_TYPE_NOT_ACCEPTED;
    if (K != Kind::Int16Only && format->kind != dmo::SampleKind::Float32) return DMO_E_TYPE_NOT_ACCEPTED;
    // Read on each call, so a test can change the rate between negotiations: with refusedRate
    // 44100, float at 44100 is refused and at 48000 accepted.
    if (K == Kind::RefusesRate && format->sampleRate == LogOf(Clsid()).refusedRate)
      return DMO_E_TYPE_NOT_ACCEPTED;
    if (!(flags & DMO_SET_TYPEF_TEST_ONLY)) has = true;
    return S_OK;
  }

  bool m_hasIn = false;
  bool m_hasOut = false;
  BYTE m_store[65536] = {};
  DWORD m_held = 0;
};

template <Kind K>
void Register(std::vector<DWORD>& cookies) {
  com::ComPtr<IClassFactory> factory = com::MakeClassFactory<TestEffect<K>>();
  DWORD cookie = 0;
  CoRegisterClassObject(TestEffect<K>::Clsid(), factory.Get(), CLSCTX_INPROC_SERVER,
                        REGCLS_MULTIPLEUSE, &cookie);
  cookies.push_back(cookie);
}

} // namespace

TestEffectClasses::TestEffectClasses() {
  // The logs exist before any effect runs, so processing never inserts into the map.
  for (CLSID c : {kClsidInt16Effect, kClsidBigBufferEffect, kClsidRateEffect, kClsidFloatRecorder})
    LogOf(c);
  Register<Kind::Int16Only>(m_cookies);
  Register<Kind::BigBuffer>(m_cookies);
  Register<Kind::RefusesRate>(m_cookies);
  Register<Kind::FloatRecorder>(m_cookies);
}

// Only the registrations end here. The logs are static and carry sizes and refusedRate into the
// next test, and Clear resets only the sizes.
TestEffectClasses::~TestEffectClasses() {
  for (DWORD cookie : m_cookies) CoRevokeClassObject(cookie);
}

} // namespace mixtest
