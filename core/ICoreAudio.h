#pragma once
// ICoreAudio: the device core's audio device (lists, probing, selection, open and streaming,
// the host callback, the sample clock and the list of installed effects), with the records its
// methods take. The core object forwards every method unchanged to its audio device and answers
// E_FAIL while it has none.
//
// List types: 0 ASIO drivers, 1 waveIn devices, 4 DirectSound devices, 5 WDM capture devices,
// 6 WDM render devices. Device modes: 0 ASIO, 1 MME/DirectSound, 2 WDM.

#include "platform/com/Unknown.h"
#include "platform/sys/SysTypes.h"

#include <cstddef>
#include <cstdint>

namespace core {

/// The capability record of an ASIO driver (GetDeviceCaps with list type 0).
struct CoreAsioCaps {
  LONG inputChannels = 0;
  LONG outputChannels = 0;
  LONG inputLatencyFrames = 0;
  LONG outputLatencyFrames = 0;
  LONG preferredBufferFrames = 0;
  DWORD rateMask = 0;         ///< rate bits: 1 11025, 2 22050, 4 44100, 32 48000, 128 96000
  LONG canInputMonitor = 0;   ///< 1 when input monitoring is supported
};

/// The four rate masks of a wave device for one channel count (GetDeviceCaps with list types 1
/// and 4), one per sample format index (0 8-bit, 1 16-bit, 2 24-bit, 3 32-bit).
struct CoreRateMasks {
  DWORD masks[4] = {};
};

/// The wave buffer settings of mode 1 (GetDeviceParam type 1: selector 0 reads, 1 writes).
struct CoreWaveBufferSettings {
  LONG preOutputSamples = 4096;
  LONG baseBlockFrames = 128;  ///< block length at 11025 Hz
  LONG captureBuffers = 80;
  LONG outputSlots = 80;
  LONG timerPeriodMs = 1;      ///< for timeBeginPeriod
  LONG timerDelayMs = 2;
  LONG timerResolutionMs = 0;
  LONG timerKind = 0;          ///< 0 one-shot re-armed by each callback, 1 periodic
};

/// The frame-size query of a direct device (GetDeviceParam type 2 selector 0): the device's
/// frames per buffer for this layout, rate and sample format go to the LONG that the call's
/// `value` points to.
struct CoreKsFrameQuery {
  LONG isInput = 0;  ///< 1 a capture device, 0 a render device
  LONG device = 0;   ///< index in the capture (list 5) or render (list 6) list
  LONG channels = 2; ///< 1 only for capture
  LONG rate = 44100; ///< Hz
  LONG format = 1;   ///< sample format index, below 4
};

/// The host's format record given to Open: the device writes the first three words.
struct CoreOpenFormat {
  LONG inputLatencyFrames = 0;
  LONG outputLatencyFrames = 0;
  LONG blockFrames = 0;
  LONG hostValue = 0;          ///< left as the host set it
};

/// The head of a channel information record (GetChannelInfo); the record is at least 16 bytes
/// and the device's name follows as NUL-terminated text.
struct CoreChannelInfo {
  LONG state = 0;              ///< 0 active, 1 inactive, 2 not present (padding channel)
  LONG channel = 0;
  LONG channelCount = 0;
  char name[4] = {};           ///< first bytes of the name; it runs on to the record's end
};

/// The format of an input channel (GetChannelFormat).
struct CoreChannelFormat {
  LONG kind = 0;   ///< 0 ASIO sample type in `format`, 1 wave format
  LONG format = 0; ///< ASIO sample type, or the sample format index (+8 for stereo interleaved)
};

/// The ASIO input-monitor record (SetInputMonitor).
struct CoreInputMonitor {
  LONG input = 0;   ///< input channel, -1 all
  LONG output = 0;  ///< output channel
  LONG gain = 0;    ///< 0 to 0x7FFFFFFF, 0x20000000 is 0 dB
  LONG state = 0;   ///< non-zero on
  LONG pan = 0;     ///< 0 left to 0x7FFFFFFF right
};

/// The head of a device-change broadcast (OnDeviceChange).
struct CoreDeviceBroadcast {
  DWORD size = 0;
  DWORD deviceType = 0; ///< 1 for a device interface of the kind that forces a reopen
  DWORD reserved = 0;
};

/// The sample clock's state (GetStreamPosition): what the timebase's audio follow reads.
struct CoreStreamPosition {
  DWORD updateTimeMs = 0; ///< system time of the last update, on the timeGetTime scale
  LONG nominalRate = 0;   ///< Hz
  LONG measuredRate = 0;  ///< Hz, as measured against the system clock
  LONG driftMs = 0;       ///< audio time minus system time
};

/// The head of an effect information record (GetEffectInfo, at least 24 bytes); the name
/// follows as NUL-terminated text.
struct CoreEffectInfo {
  CLSID clsid{};
  DWORD flags = 0; ///< bit 31 registered, bit 0 takes mono, bit 3 takes stereo
  char name[4] = {};
};

static_assert(sizeof(CoreAsioCaps) == 28);
static_assert(sizeof(CoreRateMasks) == 16);
static_assert(sizeof(CoreWaveBufferSettings) == 32 && offsetof(CoreWaveBufferSettings, timerKind) == 28);
static_assert(sizeof(CoreKsFrameQuery) == 20);
static_assert(sizeof(CoreOpenFormat) == 16);
static_assert(sizeof(CoreChannelInfo) == 16 && offsetof(CoreChannelInfo, name) == 12);
static_assert(sizeof(CoreChannelFormat) == 8);
static_assert(sizeof(CoreInputMonitor) == 20);
static_assert(offsetof(CoreDeviceBroadcast, deviceType) == 4);
static_assert(sizeof(CoreStreamPosition) == 16);
static_assert(sizeof(CoreEffectInfo) == 24 && offsetof(CoreEffectInfo, flags) == 16);

} // namespace core

