#pragma once
// What the mixer controller, its units and their insert slots need of the document that owns
// them: the input unit count, the device ports, the effect list, the modified flag, and the
// redraw and message posts. The mixer document implements it; tests use a fake.
#include "platform/com/WinTypes.h"
#include "platform/com/Guid.h"

#include <string>

namespace mixer {

class CMixerUnit;

/// One side's audio port set as the host last reported it.
struct PortSetInfo {
  std::string name;        ///< the set's name (its first port's), empty when none
  DWORD channelCount = 0;  ///< channels the host reports
  DWORD availableCount = 0;  ///< length of the availability list (set by the block format)
};

/// Port sides.
enum PortSide : int { kInputSide = 0, kOutputSide = 1 };

class MixerOwner {
 public:
  /// The number of CH units to create (even, at least 2) and its upper bound. [UI thread]
  virtual int InputUnitCount() const = 0;
  virtual int MaxInputUnitCount() const = 0;
  /// Stores a new CH unit count (already clamped by the caller). [UI thread]
  virtual void SetInputUnitCount(int count) = 0;
  /// The lowest available device channel of `side`, -1 when none. [UI thread]
  virtual LONG FirstAvailablePort(PortSide side) const = 0;
  /// The port set of `side`. [UI thread]
  virtual PortSetInfo PortSet(PortSide side) const = 0;
  /// The index of `classId` in the host's insert-effect list, -1 when absent. [UI thread]
  virtual int FindEffect(const GUID& classId) const = 0;
  /// Sets or clears the document's modified flag. [UI thread]
  virtual void SetModified(bool modified) = 0;
  /// Asks the page to redraw units of the kinds in `code` (index -1: all of them). [any thread]
  virtual void PostUpdate(int code, int index) = 0;
  /// Called by every controller set-up and after a stored state was loaded: rebuild the
  /// remote control map and the ports. [UI thread]
  virtual void OnMixerSetup() = 0;
  /// Called before the controller destroys its units to create them anew: drop everything
  /// that points at units from other threads. [UI thread]
  virtual void OnUnitsReplacing() = 0;
  /// The pairing question for a link request; 0 resets the pair. [UI thread]
  virtual DWORD AskPairing(DWORD operation) = 0;
  /// Shows a message box with `text` (an OK button). [UI thread]
  virtual void ShowMessage(const char* text) = 0;
  /// Asks the song for a MIDI port named `name` for a unit's automation: the port id into
  /// *portId, the identity passed in and given back in *identity. E_NOTIMPL without the song's
  /// port interface. [UI thread]
  virtual HRESULT RegisterAutomationPort(DWORD* portId, GUID* identity, const std::wstring& name) = 0;
  /// Removes the song's port `portId`. [UI thread]
  virtual HRESULT RemoveAutomationPort(DWORD portId) = 0;
  /// Routes played events of `portId` to `unit` (replacing an entry), or stops routing them.
  /// [UI thread]
  virtual void MapPortToUnit(DWORD portId, CMixerUnit* unit) = 0;
  virtual void UnmapPort(DWORD portId) = 0;
  /// The folder of the mixer's own files, with a trailing separator. [any thread]
  virtual std::string ModuleFolder() const = 0;

 protected:
  ~MixerOwner() = default;
};

}  // namespace mixer
