#pragma once
// CAuditionSink: the effect host of the effect dialog. It runs one registered audio effect (a
// media object, created by class id, through its effect factory when asked) on blocks of PCM
// audio, and reaches the effect's other interfaces (its property pages). Effects that process
// in place get the caller's buffer; the others get a copy as input and write their output into
// the caller's buffer through a media buffer. The audio file converter drives it through the
// three calls of its base. No Qt. [UI thread]

#include "audiofiles/CAuditionSink.h"
#include "platform/com/ComPtr.h"
#include "platform/dmo/CMediaBuffer.h"
#include "platform/dmo/MediaObject.h"

namespace pluginui {

/// Create flag: make the effect through its effect factory.
inline constexpr DWORD kCreateViaFactory = 0x1;

class CAuditionSink final : public audiofiles::CAuditionSink {
 public:
  CAuditionSink() = default;
  CAuditionSink(const CAuditionSink&) = delete;
  CAuditionSink& operator=(const CAuditionSink&) = delete;
  ~CAuditionSink() override;

  /// Creates the effect of `clsid` (replacing one made before; the output adapter stays).
  /// With kCreateViaFactory the factory is tried first. The creation's failure; E_OUTOFMEMORY
  /// when the output adapter cannot be made (the effect is then released).
  HRESULT Create(REFCLSID clsid, DWORD flags);
  /// The effect's interface `iid`; E_POINTER for null, E_FAIL before an effect exists.
  HRESULT QueryEffect(REFIID iid, void** object);
  /// Sets `format` as input and output type of stream 0 (the old output type cleared first).
  /// *blockSize (may be null) becomes the smallest buffer the effect takes in bytes: the block
  /// alignment in place, else the larger of the effect's input and output sizes. E_FAIL
  /// without an effect, else the effect's refusal.
  HRESULT SetFormat(const WAVEFORMATEX& format, DWORD* blockSize);
  /// Processes `bytes` bytes at `buffer`; `produced` gets the output bytes now there. 0 when
  /// done, 1 while the effect holds more output, negative on failure: E_FAIL before a format,
  /// E_INVALIDARG below the block size. After EndOfStream a streaming effect is only drained.
  int Process(void* buffer, std::uint32_t bytes, std::uint32_t& produced) override;
  /// Signals the end of the input (once); E_FAIL before a format.
  HRESULT EndOfStream() override;
  /// Clears the end of the input and flushes the effect; E_FAIL before a format.
  HRESULT Flush();

  /// The converter's SetFormat: the format as a wave format record.
  HRESULT SetFormat(const audiofiles::WaveFormat& format) override;

  bool InPlace() const { return static_cast<bool>(m_inPlace); }
  DWORD BlockSize() const { return m_blockSize; }
  /// The output adapter (null until the first streaming effect).
  dmo::CMediaBuffer* OutputAdapter() const { return m_output.Get(); }

 private:
  void ReleaseEffect();

  com::ComPtr<IMediaObject> m_effect;
  com::ComPtr<IMediaObjectInPlace> m_inPlace;
  com::ComPtr<dmo::CMediaBuffer> m_output;
  DWORD m_blockSize = 0;
  bool m_formatSet = false;
  bool m_endOfStream = false;
};

} // namespace pluginui
