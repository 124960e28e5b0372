/*
 * Builds an ordered table of loadable instruments while the constructor runs, then answers lookups
 * from it. Three scans append to the same vector in a fixed order: registered classes, VST
 * modules, DirectX classes. That order matters, because an entry's catalogIndex is its position in
 * the vector and FindByName returns the first match, so a registered class hides a VST module of
 * the same name when the mask admits both. A candidate that lacks a needed fact is skipped and the
 * scan goes on. Lookups copy the entry out and leave the caller's record alone when nothing
 * matches.
 */
#include "plugins/synthhost/CSynthCatalog.h"

#include "platform/registry/Registry.h"
#include "plugins/synthhost/VstProbe.h"
#include "plugins/synthhost/VstScanCache.h"

#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace synthhost {

namespace {

/// How long one module may take to load in its probe before it counts as hung.
constexpr std::chrono::seconds kProbeLimit{30};

constexpr char kMidiPluginsKey[] = "Software\\MIDI Plugins";
constexpr char kDxiKey[] = "Software\\Classes\\MfxSoftSynths";
constexpr char kDxiAdapterClass[] = "{B49AB5D9-E80B-4012-855D-3DD3E0A04795}";
/// The registry Type bit of a software instrument.
constexpr DWORD kSoftSynthTypeBit = 0x4;

std::string ClassKey(const std::string& clsid) { return "CLSID\\" + clsid; }

/// A server path cut before its last separator.
std::string FolderOf(const std::string& path) {
  const auto cut = path.find_last_of("\\/");
  // Accepts both separators: "C:\Synths\a.dll" gives "C:\Synths", while a bare "a.dll" comes back
  // unchanged.
  return cut == std::string::npos ? path : path.substr(0, cut);
}

/// The folder this module was loaded from.
std::string ModuleFolder() {
  Dl_info info{};
  // The address of this very function identifies the shared object that contains it. Failure gives
  // an empty string, which VstFolders takes as no folder beside the module.
  if (dladdr(reinterpret_cast<const void*>(&ModuleFolder), &info) == 0 || !info.dli_fname) return {};
  std::error_code error;
  // Resolves symbolic links, so the result is the folder of the real file; the error_code form
  // reports failure without throwing.
  const auto path = std::filesystem::canonical(info.dli_fname, error);
  return error ? std::string() : path.parent_path().string();
}

} // namespace

CSynthCatalog::CSynthCatalog(const std::string& vstFolder) {
  ScanRegistryKey();
  ScanVstFolder(vstFolder);
  ScanDxiKey();
}

void CSynthCatalog::ScanRegistryKey() {
  for (const std::string& clsid : registry::SubkeyNames(HKEY_LOCAL_MACHINE, kMidiPluginsKey)) {
    // Overlong subkey names are passed over before they are used to build further key paths.
    if (clsid.size() > 256) continue;
    const auto name = registry::ReadString(HKEY_CLASSES_ROOT, ClassKey(clsid), "");
    if (!name) continue;
    // HelpDir wins when it is present. Otherwise the folder comes from the server path, in-process
    // before local, and a class with neither is dropped.
    std::optional<std::string> folder = registry::ReadString(HKEY_CLASSES_ROOT, ClassKey(clsid) + "\\HelpDir", "");
    if (!folder) {
      for (const char* server : {"\\InprocServer32", "\\LocalServer32"}) {
        if (auto path = registry::ReadString(HKEY_CLASSES_ROOT, ClassKey(clsid) + server, "")) {
          folder = FolderOf(*path);
          break;
        }
      }
    }
    if (!folder) continue;
    const std::string key = std::string(kMidiPluginsKey) + "\\" + clsid;
    SynthInfo info;
    info.type = registry::ReadDword(HKEY_LOCAL_MACHINE, key, "Type").value_or(0);
    info.nativeType = registry::ReadDword(HKEY_LOCAL_MACHINE, key, "NativeType").value_or(0);
    // A missing Type was read as 0 and so fails this test. A Type of 0x6 contains bit 0x4 and
    // passes; 0x3 does not.
    if (!(info.type & kSoftSynthTypeBit)) continue;
    info.kind = SYNTH_VRIMI;
    info.name = *name;
    info.folder = *folder;
    info.clsid = clsid;
    // Taken before the push, so it equals the position the entry is about to get.
    info.catalogIndex = static_cast<DWORD>(m_entries.size());
    m_entries.push_back(std::move(info));
  }
}

