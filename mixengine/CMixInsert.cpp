/*
 * Hosts one effect object and feeds it the mixer's blocks, whatever amount of data the effect
 * wants at a time. Create and CloneInto both lead to Adopt, which asks for the in-place interface,
 * and that answer picks the path in the later steps. NegotiateTypes settles sample kind and
 * channels and SetupBuffers derives the block factor from them, so types must be agreed before
 * buffers are sized. ProcessBlock relies on both results and carries audio from call to call in
 * the input buffer, the output store and m_position.
 */
#include "mixengine/CMixInsert.h"

#include "mixengine/CMixBus.h"
#include "platform/com/Border.h"
#include "platform/com/ComRuntime.h"
#include "platform/dmo/EffectCreation.h"

#include <algorithm>
#include <cstring>

namespace mixengine {
namespace {

constexpr IID kIidCMixInsert = com::GuidLiteral("{4E0B8D27-93A1-4C6F-A5E2-7B19C03D8F64}");

// Create also comes here with a success code when no object was returned; that case falls through
// to kInsertCreateFailed.
HRESULT DetailOf(HRESULT hr) {
  if (hr == REGDB_E_CLASSNOTREG || hr == CO_E_DLLNOTFOUND || hr == CLASS_E_CLASSNOTAVAILABLE)
    return kInsertNotRegistered;
  if (hr == CLASS_E_NOAGGREGATION) return kInsertNoAggregation;
  if (hr == E_NOINTERFACE) return kInsertNoInterface;
  if (hr == E_OUTOFMEMORY) return kInsertOutOfMemory;
  return kInsertCreateFailed;
}

// Sets an audio type on the input or the output stream of `effect`.
HRESULT SetAudioType(IMediaObject& effect, bool output, dmo::SampleKind kind, int channels,
                     int rate) {
  DMO_MEDIA_TYPE type{};
  HRESULT hr = dmo::InitAudioMediaType(&type, {kind, channels, rate});
  if (FAILED(hr)) return hr;
  hr = output ? effect.SetOutputType(0, &type, 0) : effect.SetInputType(0, &type, 0);
  // Frees the format block inside the type, whether or not the effect took it; the structure
  // itself is on the stack.
  MoFreeMediaType(&type);
  return hr;
}

} // namespace

// Only this class's QueryInterface answers the private identifier, so a match makes the cast
// valid. The caller must hold its own reference for as long as it uses the pointer.
CMixInsert* CMixInsert::From(IUnknown* insert) {
  if (!insert) return nullptr;
  void* self = nullptr;
  if (insert->QueryInterface(kIidCMixInsert, &self) != S_OK) return nullptr;
  return static_cast<CMixInsert*>(self);
}

HRESULT CMixInsert::QueryInterface(REFIID iid, void** object) {
  // Hands out the object without AddRef, against the usual COM rule, so a pointer obtained this
  // way must not be released.
  if (object && iid == kIidCMixInsert) {
    *object = this;
    return S_OK;
  }
  return ComObject::QueryInterface(iid, object);
}

HRESULT CMixInsert::GetInfo(MixInsertFormat* format) {
  if (!format) return E_POINTER;
  *format = m_format;
  // allowFailed belongs to a request, not to the agreed format, so readers get 0.
  format->allowFailed = 0;
  return S_OK;
}

HRESULT CMixInsert::QueryEffectInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!m_effect) return E_FAIL;
  return m_effect->QueryInterface(iid, object);
}

HRESULT CMixInsert::SetEnabled(BOOL on) {
  if (!m_bus) return E_FAIL;
  return m_bus->SetInsertState(this, on ? kInsertOn : kInsertOff);
}

HRESULT CMixInsert::GetState(DWORD* state, DWORD* flags) {
  if (!state) return E_POINTER;
  if (!m_bus) return E_FAIL;
  return m_bus->GetInsertState(this, state, flags);
}

HRESULT CMixInsert::Create(CMixBus* bus, REFCLSID clsid, const MixInsertFormat& format,
                           MixInsertResult& result) {
  MixInsertFormat f = format;
  com::ComPtr<IMediaObject> effect;
  bool usedFactory = false;
  const HRESULT hr =
      dmo::CreateEffect(clsid, (f.flags & kInsertViaFactory) != 0, effect, &usedFactory);
  // The stored flag tells how the effect was really created; CloneInto later reads it to create a
  // copy the same way.
  if (!usedFactory) f.flags &= ~kInsertViaFactory;
  if (FAILED(hr) || !effect) {
    result.status = DetailOf(hr);
    return E_FAIL;
  }
  return Adopt(bus, clsid, effect.Get(), f, result);
}

