#pragma once
// The interfaces of DirectX instruments as the host calls them, by their slots (0 to 2 are
// IUnknown's): the instrument filter's synthesizer interface, the adapter that renders a
// filter into samples, the MIDI queue the host fills for each block, and the three services
// the host object offers the instruments (tempo map, time conversion, buffers).

#include "platform/com/Unknown.h"

#include <cstdint>

/// The DirectX adapter's class.
inline constexpr CLSID kClsidDxiAdapter = com::GuidLiteral("{B49AB5D9-E80B-4012-855D-3DD3E0A04795}");

/// A filter: held and handed on, never called here.
struct IBaseFilter : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{56A86895-0AD4-11CE-B03A-0020AF0BA770}");

 protected:
  ~IBaseFilter() = default;
};

/// One record of the MIDI queue (8 bytes): time, status, two data bytes, a pad byte.
struct DxiMidiRecord {
  std::uint32_t time;
  std::uint8_t status;
  std::uint8_t data1;
  std::uint8_t data2;
  std::uint8_t pad;
};
static_assert(sizeof(DxiMidiRecord) == 8);

/// The block's MIDI for a DirectX instrument; the host owns it (no reference counting).
struct IDxiMidiQueue : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{7A37A621-1B1B-11D2-A8E0-0000A0090DAF}");
  virtual HRESULT Add(const DxiMidiRecord* record) = 0;              ///< slot 3
  virtual HRESULT Count(DWORD* count) = 0;                           ///< slot 4
  virtual HRESULT Get(DWORD index, DxiMidiRecord* record) = 0;       ///< slot 5

 protected:
  ~IDxiMidiQueue() = default;
};

/// The synthesizer interface of a DirectX instrument filter.
struct IDxiSynth : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{EF4EA818-2CDB-4151-959F-3E25F43653F1}");
  virtual HRESULT SetHost(IUnknown* host) = 0;                        ///< slot 3
  virtual HRESULT Detach() = 0;                                       ///< slot 4
  virtual HRESULT Start(DWORD reserved) = 0;                          ///< slot 5
  virtual HRESULT Reserved6() = 0;                                    ///< slot 6
  virtual HRESULT Stop(DWORD reserved) = 0;                           ///< slot 7
  virtual HRESULT Reserved8() = 0;                                    ///< slot 8
  virtual HRESULT PlayMidi(DWORD reserved, IDxiMidiQueue* queue) = 0; ///< slot 9, once per block

 protected:
  ~IDxiSynth() = default;
};

/// The adapter that renders a filter: attach, render a block, change the format.
struct IDxiAdapter : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{5C4F7D98-597A-4E30-817F-E71A184BD368}");
  virtual HRESULT Attach(IBaseFilter* filter, DWORD sampleRate, DWORD blockSize) = 0;  ///< slot 3
  /// The address of blockSize x 2 interleaved float samples, valid until the next call.
  virtual HRESULT RenderBlock(float** samples, DWORD blockSize) = 0;                  ///< slot 4
  virtual HRESULT SetFormat(DWORD sampleRate, DWORD blockSize) = 0;                   ///< slot 5

 protected:
  ~IDxiAdapter() = default;
};

/// The song's tempo map for DirectX instruments.
struct ISynthTempoMap : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{FF76F7C3-F166-11D1-A8E0-0000A0090DAF}");
  virtual LONG TicksToMs(LONG ticks) = 0;                     ///< slot 3; 0 on failure
  virtual LONG MsToTicks(LONG milliseconds) = 0;              ///< slot 4; 0 on failure
  virtual LONG TicksPerQuarter() = 0;                         ///< slot 5; 960 unconnected
  virtual LONG TempoIndexAt(LONG tick) = 0;                   ///< slot 6
  virtual LONG TempoCount() = 0;                              ///< slot 7
  virtual HRESULT TempoAt(LONG index, LONG* tick, LONG* tempo) = 0;  ///< slot 8

 protected:
  ~ISynthTempoMap() = default;
};

/// A time in ticks (format 3) or samples (format 2); ticks in the value's low 32 bits.
struct SynthTime {
  DWORD format;
  DWORD reserved;
  std::int64_t value;
};
static_assert(sizeof(SynthTime) == 16);

inline constexpr DWORD kSynthTimeSamples = 2;
inline constexpr DWORD kSynthTimeTicks = 3;

/// Conversion between ticks and samples.
struct ISynthTimeConverter : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{FF94ABA0-4DF9-4120-947D-5E303E49B81F}");
  virtual HRESULT ConvertSynthTime(SynthTime* time, DWORD wanted) = 0;  ///< slot 3

 protected:
  ~ISynthTimeConverter() = default;
};

/// Buffers the host allocates and keeps for the instruments.
struct ISynthBufferAlloc : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{C779B641-EDE2-11D2-A8E0-0000A0090DAF}");
  virtual HRESULT AllocBuffer(DWORD size, void** handle) = 0;                     ///< slot 3
  virtual HRESULT CopyBuffer(void* source, DWORD size, void** handle) = 0;        ///< slot 4
  virtual HRESULT GetBuffer(void* handle, BYTE** data, DWORD* size) = 0;          ///< slot 5

 protected:
  ~ISynthBufferAlloc() = default;
};
