#pragma once
// The low-latency driver over a running JACK server (never started by us): the server's rate
// is the only rate, its buffer size the preferred size, its physical ports the channels, all
// 32-bit float samples. The process callback is the buffer switch; buffer-size and latency
// changes and the server's shutdown reach the host as the messages buffer size change,
// latencies changed and reset request. There is no control panel.

#include "platform/audio/AsioDriver.h"

namespace audio {

/// The name of the JACK driver in the driver list.
inline constexpr const char* kJackDriverName = "JACK";

/// A new, uninitialised JACK driver whose client takes `clientName`; Init connects to the
/// server named by JACK_DEFAULT_SERVER (or the default server). [host thread]
std::unique_ptr<AsioDriver> CreateJackAsioDriver(const std::string& clientName);

/// The system's driver list: the JACK driver alone.
class JackDriverList final : public AsioDriverList {
 public:
  std::vector<std::string> Names() override;
  std::unique_ptr<AsioDriver> Load(const std::string& name) override;
};

} // namespace audio