struct ICoreAudio : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{F13AC060-01B7-11D5-9162-00E0297591A6}");

  /// Number of devices in list `listType` (built on first use, merged again when dirty).
  /// E_INVALIDARG for an unknown type, E_POINTER, E_OUTOFMEMORY. [UI thread]
  virtual HRESULT GetDeviceCount(LONG listType, LONG* count) = 0;
  /// Copies the name of device `index` (truncated to size - 1 characters) when `text` is
  /// given; `*length` = name length + 1. E_INVALIDARG for size 0 or a bad or gone index.
  /// [UI thread]
  virtual HRESULT GetDeviceName(LONG listType, LONG index, char* text, LONG size,
                                LONG* length) = 0;
  /// Probes the device if needed and writes its capabilities: CoreAsioCaps for ASIO,
  /// CoreRateMasks for `channels` (1 or 2; DirectSound only 2) otherwise. S_FALSE when it
  /// cannot be probed now because it is open. [UI thread]
  virtual HRESULT GetDeviceCaps(std::uintptr_t window, LONG listType, LONG index, LONG channels,
                                void* record) = 0;
  /// Selects the device of that list for its mode. [UI thread]
  virtual HRESULT SelectDevice(LONG listType, LONG index, LONG channels) = 0;
  /// Sets the device mode (0-2) after checking the selection for it with `format` (the sample
  /// format index). [UI thread]
  virtual HRESULT SetDeviceParam(LONG mode, LONG format) = 0;
  /// Mode-specific control: type 0 selector 0 ASIO control panel of driver `value` (`record`
  /// the window handle to use without a client), type 0 selector 1 ASIO active channels,
  /// type 1 selector 0/1 reads/writes CoreWaveBufferSettings, type 2 the WDM device (selector
  /// 0 a CoreKsFrameQuery answered through `value`, 1/2 reads/writes its buffer settings).
  /// [UI thread]
  virtual HRESULT GetDeviceParam(LONG type, LONG selector, void* record, std::intptr_t value) = 0;
  /// Registers the host's ICoreAudioClient (queried from `client`). [UI thread]
  virtual HRESULT SetClient(IUnknown* client) = 0;
  /// Closes or stops the device and releases the client; E_FAIL without one. [UI thread]
  virtual HRESULT ReleaseClient() = 0;
  /// 11025, 22050, 44100, 48000 or 96000 (else E_INVALIDARG), for the next open. [UI thread]
  virtual HRESULT SetSampleRate(LONG rate) = 0;
  /// Input and output channel counts as reported to the host. [any thread]
  virtual HRESULT GetChannelCounts(LONG* inputs, LONG* outputs) = 0;
  /// Writes a channel information record of `recordSize` bytes (at least 16) for `direction`
  /// (0 output, other input); `*needed` = name length + 16. [UI thread]
  virtual HRESULT GetChannelInfo(LONG direction, LONG channel, core::CoreChannelInfo* record,
                                 LONG recordSize, LONG* needed) = 0;
  /// The format of input channel `channel`; only while open. [UI or audio thread]
  virtual HRESULT GetChannelFormat(LONG channel, core::CoreChannelFormat* record) = 0;
  /// Opens the selected devices and fills the record. [UI thread]
  virtual HRESULT Open(core::CoreOpenFormat* format) = 0;
  /// Closes an open device. [UI thread]
  virtual HRESULT Close() = 0;
  /// Starts streaming an open device. [UI thread]
  virtual HRESULT Start() = 0;
  /// Stops streaming (when running) and closes. [UI thread]
  virtual HRESULT Stop() = 0;
  /// Passes the record to the ASIO driver's input monitor. [UI thread]
  virtual HRESULT SetInputMonitor(const core::CoreInputMonitor* monitor) = 0;
  /// Type 0: *out = 256. Type 1: *out is read as the statistics interval in ms. Type 2: *out
  /// and *out2 by the debug selector (block load, sample clock). [any thread]
  virtual HRESULT GetPerformance(LONG type, LONG* out, LONG* out2) = 0;
  /// Handles a device-change notification; writes the result flags. Always S_OK.
  /// [UI thread]
  virtual HRESULT OnDeviceChange(DWORD code, const core::CoreDeviceBroadcast* header,
                                 DWORD* flags) = 0;
  /// Interval between sample-clock updates in ms (default 50), from the next open.
  /// [UI thread]
  virtual HRESULT SetSyncInterval(LONG ms) = 0;
  virtual HRESULT GetSyncInterval(LONG* ms) = 0;
  /// The sample clock signals `event` (a sys event handle, or null for none) after every
  /// update of its estimate. [any thread]
  virtual HRESULT SetClockEvent(sys::HANDLE event) = 0;
  /// The sample clock's state; E_FAIL unless running. [any thread]
  virtual HRESULT GetStreamPosition(core::CoreStreamPosition* position) = 0;
  /// Number of installed effects (enumerated and probed on first use). [UI thread]
  virtual HRESULT GetEffectCount(LONG* count) = 0;
  /// Writes effect `index`'s record of `recordSize` bytes (at least 24) when given;
  /// `*needed` = name length + 24. [UI thread]
  virtual HRESULT GetEffectInfo(LONG index, core::CoreEffectInfo* record, LONG recordSize,
                                LONG* needed) = 0;
  /// Frees the effect list; the next GetEffectCount enumerates again. [UI thread]
  virtual HRESULT FreeEffectList() = 0;

 protected:
  ~ICoreAudio() = default;
};