HRESULT CMixInsert::Adopt(CMixBus* bus, REFCLSID clsid, IMediaObject* effect,
                          const MixInsertFormat& format, MixInsertResult& result) {
  m_clsid = clsid;
  m_effect = com::ComPtr<IMediaObject>(effect);
  // m_inPlace stays null when the effect lacks the interface. Only then are a media buffer for
  // output and the block factor needed.
  m_effect.As(m_inPlace);
  if (!m_inPlace) {
    try {
      m_output = com::MakeObject<dmo::CMediaBuffer>();
    } catch (const std::bad_alloc&) {
      result.status = kInsertOutOfMemory;
      return E_OUTOFMEMORY;
    }
  }
  return SetFormat(bus, format, result);
}

HRESULT CMixInsert::CloneInto(CMixInsert& target, CMixBus* bus, const MixInsertFormat& format,
                              MixInsertResult& result) {
  if (m_inPlace) {
    com::ComPtr<IMediaObjectInPlace> clone;
    com::ComPtr<IMediaObject> effect;
    if (SUCCEEDED(m_inPlace->Clone(clone.Put())) && clone && SUCCEEDED(clone.As(effect))) {
      // Drops any output type the clone brings along, so that a new input type can be agreed
      // first.
      effect->SetOutputType(0, nullptr, DMO_SET_TYPEF_CLEAR);
      MixInsertFormat f = format;
      f.flags = (f.flags & ~kInsertViaFactory) | (m_format.flags & kInsertViaFactory);
      return target.Adopt(bus, m_clsid, effect.Get(), f, result);
    }
  }
  MixInsertFormat f = format;
  // The creation path comes from this insert, not from the caller's flags, since Create uses the
  // flag to choose how to make the effect.
  f.flags = (f.flags & ~kInsertViaFactory) | (m_format.flags & kInsertViaFactory);
  return target.Create(bus, m_clsid, f, result);
}

HRESULT CMixInsert::SetFormat(CMixBus* bus, const MixInsertFormat& format,
                              MixInsertResult& result) {
  const HRESULT hr = NegotiateTypes(format, result);
  if (FAILED(hr)) return hr;
  // S_FALSE means a refused format that the caller tolerates: the insert is kept with its bus and
  // record but gets no buffers, so without an in-place interface ProcessBlock gives silence.
  if (hr == S_OK && !m_inPlace) {
    if (HRESULT b = SetupBuffers(format); FAILED(b)) {
      result.status = kInsertOutOfMemory;
      return b;
    }
  }
  m_bus = bus;
  m_format = format;
  m_format.flags = result.formatFlags;
  return hr;
}

// Tries float first and falls back to 16-bit, unless 16-bit is demanded, when a refusal is final.
// The output must take the same sample kind as the input, and an in-place effect also the same
// channel count, because both share one block.
HRESULT CMixInsert::NegotiateTypes(const MixInsertFormat& format, MixInsertResult& result) {
  const bool need16 = (format.flags & kInsert16Bit) != 0;
  const int inChannels = (format.flags & kInsertStereoIn) ? 2 : 1;
  const int rate = static_cast<int>(format.sampleRate);
  auto refuse = [&]() -> HRESULT {
    if (format.allowFailed) {
      result.status = kInsertCreatedFailed;
      result.formatFlags = format.flags;
      return S_FALSE;
    }
    result.status = kInsertNoSampleFormat;
    return E_FAIL;
  };
  dmo::SampleKind kind = need16 ? dmo::SampleKind::Int16 : dmo::SampleKind::Float32;
  if (FAILED(SetAudioType(*m_effect, false, kind, inChannels, rate))) {
    if (need16) return refuse();
    kind = dmo::SampleKind::Int16;
    if (FAILED(SetAudioType(*m_effect, false, kind, inChannels, rate))) return refuse();
  }
  const int outChannels = m_inPlace ? inChannels : (format.flags & kInsertStereoOut) ? 2 : 1;
  if (FAILED(SetAudioType(*m_effect, true, kind, outChannels, rate))) return refuse();

  const bool is16 = kind == dmo::SampleKind::Int16;
  m_bytesPerSample = is16 ? 2 : 4;
  m_inChannels = inChannels;
  m_outChannels = outChannels;
  result.formatFlags = (is16 ? kInsert16Bit : 0u) | (inChannels == 2 ? kInsertStereoIn : 0u) |
                       (outChannels == 2 ? kInsertStereoOut : 0u) |
                       (format.flags & kInsertViaFactory);
  const int side = static_cast<int>(format.channels);
  // Status 0 means float with the format's channel count on both sides. For example, channels 2
  // with stereo in and mono out gives 1.
  result.status = is16 || inChannels != side || outChannels != side ? 1 : 0;
  return S_OK;
}

