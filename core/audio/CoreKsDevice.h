#pragma once
// Device mode 2, the direct (kernel-streaming) device. This system has no kernel-streaming
// layer, so both device lists stay empty and the mode cannot be opened; the selection, the
// buffer settings and the controls keep their rules, so the setup pages behave as they do on
// a machine without such devices. Direct hardware use is mode 1 on ALSA "hw:" devices.

#include "core/ICoreAudio.h"

namespace core::audio {

class CoreKsDevice {
 public:
  /// Direction 0 capture, 1 render.
  HRESULT GetDeviceCount(int direction, LONG* count) const;
  HRESULT GetDeviceName(int direction, LONG index, char* text, LONG size, LONG* length) const;
  HRESULT GetDeviceCaps(int direction, LONG index, LONG channels, CoreRateMasks* masks) const;
  HRESULT SelectDevice(int direction, LONG index, LONG channels);
  /// Checks the selected devices for sample format `format`. [UI thread]
  HRESULT SetFormat(LONG format);
  /// Selector 0 answers a CoreKsFrameQuery (`record`) with a device's frames per buffer in
  /// the LONG `value` points to; 1 reads and 2 writes {frames in buffer, buffer count, looped
  /// flag}; others E_NOTIMPL. [UI thread]
  HRESULT Control(LONG selector, void* record, std::intptr_t value);
  /// With `check`, the common rate mask of the selection must hold the rate. [UI thread]
  HRESULT SetSampleRate(bool check, LONG rate);
  HRESULT GetChannelCounts(LONG* inputs, LONG* outputs) const;
  HRESULT GetChannelInfo(LONG direction, LONG channel, CoreChannelInfo* record, LONG recordSize,
                         LONG* needed) const;
  HRESULT GetChannelFormat(LONG channel, CoreChannelFormat* record) const;
  /// No device can be opened here: E_FAIL. [UI thread]
  HRESULT Open(CoreOpenFormat* record);
  void SetStatisticsInterval(LONG ms) { m_statisticsMs = ms; }
  void SetSyncInterval(LONG ms) { m_syncMs = ms; }
  /// Device changes: nothing to re-enumerate; no flags. [UI thread]
  DWORD OnDeviceChange() const { return 0; }

 private:
  LONG m_captureIndex = 0;  ///< -1: no capture
  LONG m_rateIndex = 2;
  LONG m_framesInBuffer = 1;
  LONG m_bufferCount = 2;
  LONG m_looped = 0;
  LONG m_statisticsMs = 100;
  LONG m_syncMs = 50;
};

} // namespace core::audio