inline constexpr IID IID_ICoreAudio = ICoreAudio::kIid;

/// The host's audio callback, registered through ICoreAudio::SetClient.
struct ICoreAudioClient : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{EA22DEC1-E8B7-11D4-A569-00B0D02DD148}");

  /// The main window's handle (non-zero). Called once in SetClient. [UI thread]
  virtual HRESULT GetMainWindowValue(std::uintptr_t* value) = 0;
  /// One audio block: `timeMs` on the timeGetTime scale, the input channel count, the
  /// device's raw input pointers, one float array per input channel (null: silent), the
  /// output channel count, one float array per output channel for the host to fill (null:
  /// inactive), time-stamp ticks per ms and the previous block's load in percent. A negative
  /// result makes the device silence the block. [audio thread]
  virtual HRESULT ProcessBlock(DWORD timeMs, LONG inputCount, void* const* rawInputs,
                               float* const* inputs, LONG outputCount, float* const* outputs,
                               LONG ticksPerMs, LONG lastLoad) = 0;
  /// Kind 1 code 1: streaming failed and stopped; kind 0: an ASIO driver message (code 3-6)
  /// and its value. [audio or driver thread]
  virtual HRESULT OnDeviceEvent(LONG kind, LONG code, LONG value) = 0;

 protected:
  ~ICoreAudioClient() = default;
};

inline constexpr IID IID_ICoreAudioClient = ICoreAudioClient::kIid;