HRESULT CMixInsert::SetupBuffers(const MixInsertFormat& format) {
  DWORD inNeed = 0;
  DWORD lookahead = 0;
  DWORD alignment = 0;
  DWORD outNeed = 0;
  m_effect->GetInputSizeInfo(0, &inNeed, &lookahead, &alignment);
  m_effect->GetOutputSizeInfo(0, &outNeed, &alignment);
  const DWORD inBlock = static_cast<DWORD>(m_bytesPerSample * m_inChannels) * format.blockSize;
  const DWORD outBlock = static_cast<DWORD>(m_bytesPerSample * m_outChannels) * format.blockSize;
  m_factor = 1;
  m_position = 0;
  m_pending = false;
  // Without a block size there is nothing to allocate, and the divisions below would divide by
  // zero.
  if (inBlock == 0 || outBlock == 0) return S_OK;
  if (inBlock < inNeed || outBlock < outNeed) {
    // Rounds up to whole blocks. With 2048-byte blocks, an input need of 5000 gives (5000 + 2047)
    // / 2048 = 3; if the output needs only one block, the factor is still 3.
    const DWORD byIn = (inNeed + inBlock - 1) / inBlock;
    const DWORD byOut = (outNeed + outBlock - 1) / outBlock;
    m_factor = static_cast<int>(std::max(byIn, byOut));
  }
  const HRESULT made = com::CallAtBorder([&]() -> HRESULT {
    m_outputStore.assign(m_factor > 1 ? outBlock * static_cast<DWORD>(m_factor) : 0, 0);
    // Every effect gets one persistent input buffer, also one that declares a look-ahead:
    // the effects here copy their input during ProcessInput, and a per-call buffer would
    // allocate on the audio thread.
    auto input = com::MakeObject<dmo::CMediaBuffer>();
    // m_input is replaced only once the allocation has succeeded.
    if (FAILED(input->Allocate(inBlock * static_cast<DWORD>(m_factor)))) return E_OUTOFMEMORY;
    m_input = std::move(input);
    return S_OK;
  });
  if (FAILED(made)) return made;
  if (m_factor > 1) m_output->Attach(m_outputStore.data(), static_cast<DWORD>(m_outputStore.size()));
  return S_OK;
}

void CMixInsert::FreeBuffers() {
  // A null m_input is what makes ProcessBlock output silence.
  m_input = nullptr;
  m_outputStore.clear();
  m_outputStore.shrink_to_fit();
  m_factor = 1;
  m_position = 0;
}

HRESULT CMixInsert::ResetBuffers(const MixInsertFormat& format) {
  m_format.blockSize = format.blockSize;
  if (m_inPlace) return S_OK;
  // Freeing first means that a block size of 0 or a failed setup leaves no buffer of the old size
  // in use.
  FreeBuffers();
  return SetupBuffers(format);
}

HRESULT CMixInsert::Renegotiate(const MixInsertFormat& format, MixInsertResult& result) {
  // The old output type is cleared first, as an effect may refuse a new input type while an output
  // type is set.
  m_effect->SetOutputType(0, nullptr, DMO_SET_TYPEF_CLEAR);
  MixInsertFormat f = format;
  // A refusal must come back as a failure here, not as S_FALSE, so that the buffers are freed and
  // m_format keeps the previous record.
  f.allowFailed = 0;
  const HRESULT hr = NegotiateTypes(f, result);
  if (FAILED(hr)) {
    if (!m_inPlace) FreeBuffers();
    return hr;
  }
  m_format = f;
  m_format.flags = result.formatFlags;
  if (!m_inPlace) {
    FreeBuffers();
    return SetupBuffers(f);
  }
  return S_OK;
}