std::vector<std::string> CSynthCatalog::VstFolders(const std::string& vstFolder) {
  // A folder from the setting replaces the default folders; it is not added to them.
  if (!vstFolder.empty()) return {vstFolder};
  std::vector<std::string> folders;
  if (const std::string beside = ModuleFolder(); !beside.empty()) folders.push_back(beside + "/vst");
  if (const char* home = std::getenv("HOME"); home && *home) folders.push_back(std::string(home) + "/.vst");
  folders.push_back("/usr/local/lib/vst");
  folders.push_back("/usr/lib/vst");
  return folders;
}

std::vector<std::string> CSynthCatalog::VstCandidates(const std::string& folder) {
  std::vector<std::string> files;
  std::error_code error;
  // A folder that is missing or unreadable sets the error and yields an empty list. An error
  // midway ends the loop and keeps the files found so far.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& path = it->path();
    const std::string name = path.filename().string();
    std::error_code kindError;
    // The file check has an error code of its own, so one unreadable entry is skipped without
    // ending the loop.
    if (name.empty() || name[0] == '.' || path.extension() != ".so" || !it->is_regular_file(kindError)) continue;
    files.push_back(path.string());
  }
  // Directory order is unspecified; sorting keeps the catalogue indexes the same from one scan to
  // the next when the files are the same.
  std::sort(files.begin(), files.end());
  return files;
}

void CSynthCatalog::ScanVstFolder(const std::string& vstFolder) {
  VstScanCache cache(VstScanCache::DefaultFile());
  const std::string tool = VstProbeTool(ModuleFolder());
  for (const std::string& folder : VstFolders(vstFolder)) {
    for (const std::string& path : VstCandidates(folder)) {
      const std::optional<VstModuleStamp> stamp = StampOf(path);
      if (!stamp) continue;
      std::optional<VstProbeResult> result = cache.Find(path, *stamp);
      if (!result) {
        result = ProbeVstModule(tool, path, kProbeLimit);
        // The probe's own answer is stored before the in-process attempt below can replace it, so
        // the verdict of that attempt does not reach the cache.
        cache.Put(path, *stamp, *result);
      }
      // Without the tool (a host module run from elsewhere than the installation) the module
      // is tried in this process, and what it gives is not kept.
      if (*result == VstProbeResult::kNoProbe)
        result = LoadsAsVstInstrument(path) ? VstProbeResult::kInstrument : VstProbeResult::kNotInstrument;
      if (*result != VstProbeResult::kInstrument) continue;
      SynthInfo info;
      info.kind = SYNTH_VSTI;
      info.dllPath = path;
      // "/usr/lib/vst/Piano.so" is listed as "Piano". Songs find their instrument by this name, so
      // renaming the file breaks the match.
      info.name = std::filesystem::path(path).stem().string();
      info.catalogIndex = static_cast<DWORD>(m_entries.size());
      m_entries.push_back(std::move(info));
    }
  }
  // A cache that cannot be written only costs the probes again at the next connect.
  cache.Save();
}

void CSynthCatalog::ScanDxiKey() {
  // Without the adapter no DirectX instrument can run: none is offered.
  if (!registry::KeyExists(HKEY_CLASSES_ROOT, ClassKey(kDxiAdapterClass))) return;
  for (const std::string& clsid : registry::SubkeyNames(HKEY_LOCAL_MACHINE, kDxiKey)) {
    const auto name = registry::ReadString(HKEY_CLASSES_ROOT, ClassKey(clsid), "");
    if (!name) continue;
    SynthInfo info;
    info.kind = SYNTH_DXI;
    info.name = *name;
    info.clsid = clsid;
    info.catalogIndex = static_cast<DWORD>(m_entries.size());
    m_entries.push_back(std::move(info));
  }
}

bool CSynthCatalog::FindByName(const std::string& name, DWORD kindMask, SynthInfo& found) const {
  for (const SynthInfo& info : m_entries) {
    if ((info.kind & kindMask) && strcasecmp(info.name.c_str(), name.c_str()) == 0) {
      found = info;
      return true;
    }
  }
  return false;
}

bool CSynthCatalog::FindByIndex(int index, SynthInfo& found, DWORD kindMask) const {
  int seen = 0;
  for (const SynthInfo& info : m_entries) {
    if (!(info.kind & kindMask)) continue;
    // Counts matching entries only. With kinds VRIMI, VSTI, VSTI and a mask of SYNTH_VSTI, index 1
    // gives the third entry, whose catalogIndex is 2. A negative index matches nothing.
    if (seen++ == index) {
      found = info;
      return true;
    }
  }
  return false;
}

} // namespace synthhost
