#pragma once
// The parameter table: per parameter GUID, for reading and for setting, the value's size, the
// result of a wrong size and the handler. Handlers live beside the values they reach:
// ParamsSongMaps.cpp, ParamsTransport.cpp, ParamsSongInfo.cpp, ParamsEditing.cpp.

#include "pluginhost/access/CPlayerParameters.h"

#include <span>

namespace pluginhost::access {

using ParameterHandler = HRESULT (*)(ParameterCall& call);

/// A direction's size: a byte count, kNoDirection (the parameter cannot be used this way) or
/// kAnySize (the value is not looked at).
inline constexpr int kNoDirection = -1;
inline constexpr int kAnySize = -2;

struct ParameterDirection {
  int size = kNoDirection;
  HRESULT sizeError = E_INVALIDARG;
  ParameterHandler handler = nullptr;
  /// The handler runs without a song too; otherwise a read gives E_FAIL and a set S_OK.
  bool songless = false;
};

struct ParameterEntry {
  GUID id;
  ParameterDirection get;
  ParameterDirection set;
};

/// Every parameter, in the order they are compared.
std::span<const ParameterEntry> ParameterTable();

// Handlers.
HRESULT GetTempo(ParameterCall& call);
HRESULT GetMeter(ParameterCall& call);
HRESULT GetKey(ParameterCall& call);
HRESULT GetLoop(ParameterCall& call);
HRESULT SetLoop(ParameterCall& call);
HRESULT SetLoopRange(ParameterCall& call);
HRESULT GetPosition(ParameterCall& call);
HRESULT SetPosition(ParameterCall& call);
HRESULT GetTransport(ParameterCall& call);
HRESULT SetTransport(ParameterCall& call);
HRESULT SetPostMessage(ParameterCall& call);
HRESULT GetSendSetup(ParameterCall& call);
HRESULT SetSendSetup(ParameterCall& call);
HRESULT GetPlayTempo(ParameterCall& call);
HRESULT SetPlayTempo(ParameterCall& call);
HRESULT GetTranspose(ParameterCall& call);
HRESULT SetTranspose(ParameterCall& call);
HRESULT GetTrackValue(ParameterCall& call);
HRESULT SetTrackValue(ParameterCall& call);
HRESULT GetProjectValue(ParameterCall& call);
HRESULT SetProjectValue(ParameterCall& call);
HRESULT GetSongEnd(ParameterCall& call);
HRESULT GetSoftSynthQuery(ParameterCall& call);
HRESULT GetTimeContextOn(ParameterCall& call);
HRESULT SetTimeContextOn(ParameterCall& call);
HRESULT GetPause(ParameterCall& call);
HRESULT SetPause(ParameterCall& call);
HRESULT GetRecordSettings(ParameterCall& call);
HRESULT SetRecordSettings(ParameterCall& call);
HRESULT GetTempoMode(ParameterCall& call);
HRESULT SetTempoMode(ParameterCall& call);
HRESULT GetClickMode(ParameterCall& call);
HRESULT SetClickMode(ParameterCall& call);
HRESULT GetSongFileType(ParameterCall& call);
HRESULT GetPortChannel(ParameterCall& call);
HRESULT GetAudioFormat(ParameterCall& call);
HRESULT GetAudioPorts(ParameterCall& call);
HRESULT GetTimeContext(ParameterCall& call);
HRESULT SetTimeContext(ParameterCall& call);
HRESULT SetRestart(ParameterCall& call);
HRESULT SetDisableAutoStop(ParameterCall& call);
HRESULT GetPluginWindow(ParameterCall& call);
HRESULT SetPluginWindow(ParameterCall& call);
HRESULT SetUndoGroup(ParameterCall& call);
HRESULT SetUndoGroupEx(ParameterCall& call);

} // namespace pluginhost::access
