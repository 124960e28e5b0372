#pragma once
// The description of one software instrument as the catalogue offers it and the list keeps it:
// its kind, its name, where it comes from and the MIDI port of the song that feeds it. Only
// descriptive fields live here; what a loaded instrument holds at run time (the module, the
// effect record, the interfaces) belongs to its CSynthTable.

#include "platform/com/Guid.h"
#include "platform/com/WinTypes.h"

#include <array>
#include <string>

namespace synthhost {

/// Instrument kinds, one bit each so that a mask can select several.
enum SynthKind : DWORD {
  SYNTH_VRIMI = 1,  ///< a player-contract instrument rendered as a media object
  SYNTH_VSTI = 2,   ///< a VST 2 instrument module
  SYNTH_DXI = 4,    ///< a DirectX instrument filter driven through the adapter
};

/// The editor window's placement record as it is stored (44 bytes, zero when no window).
using EditorPlacement = std::array<BYTE, 44>;

struct SynthInfo {
  DWORD kind = SYNTH_VRIMI;
  std::string name;          ///< display name, in the system code page
  DWORD editorWord = 0;      ///< non-zero when the editor was open when the song was saved
  EditorPlacement placement{};
  std::string clsid;         ///< class identifier text (player-contract and DirectX kinds)
  std::string folder;        ///< the instrument's folder (player-contract kind)
  DWORD type = 0;            ///< registry "Type" (player-contract kind)
  DWORD nativeType = 0;      ///< registry "NativeType" (player-contract kind)
  DWORD catalogIndex = 0;
  std::string dllPath;       ///< full path of the VST module
  DWORD portId = 0;          ///< the song's MIDI port that feeds the instrument, 0 when none
  GUID portGuid{};
};

} // namespace synthhost