// `frames` must not exceed the block size given to SetupBuffers, which sized the input buffer.
// `data` needs room for the larger of the two layouts: mono in and stereo out writes twice the
// bytes it reads.
HRESULT CMixInsert::ProcessBlock(void* data, int frames) {
  auto* bytes = static_cast<BYTE*>(data);
  if (m_inPlace) {
    const auto size = static_cast<ULONG>(m_inChannels * frames * m_bytesPerSample);
    const HRESULT hr = m_inPlace->Process(size, bytes, 0, 0);
    if (FAILED(hr)) std::memset(bytes, 0, size);
    // Other success codes, such as S_FALSE, are folded into S_OK.
    return FAILED(hr) ? hr : S_OK;
  }
  if (!m_input) {
    std::memset(bytes, 0, static_cast<std::size_t>(m_outChannels * frames * m_bytesPerSample));
    return E_FAIL;
  }
  const DWORD inBlock = static_cast<DWORD>(m_inChannels * frames * m_bytesPerSample);
  const DWORD outBlock = static_cast<DWORD>(m_outChannels * frames * m_bytesPerSample);
  BYTE* input = nullptr;
  m_input->GetBufferAndLength(&input, nullptr);
  // The input is copied out first, so with a factor of 1 the effect can write its output straight
  // over the caller's block.
  std::memcpy(input + inBlock * static_cast<DWORD>(m_position), bytes, inBlock);
  m_position = (m_position + 1) % m_factor;
  if (m_position == 0) {
    const DWORD full = outBlock * static_cast<DWORD>(m_factor);
    m_input->SetLength(inBlock * static_cast<DWORD>(m_factor));
    HRESULT hr = m_effect->ProcessInput(0, m_input.Get(), 0, 0, 0);
    if (m_factor > 1) {
      m_output->Attach(m_outputStore.data(), full);
    } else {
      m_output->Attach(bytes, full);
    }
    DMO_OUTPUT_DATA_BUFFER out{m_output.Get(), 0, 0, 0};
    DWORD status = 0;
    if (SUCCEEDED(hr)) hr = m_effect->ProcessOutput(0, 1, &out, &status);
    BYTE* target = m_factor > 1 ? m_outputStore.data() : bytes;
    DWORD delivered = 0;
    if (SUCCEEDED(hr)) {
      m_pending = (out.dwStatus & DMO_OUTPUT_DATA_BUFFERF_INCOMPLETE) != 0;
      BYTE* ignored = nullptr;
      m_output->GetBufferAndLength(&ignored, &delivered);
      const DWORD frameBytes = static_cast<DWORD>(m_outChannels * m_bytesPerSample);
      // Cuts to whole frames, so that the shift below cannot swap channels or split a sample: 1023
      // bytes of 16-bit stereo become 1020.
      delivered = std::min(delivered, full) / frameBytes * frameBytes;
    } else {
      m_pending = false;
    }
    if (delivered < full) {
      // Short output goes to the end of the block, silence before it, so the timing holds.
      std::memmove(target + (full - delivered), target, delivered);
      std::memset(target, 0, full - delivered);
    }
  }
  // With factor 3, the first two calls return blocks 1 and 2 of the zeroed store; the third runs
  // the effect and returns block 0, the next two blocks 1 and 2. The delay is factor - 1 blocks.
  if (m_factor > 1)
    std::memcpy(bytes, m_outputStore.data() + outBlock * static_cast<DWORD>(m_position), outBlock);
  // At this position the last stored block has just gone out, so only the effect's own flag can
  // promise more. With factor 1 this holds on each call.
  if (m_position == m_factor - 1) return m_pending ? 1 : 0;
  return 1;
}

HRESULT CMixInsert::FreeStreamingResources() {
  const HRESULT hr = m_effect ? m_effect->FreeStreamingResources() : S_OK;
  // The store keeps its size and the factor stays, so processing can resume without new buffers,
  // starting from silence.
  std::fill(m_outputStore.begin(), m_outputStore.end(), BYTE{0});
  m_position = 0;
  m_pending = false;
  return hr;
}

} // namespace mixengine
