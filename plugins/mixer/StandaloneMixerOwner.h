#pragma once
// An owner for a controller that runs without a document (benchmarks, fuzzers, tools): a
// fixed CH unit count, one device of `ports` inputs and outputs, all available, no effect
// list and no automation ports; redraws and messages go nowhere.
#include "plugins/mixer/MixerOwner.h"

namespace mixer {

class StandaloneMixerOwner final : public MixerOwner {
 public:
  StandaloneMixerOwner(int inputUnits, DWORD ports) : m_inputUnits(inputUnits), m_ports(ports) {}

  int InputUnitCount() const override { return m_inputUnits; }
  int MaxInputUnitCount() const override { return 128; }
  void SetInputUnitCount(int count) override { m_inputUnits = count; }
  LONG FirstAvailablePort(PortSide) const override { return m_ports ? 0 : -1; }
  PortSetInfo PortSet(PortSide) const override { return {"Standalone", m_ports, m_ports}; }
  int FindEffect(const GUID&) const override { return -1; }
  void SetModified(bool) override {}
  void PostUpdate(int, int) override {}
  void OnMixerSetup() override {}
  void OnUnitsReplacing() override {}
  DWORD AskPairing(DWORD) override { return 0; }
  void ShowMessage(const char*) override {}
  HRESULT RegisterAutomationPort(DWORD*, GUID*, const std::wstring&) override { return E_NOTIMPL; }
  HRESULT RemoveAutomationPort(DWORD) override { return E_NOTIMPL; }
  void MapPortToUnit(DWORD, CMixerUnit*) override {}
  void UnmapPort(DWORD) override {}
  std::string ModuleFolder() const override { return {}; }

 private:
  int m_inputUnits;
  DWORD m_ports;
};

}  // namespace mixer
