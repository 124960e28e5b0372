#pragma once
// The seam between the core object and its audio device. The core object makes its device
// once, at construction, through the factory in its CoreServices, owns it for its whole life
// and forwards every ICoreAudio method to it. Without a factory, or when the factory fails,
// the core has no audio device: its ICoreAudio methods answer E_FAIL and audio clock
// following cannot be switched on.
//
// The device is also the timebase's stream-position source: while audio clock following is
// on, the core's clock-follow thread waits on the event it gave to ICoreAudio::SetClockEvent
// and reads ICoreAudio::GetStreamPosition after each signal.

#include "core/ICoreAudio.h"

namespace core {

/// Makes a new audio device and returns it in *device with one reference. A failure leaves
/// *device null and the core without audio. [the thread that creates the core object]
using AudioDeviceFactory = HRESULT (*)(ICoreAudio** device);

namespace audio {

/// The factory of the system's audio device, defined by the audio part of the device core
/// (the library zolm_core_audio). The module zolmheart gives it to every core object it
/// creates when that library is part of the build.
HRESULT CreateCoreAudioDevice(ICoreAudio** device);

} // namespace audio

} // namespace core
