#pragma once
// The two audio port sets of the song as the mixer host reports them (name, channel count,
// flags) with one availability word per channel, and how unavailable channels are taken
// from the mixer's units. [UI thread]
#include "plugins/mixer/MixerOwner.h"
#include "player/PlayerInterfaces.h"

#include <string>
#include <vector>

namespace mixer {

class CMixer;

/// One side's header and availability list.
struct PortSet {
  DWORD kind = 0;
  std::string name;
  DWORD channelCount = 0;
  DWORD flags = 0;
  std::vector<DWORD> available;  ///< length set by the block format, not by channelCount
};

class MixerPortSets {
 public:
  /// Reads `side`'s set and the availability of each listed channel from `host`; without a
  /// host both sides lose their availability, a failing set call empties that side's list
  /// and a failing availability query marks the channel unavailable.
  void Refresh(IMixerHost* host, PortSide side);
  /// Resizes `side`'s availability list; new entries are 0.
  void SetPortCount(PortSide side, DWORD count);
  /// Frees unavailable outputs and inputs from the units and gives units without a device
  /// channel the lowest available one.
  void ApplyAvailability(CMixer& mixer) const;

  /// `index` when `name` is `side`'s name and the index is in range, else -1.
  LONG FindPortByName(PortSide side, const std::string& name, LONG index) const;
  /// `side`'s name and `index` when the index is in range, else an empty name and -1.
  LONG GetPortName(PortSide side, LONG index, std::string& name) const;
  /// The lowest available channel of `side`, -1 when none.
  LONG FirstAvailable(PortSide side) const;
  const PortSet& Side(PortSide side) const { return side == kOutputSide ? m_output : m_input; }
  /// The summary that units store with their ports.
  PortSetInfo Info(PortSide side) const;

 private:
  PortSet& SideRef(PortSide side) { return side == kOutputSide ? m_output : m_input; }
  bool InRange(const PortSet& set, LONG index) const {
    return index >= 0 && static_cast<DWORD>(index) < set.available.size() &&
           static_cast<DWORD>(index) < set.channelCount;
  }

  PortSet m_output;
  PortSet m_input;
};

}  // namespace mixer
