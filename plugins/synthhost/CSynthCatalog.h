#pragma once
// CSynthCatalog: every instrument that can be loaded, found once when the host object connects
// and unchanged afterwards: player-contract instruments registered under HKLM
// "Software\MIDI Plugins", VST instruments of the VST folders, and DirectX instruments under
// HKLM "Software\Classes\MfxSoftSynths" (listed only when their adapter class is registered).
// [UI thread]
//
// A VST module is test-loaded in a process of its own only when the cache of probed modules
// (VstScanCache) knows nothing of it at its present size and modification time: a connect loads
// no module, and one that crashed or hung its probe stays out until it changes.

#include "plugins/synthhost/SynthInfo.h"

#include <string>
#include <vector>

namespace synthhost {

class CSynthCatalog {
 public:
  /// Discovers the instruments; `vstFolder` is the folder setting (empty: the default folders).
  /// The cache of probed modules is the settings folder's (VstScanCache::DefaultFile).
  explicit CSynthCatalog(const std::string& vstFolder);

  /// The first entry of a kind in `kindMask` whose name equals `name` ignoring letter case.
  bool FindByName(const std::string& name, DWORD kindMask, SynthInfo& found) const;
  /// The entry at `index` when only entries of the kinds in `kindMask` count.
  bool FindByIndex(int index, SynthInfo& found, DWORD kindMask) const;
  const std::vector<SynthInfo>& Entries() const { return m_entries; }

  /// The folders scanned for VST instruments: the setting's folder, or when it is empty the
  /// folder "vst" beside this module, ~/.vst, /usr/local/lib/vst and /usr/lib/vst.
  static std::vector<std::string> VstFolders(const std::string& vstFolder);
  /// The regular "*.so" files of `folder` (names not starting with '.'), sorted by name.
  static std::vector<std::string> VstCandidates(const std::string& folder);

 private:
  void ScanRegistryKey();
  void ScanVstFolder(const std::string& vstFolder);
  void ScanDxiKey();

  std::vector<SynthInfo> m_entries;
};

} // namespace synthhost
