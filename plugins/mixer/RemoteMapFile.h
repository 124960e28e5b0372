#pragma once
// Writing the remote control file "amixrc.stg" that CRemoteMap reads: its assignment set
// "LATEST" with the MIDI ports the set refers to and one stream per assigned parameter, and
// the text form in which a user writes those assignments.
#include "plugins/mixer/CRemoteMap.h"

#include <string>
#include <vector>

namespace mixer {

/// One parameter of one unit moved by one controller.
struct RemoteAssignment {
  int kind = 0;  ///< kUnitCh ... kUnitMaster
  int unit = 0;
  DWORD flag = 0;  ///< ParamChangeFlag
  DWORD sendIndex = 0;
  DWORD port = 0;     ///< a port id of the ports list
  BYTE channel = 0;   ///< 0-15
  BYTE controller = 0;
};

struct RemoteMapSetup {
  std::vector<MidiPortName> ports;
  std::vector<RemoteAssignment> assignments;
};

/// Reads the text form, one entry a line ('#' starts a comment):
///   port ID NAME             a MIDI port by its name, with the id the assignments use
///   KIND UNIT PARAM PORT CHANNEL CONTROLLER
/// KIND is CH, EFF, BUS, AUX or MASTER, UNIT counts from 0, PARAM is one of fader, pan,
/// panleft, panright, balance, mute, solo, eff1-eff4 and aux1-aux4 (as the kind offers it),
/// CHANNEL is 1-16 and CONTROLLER 0-127. False with `error` naming the line on a fault.
bool ParseRemoteMapText(const std::string& text, RemoteMapSetup& setup, std::string& error);

/// The assignments `map` holds (those switched on, on a port of `ports`), with `ports`: what
/// WriteRemoteMapFile writes back as it is. [UI thread]
RemoteMapSetup SetupOf(const CRemoteMap& map, const std::vector<MidiPortName>& ports);

/// The assignment as one line of the text form ("CH 0 fader 1 1 7"); "" for a parameter the
/// kind has not.
std::string FormatRemoteAssignment(const RemoteAssignment& assignment);

/// The kind words of the text form, and the parameter names units of `kind` offer, in the
/// order of the text form.
std::vector<std::string> RemoteKindWords();
std::vector<std::string> RemoteParameterNames(int kind);

/// Replaces the file at `path` with a compound file whose "LATEST" holds `setup`; written to
/// a temporary file that is renamed over the old one, so a failure leaves it as it was.
/// False with `error` on a fault (an assignment whose kind has no such parameter included).
bool WriteRemoteMapFile(const std::string& path, const RemoteMapSetup& setup, std::string& error);

}  // namespace mixer
