#pragma once
// CRemoteMap: routes control changes received from MIDI controllers to unit parameters. Built
// at set-up with one row of assignments per unit from fixed defaults, overlaid with the
// assignment set "LATEST" of the file "amixrc.stg" (never written here: RemoteMapFile writes
// it), then indexed by (port, channel, controller).
//
// Threads: Init runs on the UI thread and publishes the new index under a short lock;
// ApplyEvents runs on the player's thread, holds that lock only while it walks the list and
// allocates nothing.
#include "plugins/mixer/MixerTypes.h"
#include "player/PlayerContract.h"
#include "player/PlayerInterfaces.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mixer {

class CMixer;
class CMixerUnit;

/// One assignment of a unit parameter to a controller.
struct CRemoteItem {
  DWORD port = 0;  ///< the input port id the controller's events carry
  BYTE channel = 0;
  BYTE controller = 0;
  DWORD enabled = 0;
  DWORD flag = 0;  ///< ParamChangeFlag
  DWORD sendIndex = 0;
};

/// One of the application's MIDI ports: its id and name.
struct MidiPortName {
  DWORD id = 0;
  std::string name;
};

class CRemoteMap {
 public:
  /// Rebuilds the map for `mixer`'s units: defaults, then "LATEST" of the file at `path`
  /// (empty: none), whose stored port ids are mapped by name onto `ports`; then the index.
  /// A missing or broken file, storage or stream keeps the defaults for what it lacks.
  /// [UI thread]
  void Init(const CMixer& mixer, const std::string& path, const std::vector<MidiPortName>& ports);
  /// Drops the index (no control change moves anything until the next Init). [UI thread]
  void Clear();
  /// Applies the list's control changes to their targets; an event that moved something is
  /// deleted from the list. Sets `changed` when anything moved. S_OK; E_POINTER without a
  /// list; E_FAIL when the list cannot be read. [player thread]
  HRESULT ApplyEvents(IMPEventList* list, bool& changed);

  /// The assignments of unit `index` of `kind` (empty when there is none). [UI thread]
  const std::vector<CRemoteItem>& Row(int kind, int index) const;
  /// The position of parameter `flag` (with `sendIndex` for sends) in the rows of `kind`,
  /// as the file numbers its streams; -1 when units of that kind have no such parameter.
  static int RowOf(int kind, DWORD flag, DWORD sendIndex);

 private:
  struct Target {
    std::uint64_t key;
    CMixerUnit* unit;
    DWORD flag;
    DWORD sendIndex;
  };
  struct Group {
    int kind = 0;
    std::vector<std::vector<CRemoteItem>> rows;  ///< by unit index
  };
  using Index = std::vector<Target>;  ///< sorted by key, stable in insertion order

  static std::uint64_t Key(DWORD port, BYTE channel, BYTE controller);
  void BuildDefaults(const CMixer& mixer);
  void LoadLatest(const std::string& path, const std::vector<MidiPortName>& ports);
  std::unique_ptr<Index> BuildIndex(const CMixer& mixer) const;
  static bool ApplyTo(const Target& target, BYTE value);

  std::vector<Group> m_groups;  // UI thread only
  std::mutex m_indexLock;       // guards m_index: held briefly by both threads
  std::unique_ptr<Index> m_index;
};

}  // namespace mixer
