#pragma once
// CSynthCatalog: every instrument that can be loaded, found once when the host object connects
// and unchanged afterwards: player-contract instruments registered under HKLM
// "Software\MIDI Plugins", VST instruments of the VST folders (each one test-loaded), and
// DirectX instruments under HKLM "Software\Classes\MfxSoftSynths" (listed only when their
// adapter class is registered). [UI thread]
//
// A VST instrument's test load stays loaded until the host takes it for the instrument's first
// load (TakeProbe) or lets the rest go (ReleaseProbes): a large instrument is read once.

#include "plugins/synthhost/SynthInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace synthhost {

class CSynthTable;

class CSynthCatalog {
 public:
  /// Discovers the instruments; `vstFolder` is the folder setting (empty: the default folders).
  explicit CSynthCatalog(const std::string& vstFolder);
  /// Unloads the test loads nobody took.
  ~CSynthCatalog();
  CSynthCatalog(const CSynthCatalog&) = delete;
  CSynthCatalog& operator=(const CSynthCatalog&) = delete;

  /// The scan's test load of `info`'s instrument, still loaded and owned by no list; null when
  /// there is none (another kind, taken or released already).
  std::unique_ptr<CSynthTable> TakeProbe(const SynthInfo& info);
  /// Unloads the test loads nobody took.
  void ReleaseProbes();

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
  std::vector<std::unique_ptr<CSynthTable>> m_probes;
};

} // namespace synthhost
