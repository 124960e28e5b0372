#pragma once
// A host object connected to the fake player in a registry of the test's own, its VST folder a
// scratch folder that holds the named test instruments.

#include "platform/registry/tests/TestHome.h"
#include "plugins/synthhost/CMyDoc.h"
#include "player/AudioBlock.h"
#include "pluginhost/CMPEventQueue.h"
#include "plugins/synthhost/tests/FakePlayer.h"

#include <string>
#include <vector>

namespace synthhost::test {

/// The path of the test instrument `name` ("synth2", "synth4", "noentry", ...).
std::string TestInstrumentPath(const std::string& name);
/// Copies the test instrument `name` into `folder` as `fileName` (default: its own name).
void CopyInstrument(const std::string& name, const std::string& folder, const std::string& fileName = {});

/// The player's window record of an audio block (stage flags 2).
pluginhost::MPWINDOW AudioBlockWindow();

/// The engine's block record over `count` channels of 512 frames, each filled with `fill`.
struct TestBlock {
  explicit TestBlock(std::size_t count, float fill = 0.0f);
  std::vector<std::vector<float>> samples;
  std::vector<AudioChannelRecord> channels;
  AudioBlockRecord record;
};

class HostRig {
 public:
  /// The folder holds `instruments`; the host is created but not connected.
  explicit HostRig(const std::vector<std::string>& instruments = {"synth2", "synth4"});
  /// The VST folder is `vstFolder.path` as it is.
  struct InFolder {
    std::string path;
  };
  explicit HostRig(const InFolder& vstFolder);
  /// Connects in mode 1 with queue flags 119; the result of MPConnect.
  HRESULT Connect();
  /// Connects and loads the named VST instruments in order; true when all of it worked.
  bool ConnectWith(const std::vector<std::string>& instruments);

  registry::testing::TestHome home;
  std::string folder;
  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  com::ComPtr<CMyDoc> doc = com::MakeObject<CMyDoc>();
};

} // namespace synthhost::test
