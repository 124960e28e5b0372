#pragma once
// Test helpers for the mixer: an owner that stands in for the document (8 device inputs and
// outputs, all available), the engine class served in-process, and a set-up controller.
#include "plugins/mixer/CMixer.h"
#include "plugins/mixer/MixerOwner.h"
#include "player/AudioBlock.h"

#include <map>
#include <string>
#include <vector>

namespace mixertest {

/// The document's side of the controller, with every call recorded.
class FakeMixerOwner : public mixer::MixerOwner {
 public:
  int inputUnits = 8;
  int maxInputUnits = 128;
  mixer::PortSetInfo inputs{"Fake In 1", 8, 8};
  mixer::PortSetInfo outputs{"Fake Out 1", 8, 8};
  std::vector<GUID> effects;  ///< the host's insert-effect list
  bool modified = true;
  int setups = 0;
  std::vector<std::pair<int, int>> posts;
  std::vector<std::string> messages;

  int InputUnitCount() const override { return inputUnits; }
  int MaxInputUnitCount() const override { return maxInputUnits; }
  void SetInputUnitCount(int count) override { inputUnits = count; }
  LONG FirstAvailablePort(mixer::PortSide side) const override {
    return (side == mixer::kInputSide ? inputs : outputs).availableCount ? 0 : -1;
  }
  mixer::PortSetInfo PortSet(mixer::PortSide side) const override {
    return side == mixer::kInputSide ? inputs : outputs;
  }
  int FindEffect(const GUID& classId) const override;
  void SetModified(bool on) override { modified = on; }
  void PostUpdate(int code, int index) override { posts.emplace_back(code, index); }
  void OnMixerSetup() override { ++setups; }
  void OnUnitsReplacing() override { ++replacements; }
  int replacements = 0;
  DWORD AskPairing(DWORD) override { return 0; }
  void ShowMessage(const char* text) override { messages.emplace_back(text); }
  std::string ModuleFolder() const override { return folder; }
  HRESULT RegisterAutomationPort(DWORD* portId, GUID* identity, const std::wstring& name) override {
    *portId = ++lastPort;
    if (*identity == GUID{}) identity->Data1 = lastPort;
    portNames[lastPort] = name;
    return S_OK;
  }
  HRESULT RemoveAutomationPort(DWORD portId) override {
    portNames.erase(portId);
    return S_OK;
  }
  void MapPortToUnit(DWORD portId, mixer::CMixerUnit* unit) override { unitsByPort[portId] = unit; }
  void UnmapPort(DWORD portId) override { unitsByPort.erase(portId); }
  DWORD lastPort = 0;
  std::map<DWORD, std::wstring> portNames;
  std::map<DWORD, mixer::CMixerUnit*> unitsByPort;
  std::string folder;
};

/// Serves the engine class in-process while it lives.
class EngineClassRegistration {
 public:
  EngineClassRegistration();
  ~EngineClassRegistration();

 private:
  DWORD m_cookie = 0;
};

inline constexpr int kRate = 48000;
inline constexpr int kFrames = 64;

/// The format record the host sends: rate, block size, 8 inputs, 8 outputs, 2 sources.
MixEngineConfig HostFormat(DWORD inputs = 8, DWORD outputs = 8);

/// A controller over a fresh engine, formatted and set up with the owner's CH count.
struct MixerRig {
  explicit MixerRig(int chUnits = 8);
  EngineClassRegistration registration;
  FakeMixerOwner owner;
  mixer::CMixer mixer;
};

/// One block's buffers: 8 device inputs, 8 outputs, and the record over them.
struct BlockBuffers {
  BlockBuffers();
  std::vector<std::vector<float>> inputs, outputs;
  std::vector<float*> inputPointers, outputPointers;
  MixBlock block;
};

/// The host's block over BlockBuffers with `channelCount` engine channels, each filled with
/// `level`.
struct HostBlock {
  explicit HostBlock(std::size_t channelCount = 8, float level = 0.0f);
  BlockBuffers buffers;
  std::vector<std::vector<float>> channels;
  std::vector<AudioChannelRecord> records;
  AudioBlockRecord record;
};

}  // namespace mixertest
