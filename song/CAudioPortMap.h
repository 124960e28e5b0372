#pragma once
// The audio ports of the audio device (mono or stereo channel groups of the selected driver)
// and a table of them by port id, counted from 1. The application keeps one map per direction
// from the device configuration; every song keeps copies and merges the live ports in when the
// configuration changes, so stored ports keep their ids.

#include "platform/com/HResult.h"
#include "platform/com/WinTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace song {

struct AudioPortRecord {
  std::uint32_t type = 1;      ///< 1: a port of the audio device
  std::uint32_t channels = 0;  ///< 1 mono, 2 stereo
  std::uint32_t index = 0;     ///< the port's number within the device
  std::string name;            ///< the device's name
  std::uint32_t present = 0;   ///< 1 while the device offers the port
  std::uint32_t enabled = 0;   ///< the port's channel is selected in the device settings
};

class CAudioPort {
 public:
  AudioPortRecord record;
  std::string GetName() const { return record.name; }
};

class CAudioPortMap {
 public:
  /// The first port in id order whose index is `index`; false when `index` is not below the
  /// number of ports or none matches.
  bool GetPortInfo(std::uint32_t index, AudioPortRecord& out) const;
  /// Adds `port` (owned from now on): a type-1 port of the same name (exact) and index
  /// replaces the stored one under its id; otherwise the lowest free id from 1. The id, or 0
  /// when the map cannot grow (the port is then deleted).
  std::uint16_t AddPort(std::unique_ptr<CAudioPort> port);
  void RemoveAll() { m_ports.clear(); }
  /// Copies of `other`'s ports under the same ids, replacing this map's.
  void CopyFrom(const CAudioPortMap& other);
  /// Marks every type-1 port absent and disabled, then adds copies of `other`'s ports.
  void MergeFrom(const CAudioPortMap& other);

  std::size_t GetCount() const { return m_ports.size(); }
  /// Ports by id, in increasing id order.
  const std::map<std::uint16_t, std::unique_ptr<CAudioPort>>& Ports() const { return m_ports; }
  const CAudioPort* Find(std::uint16_t id) const;

 private:
  std::map<std::uint16_t, std::unique_ptr<CAudioPort>> m_ports;
};

/// One port of the audio port table: 1 when the port is present and selected, and its index.
struct AudioPortEntry {
  DWORD enabled = 0;
  DWORD index = 0;
};

/// The audio port table handed to plug-ins: 1, the first port's name, 3, the number of ports,
/// the song's sample rate and block size, and one entry per port index. The name and the
/// entries are task memory, as is the table itself.
struct AudioPortTable {
  DWORD kind = 1;
  OLECHAR* name = nullptr;  ///< null when the map is empty
  DWORD format = 3;
  DWORD count = 0;
  DWORD sampleRate = 0;
  DWORD blockSize = 0;
  AudioPortEntry* entries = nullptr;
};

/// What a plug-in asks for: no table (count 0), or one table (count 1).
struct AudioPortTableRecord {
  DWORD count = 0;
  AudioPortTable* table = nullptr;
};

/// Fills `out` with the table of `map` (the song's audio input ports) at `sampleRate` and
/// `blockSize`; the caller frees the table, its name and its entries with CoTaskMemFree.
/// E_FAIL for a null record or when memory runs out (nothing is then left allocated); S_OK
/// with count 0 and no table for a null map. [any thread]
HRESULT MakeAudioPortTable(const CAudioPortMap* map, DWORD sampleRate, DWORD blockSize, AudioPortTableRecord* out);

/// Frees a table MakeAudioPortTable made and empties the record. [any thread]
void FreeAudioPortTable(AudioPortTableRecord& record);

} // namespace song
