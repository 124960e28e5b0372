#pragma once
// The system's MIDI backends. Each connects when made; one that cannot (no sequencer device,
// no running JACK server) lists no devices.

#include "platform/midi/MidiBackend.h"

#include <memory>
#include <string>

namespace midi {

/// The ALSA sequencer, as client "Zolm": opening a device makes a port of ours connected to
/// it, which other programs see.
std::unique_ptr<MidiBackend> MakeAlsaSequencerBackend(const std::string& clientName = "Zolm");

/// JACK MIDI, as client `clientName` of the default server (JACK_DEFAULT_SERVER names another);
/// never starts a server. Opening a device registers a port of ours connected to it.
std::unique_ptr<MidiBackend> MakeJackBackend(const std::string& clientName = "Zolm");

} // namespace midi
