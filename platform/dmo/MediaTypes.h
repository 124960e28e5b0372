#pragma once
// Media types of the effect contract: the wave format records and DMO_MEDIA_TYPE with the
// helpers that initialise, copy and free them. Audio effects agree a type per stream before
// they process; the format block is task memory (platform/com/TaskMemory.h), so the party
// that receives a type may free it in any module.
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"
#include <optional>

/// Wave format tags used here.
inline constexpr WORD WAVE_FORMAT_PCM = 1;
inline constexpr WORD WAVE_FORMAT_IEEE_FLOAT = 3;
inline constexpr WORD WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

#pragma pack(push, 2)
/// The classic wave format header (18 bytes, packed as stored in wave files and format blocks).
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;  ///< bytes of extra format data that follow
};
/// The extensible wave format: the header, 22 extra bytes, the sample format as a GUID.
struct WAVEFORMATEXTENSIBLE {
  WAVEFORMATEX Format;
  WORD wValidBitsPerSample;
  DWORD dwChannelMask;
  GUID SubFormat;
};
#pragma pack(pop)
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX keeps its 18-byte layout");
static_assert(sizeof(WAVEFORMATEXTENSIBLE) == 40, "WAVEFORMATEXTENSIBLE keeps its 40-byte layout");

/// A media type: major type, subtype, sample traits and an optional format block.
struct DMO_MEDIA_TYPE {
  GUID majortype;
  GUID subtype;
  BOOL bFixedSizeSamples;
  BOOL bTemporalCompression;
  ULONG lSampleSize;
  GUID formattype;
  IUnknown* pUnk;   ///< format object (not used by audio types; released by MoFreeMediaType)
  ULONG cbFormat;   ///< bytes at pbFormat
  BYTE* pbFormat;   ///< task memory owned by the type
};

inline constexpr GUID MEDIATYPE_Audio = com::GuidLiteral("{73647561-0000-0010-8000-00AA00389B71}");
inline constexpr GUID MEDIASUBTYPE_PCM = com::GuidLiteral("{00000001-0000-0010-8000-00AA00389B71}");
inline constexpr GUID MEDIASUBTYPE_IEEE_FLOAT =
    com::GuidLiteral("{00000003-0000-0010-8000-00AA00389B71}");
inline constexpr GUID FORMAT_WaveFormatEx = com::GuidLiteral("{05589F81-C356-11CE-BF01-00AA0055595A}");

/// DMO_MEDIA_TYPE with a format block of `formatBytes` bytes (zeroed); every other field is
/// cleared. E_POINTER for a null type, E_OUTOFMEMORY. [any thread]
HRESULT MoInitMediaType(DMO_MEDIA_TYPE* type, ULONG formatBytes);
/// Frees the format block and releases the format object; the fields are cleared. S_OK;
/// E_POINTER for null. [any thread]
HRESULT MoFreeMediaType(DMO_MEDIA_TYPE* type);
/// Deep copy of `source` into `target` (which holds nothing that needs freeing). E_POINTER,
/// E_OUTOFMEMORY (target is then cleared). [any thread]
HRESULT MoCopyMediaType(DMO_MEDIA_TYPE* target, const DMO_MEDIA_TYPE* source);

namespace dmo {

/// The sample kinds the audio effects of this system exchange.
enum class SampleKind { Float32, Int16 };

/// What an audio media type says, after checking it.
struct AudioFormat {
  SampleKind kind = SampleKind::Float32;
  int channels = 1;
  int sampleRate = 0;
  /// Bytes of one sample of one channel (4 or 2).
  int BytesPerSample() const { return kind == SampleKind::Float32 ? 4 : 2; }
};

/// Fills `type` (which holds nothing to free) with an uncompressed audio type of fixed-size
/// samples: major type audio, format block WAVEFORMATEX of 18 bytes with the tag of `format`
/// (3 float, 1 16-bit), block align = bytes x channels, average bytes = rate x block align.
/// E_OUTOFMEMORY; E_INVALIDARG for channels below 1 or a rate below 1. [any thread]
HRESULT InitAudioMediaType(DMO_MEDIA_TYPE* type, const AudioFormat& format);
/// Reads an audio type: major type audio, a wave format block of at least 18 bytes that is
/// self-consistent (block align and bits match the tag, channels 1..8, rate above 0), tag 1 at
/// 16 bits or 3 at 32 bits, or the extensible form with a PCM or float sub-format. Nothing for
/// anything else, so an effect can refuse a type it does not understand. [any thread]
std::optional<AudioFormat> ReadAudioMediaType(const DMO_MEDIA_TYPE& type);

} // namespace dmo
