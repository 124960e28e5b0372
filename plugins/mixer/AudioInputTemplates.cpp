/*
 * Maps the channels of an audio input device to named mixer parts and keeps that mapping in text
 * files. SelectDeviceTemplate drives the usual path: it reads the list of default names, lets
 * LoadOrMakeTemplate find, adopt or create a file for the device, and writes the list back if the
 * name changed. Names pass IsSafeTemplateName before they are joined to a folder. Channels are
 * paired from even zero-based indexes, a layout that reading, naming and device adjustment share.
 * After loading, ApplyDeviceChannels has to run before FillBlankPartNames, because part numbers
 * depend on the final stereo flags.
 */
#include "plugins/mixer/AudioInputTemplates.h"

#include "platform/registry/Home.h"

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <system_error>

namespace mixer {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemplateSection = "Zolm Mixer Wave Device Template";
constexpr const char* kListSection = "Zolm Mixer Wave Device List";
constexpr const char* kParameterSection = "Parameter";
constexpr const char* kListFile = "_DeviceList_";
constexpr const char* kDefaultKey = "Default template";
// Written into template files and the default list alike. Readers refuse a lower number and accept
// this one or a higher one.
constexpr long kVersion = 1000;
/// No device has more channels; a file's count beyond it is not believed.
constexpr long kMaxTemplateChannels = 256;
// The "%s" is filled by a string replace, not by printf, so percent signs in a name stay literal.
// The marker must remain in the text: without it find() gives npos and replace() throws.
constexpr const char* kReplacementComment =
    "Audio Input setting \"%s\" has a syntax error, so this is a automatically created one instead of it.";

bool EqualNoCase(const std::string& a, const std::string& b) { return CodePageChars::Legacy().EqualNoCase(a, b); }

std::string ChannelSection(std::size_t number) { return "Channel " + std::to_string(number); }

std::string PartNumberName(int number) { return "Mic/Line " + std::to_string(number); }

// The error_code overload keeps a missing or unreachable path from throwing; it simply counts as
// no file.
bool IsFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

// Looks only at the owner's write bit, not at whether this process could really write. A path that
// stat() cannot read counts as not read-only.
bool IsReadOnly(const fs::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && !(info.st_mode & S_IWUSR);
}

// Creates the user folder on demand, so the first save works on a fresh home. The error is dropped
// here.
fs::path UserFile(const std::string& name) {
  const fs::path folder = GetTemplateFolder(TemplateFolder::User);
  std::error_code error;
  fs::create_directories(folder, error);
  return folder / name;
}

// Key and section names must match those in SaveTemplateFile and the two read functions. "Pair" is
// written for both halves of a pair, although reading takes it from the first half alone.
void AppendTemplateLines(TemplateText& text, const AudioInputTemplate& t) {
  text.AppendHeader(kTemplateSection);
  text.AppendKey("version", kVersion);
  text.AppendEmptyLine();
  text.AppendHeader(kParameterSection);
  text.AppendKey("Input Monitor", t.monitor ? 1L : 0L);
  text.AppendKey("Device", t.deviceName);
  text.AppendKey("Channels", static_cast<long>(t.channels.size()));
  for (std::size_t i = 0; i < t.channels.size(); ++i) {
    text.AppendEmptyLine();
    text.AppendHeader(ChannelSection(i + 1));
    text.AppendKey("Part name", t.channels[i].partName);
    text.AppendKey("Pair", t.channels[i].stereo ? 1L : 0L);
    text.AppendKey("Use", t.channels[i].used ? 1L : 0L);
  }
}

}  // namespace

AudioInputDevice BuildAudioInputDevice(const std::string& name, int channelCount, const std::vector<DWORD>& flags) {
  AudioInputDevice device;
  device.name = name;
  // A negative count becomes 0; cast directly to size_t it would ask for a huge array.
  device.channels.resize(static_cast<std::size_t>(std::max(0, channelCount)));
  for (std::size_t i = 0; i < device.channels.size(); ++i)
    device.channels[i].available = i < flags.size() && flags[i] ? 1 : 0;
  // Both halves must be available for either to be pairable, and an odd last channel keeps 0. With
  // five channels and flags 1,1,1,0,1 the pairable values are 1,1,0,0,0.
  for (std::size_t i = 0; i + 1 < device.channels.size(); i += 2) {
    const BYTE both = device.channels[i].available && device.channels[i + 1].available ? 1 : 0;
    device.channels[i].pairable = device.channels[i + 1].pairable = both;
  }
  return device;
}

bool IsUsableDevice(const AudioInputDevice& device) { return !device.name.empty() && !device.channels.empty(); }

// For the shared folder, the first listed directory that already contains the template folder
// wins. If none does, the first absolute entry is used although the folder does not exist there,
// so callers still have to test for it. The empty last path element adds the trailing separator.
fs::path GetTemplateFolder(TemplateFolder folder) {
  const fs::path tail = fs::path("zolm") / "mixer" / "templates";
  if (folder == TemplateFolder::User) return fs::path(registry::ZolmHome()) / "mixer" / "templates" / "";
  const char* dirs = std::getenv("XDG_DATA_DIRS");
  const std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
  std::string first;
  for (std::size_t at = 0; at <= list.size();) {
    const std::size_t end = std::min(list.find(':', at), list.size());
    const std::string dir = list.substr(at, end - at);
    // Steps past the colon. For "/a:/b" the starts are 0 and 3; the next would be 6, beyond the
    // size of 5, which ends the loop.
    at = end + 1;
    // Empty and relative entries are skipped, so the result never depends on the current
    // directory.
    if (dir.empty() || dir[0] != '/') continue;
    if (first.empty()) first = dir;
    std::error_code error;
    if (fs::is_directory(fs::path(dir) / tail, error)) return fs::path(dir) / tail / "";
  }
  return first.empty() ? fs::path() : fs::path(first) / tail / "";
}

// Refusing the list file's name, in any letter case, keeps a template from overwriting the list of
// defaults.
bool IsSafeTemplateName(const std::string& name) {
  return !name.empty() && name != "." && name.find('/') == std::string::npos &&
         CodePageChars::Legacy().Find(name, '\\') == std::string::npos && name.find("..") == std::string::npos &&
         name.find('\0') == std::string::npos && !EqualNoCase(name, kListFile);
}

TemplateStatus LocateTemplateFile(const std::string& name, fs::path& path) {
  path.clear();
  if (!IsSafeTemplateName(name)) return TemplateStatus::NotFound;
  const fs::path shared = GetTemplateFolder(TemplateFolder::Shared);
  // The shared folder is asked first, so a preset hides a user file of the same name.
  if (!shared.empty() && IsFile(shared / name)) {
    path = shared / name;
    return TemplateStatus::Protected;
  }
  path = GetTemplateFolder(TemplateFolder::User) / name;
  if (!IsFile(path)) return TemplateStatus::NotFound;
  // A user file without the owner's write bit is treated like a preset, which makes
  // SaveTemplateFile refuse it.
  return IsReadOnly(path) ? TemplateStatus::Protected : TemplateStatus::Writable;
}

long ReadTemplateHeader(AudioInputTemplate& t, const TemplateText& text) {
  const std::optional<long> version = text.Integer(kTemplateSection, "version");
  const std::optional<long> monitor = text.Integer(kParameterSection, "Input Monitor");
  const std::optional<std::string> device = text.Value(kParameterSection, "Device");
  const std::optional<long> count = text.Integer(kParameterSection, "Channels");
  // These checks come before any assignment, so a text lacking one of the four values leaves t as
  // it was.
  if (!version || *version < kVersion || !monitor || !device || !count) return -1;
  t.monitor = *monitor ? 1 : 0;
  t.deviceName = *device;
  return *count < 0 ? -1 : *count;
}

// Rebuilds the channel list two at a time. A missing section or key keeps the preset values, so
// count may exceed what the file holds: reading a two-channel file with count 4 yields channels 3
// and 4 as a used stereo pair without names. A negative count gives an empty list.
void ReadTemplateChannels(AudioInputTemplate& t, const TemplateText& text, long count) {
  t.channels.clear();
  count = std::min(count, kMaxTemplateChannels);
  auto read = [&](std::size_t number, AudioInputChannel& channel, bool readPair) {
    const std::string section = ChannelSection(number);
    if (std::optional<std::string> name = text.Value(section, "Part name")) channel.partName = *name;
    if (readPair)
      if (std::optional<long> pair = text.Integer(section, "Pair")) channel.stereo = *pair ? 1 : 0;
    // The second half of a stereo pair ignores its own "Use" key and stays used, like the first
    // half.
    if (!readPair && channel.stereo) return;
    if (std::optional<long> use = text.Integer(section, "Use")) channel.used = *use ? 1 : 0;
  };
  std::size_t number = 1;
  for (; count >= 2; count -= 2, number += 2) {
    AudioInputChannel first{1, 1, {}};
    read(number, first, true);
    // A stereo pair always counts as used, whatever its "Use" key says.
    if (first.stereo) first.used = 1;
    AudioInputChannel second{first.stereo, 1, {}};
    read(number + 1, second, false);
    t.channels.push_back(std::move(first));
    t.channels.push_back(std::move(second));
  }
  // With count 5 the loop takes channels 1 to 4, and channel 5 ends here as mono because it has no
  // partner.
  if (count == 1) {
    AudioInputChannel last{0, 1, {}};
    read(number, last, false);
    t.channels.push_back(std::move(last));
  }
}

// A count of 0 or more overrides the header's, which lets callers size the result to the device.
// The device name is not compared here; callers do that afterwards, when t has already been
// overwritten.
bool LoadTemplateFile(AudioInputTemplate& t, const fs::path& path, long count) {
  TemplateText text;
  text.Load(path);
  const long header = ReadTemplateHeader(t, text);
  if (header < 0) return false;
  ReadTemplateChannels(t, text, count < 0 ? header : count);
  return true;
}

bool WriteNewTemplateFile(const AudioInputTemplate& t, const std::string& name, const std::string& comment) {
  if (!IsSafeTemplateName(name)) return false;
  TemplateText text;
  if (!comment.empty()) {
    text.AppendRaw(";" + comment + "\n");
    text.AppendEmptyLine();
  }
  AppendTemplateLines(text, t);
  return text.Save(UserFile(name));
}

bool SaveTemplateFile(const AudioInputTemplate& t, const std::string& name) {
  fs::path path;
  switch (LocateTemplateFile(name, path)) {
    case TemplateStatus::NotFound:
      // A refused name also arrives here as NotFound, and WriteNewTemplateFile then rejects it.
      return WriteNewTemplateFile(t, name);
    case TemplateStatus::Protected:
      return false;
    case TemplateStatus::Writable:
      break;
  }
  // Starts from the file's present text and sets single keys in it instead of building the text
  // anew. Only sections up to the current channel count are touched; higher-numbered ones stay in
  // the text.
  TemplateText text;
  text.Load(path);
  text.SetKey(kTemplateSection, "version", kVersion);
  text.SetKey(kParameterSection, "Input Monitor", t.monitor ? 1L : 0L);
  text.SetKey(kParameterSection, "Device", t.deviceName);
  text.SetKey(kParameterSection, "Channels", static_cast<long>(t.channels.size()));
  for (std::size_t i = 0; i < t.channels.size(); ++i) {
    const std::string section = ChannelSection(i + 1);
    text.SetKey(section, "Part name", t.channels[i].partName);
    text.SetKey(section, "Pair", t.channels[i].stereo ? 1L : 0L);
    text.SetKey(section, "Use", t.channels[i].used ? 1L : 0L);
  }
  return text.Save(path);
}

// A refused name gives NotFound, so nothing is removed. A failed removal is not reported to the
// caller.
void DeleteTemplateFile(const std::string& name) {
  fs::path path;
  std::error_code error;
  if (LocateTemplateFile(name, path) != TemplateStatus::NotFound) fs::remove(path, error);
}

bool RenameTemplateFile(const std::string& oldName, const std::string& newName) {
  if (!IsSafeTemplateName(oldName) || !IsSafeTemplateName(newName)) return false;
  // The first folder holding oldName decides the result, and the file stays in that folder. If the
  // rename fails there, the other folder is not tried.
  for (TemplateFolder folder : {TemplateFolder::Shared, TemplateFolder::User}) {
    const fs::path dir = GetTemplateFolder(folder);
    if (dir.empty() || !IsFile(dir / oldName)) continue;
    std::error_code error;
    fs::rename(dir / oldName, dir / newName, error);
    return !error;
  }
  return false;
}

// Number 0 means no number. For a two-channel device "Box", number 2 gives "Box(2ch)(2)", or
// "MySetting (2) Box(2ch)" for a user copy. The channel count keeps devices of equal name but
// different size apart.
std::string MakeTemplateName(bool userCopy, const AudioInputDevice& device, int number) {
  const std::string channels = "(" + std::to_string(device.channels.size()) + "ch)";
  std::string name;
  if (userCopy)
    name = "MySetting " + (number ? "(" + std::to_string(number) + ") " : std::string()) + device.name + channels;
  else
    name = device.name + channels + (number ? "(" + std::to_string(number) + ")" : std::string());
  return CodePageChars::Legacy().Without(name, "'\\/:*?\"<>|");
}

// Tries the unnumbered name first, then 1, 2 and so on. As LocateTemplateFile looks in both
// folders, a name used by a preset is taken as well.
std::string MakeUniqueTemplateName(bool userCopy, const AudioInputDevice& device) {
  for (int number = 0;; ++number) {
    const std::string name = MakeTemplateName(userCopy, device, number);
    fs::path path;
    if (LocateTemplateFile(name, path) == TemplateStatus::NotFound) return name;
  }
}

void ClearTemplate(AudioInputTemplate& t) { t.Clear(); }

void AppendDefaultChannels(AudioInputTemplate& t, int k, int count) {
  for (; count >= 2; count -= 2) {
    ++k;
    t.channels.push_back({1, 1, PartNumberName(k)});
    t.channels.push_back({1, 1, {}});
  }
  if (count == 1) t.channels.push_back({0, 1, PartNumberName(k + 1)});
}

void MakeDefaultTemplate(AudioInputTemplate& t, const AudioInputDevice& device) {
  t.monitor = 0;
  t.deviceName = device.name;
  t.channels.clear();
  AppendDefaultChannels(t, 0, static_cast<int>(device.channels.size()));
}

// source must be a different object from t, because t's channels are cleared before source is
// read.
void AdaptTemplate(AudioInputTemplate& t, const AudioInputDevice& device, const AudioInputTemplate& source) {
  t.monitor = 0;
  t.deviceName = device.name;
  t.channels.clear();
  const std::size_t count = device.channels.size();
  std::size_t c = 0;
  for (; c + 1 < count; c += 2) {
    const int pair = static_cast<int>(c / 2);
    if (c >= source.channels.size()) {
      AppendDefaultChannels(t, pair, static_cast<int>(count - c));
      return;
    }
    t.channels.push_back(source.channels[c]);
    if (c + 1 >= source.channels.size()) {
      t.channels.push_back({0, 1, {}});
      AppendDefaultChannels(t, pair + 1, static_cast<int>(count - c - 2));
      return;
    }
    t.channels.push_back(source.channels[c + 1]);
  }
  // The odd last device channel. A copied entry may still carry a stereo flag from the source;
  // ApplyDeviceChannels clears it, since BuildAudioInputDevice never marks that channel pairable.
  if (c < count) {
    if (c < source.channels.size()) t.channels.push_back(source.channels[c]);
    else AppendDefaultChannels(t, static_cast<int>(c / 2), 1);
  }
}

// Channels beyond the device's count are treated as unavailable. When one half of a pair is
// missing, the other loses its stereo flag but keeps its used flag, so it lives on as a mono
// input.
void ApplyDeviceChannels(AudioInputTemplate& t, const AudioInputDevice& device) {
  for (std::size_t i = 0; i < t.channels.size(); ++i) {
    const AudioInputDevice::Channel c = i < device.channels.size() ? device.channels[i] : AudioInputDevice::Channel{};
    if (!c.available) t.channels[i].stereo = t.channels[i].used = 0;
    else if (!c.pairable) t.channels[i].stereo = 0;
  }
}

void FillBlankPartNames(AudioInputTemplate& t) {
  int k = 1;
  for (std::size_t i = 0; i < t.channels.size(); i += t.channels[i].stereo ? 2 : 1, ++k)
    if (t.channels[i].used && t.channels[i].partName.empty()) t.channels[i].partName = PartNumberName(k);
}

// Returns the zero-based index of the first used channel lacking a name, or -1. The second half of
// a stereo pair, at an odd index, may be blank because the first half names the part.
int FindBlankPartName(const AudioInputTemplate& t) {
  for (std::size_t i = 0; i < t.channels.size(); ++i) {
    const AudioInputChannel& c = t.channels[i];
    if (c.used && c.partName.empty() && (!c.stereo || i % 2 == 0)) return static_cast<int>(i);
  }
  return -1;
}

// Device names are compared without regard to case, but part names exactly, so changing only a
// part's capitals counts as a difference.
bool TemplatesDiffer(const AudioInputTemplate& a, const AudioInputTemplate& b) {
  if (a.monitor != b.monitor || !EqualNoCase(a.deviceName, b.deviceName) || a.channels.size() != b.channels.size())
    return true;
  for (std::size_t i = 0; i < a.channels.size(); ++i) {
    const AudioInputChannel& x = a.channels[i];
    const AudioInputChannel& y = b.channels[i];
    if (x.stereo != y.stereo || x.used != y.used || x.partName != y.partName) return true;
  }
  return false;
}

// Each file tried overwrites t, so after a false result t may hold another device's data; name
// changes only on success. Directory order is unspecified, so with several presets for one device
// the choice among them is not fixed.
bool FindFactoryTemplate(AudioInputTemplate& t, std::string& name, const AudioInputDevice& device) {
  const fs::path shared = GetTemplateFolder(TemplateFolder::Shared);
  std::error_code error;
  if (shared.empty() || !fs::is_directory(shared, error)) return false;
  for (const fs::directory_entry& entry : fs::directory_iterator(shared, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string file = entry.path().filename().string();
    if (!IsSafeTemplateName(file)) continue;
    if (LoadTemplateFile(t, entry.path(), static_cast<long>(device.channels.size())) &&
        EqualNoCase(t.deviceName, device.name)) {
      name = file;
      return true;
    }
  }
  return false;
}

// On false the caller has to store the new name, as SelectDeviceTemplate does. A matching preset
// is preferred to making a file.
bool LoadOrMakeTemplate(AudioInputTemplate& t, std::string& name, const AudioInputDevice& device) {
  const long deviceCount = static_cast<long>(device.channels.size());
  fs::path path;
  const bool found = LocateTemplateFile(name, path) != TemplateStatus::NotFound;
  if (found && LoadTemplateFile(t, path, deviceCount) && EqualNoCase(t.deviceName, device.name)) return true;
  if (FindFactoryTemplate(t, name, device)) return false;
  TemplateText text;
  long count = -1;
  // The header is read again because the attempts above may have overwritten t. A readable
  // template of another device is reused for its channels under this device's name.
  if (found && text.Load(path) && (count = ReadTemplateHeader(t, text)) >= 0) {
    // Taking the larger count keeps channels the current device lacks: with 8 in the file and 2 on
    // the device, all 8 go into the new file.
    ReadTemplateChannels(t, text, std::max(count, deviceCount));
    t.deviceName = device.name;
  } else {
    MakeDefaultTemplate(t, device);
  }
  FillBlankPartNames(t);
  const std::string asked = name;
  // A fresh name leaves the requested file untouched on disk.
  name = MakeUniqueTemplateName(false, device);
  std::string comment = kReplacementComment;
  comment.replace(comment.find("%s"), 2, asked);
  // A name with a line break would end the comment line early.
  std::replace(comment.begin(), comment.end(), '\n', ' ');
  WriteNewTemplateFile(t, name, comment);
  // Runs after the write on purpose: the file keeps the surplus channels, while the caller gets
  // only as many as the device has.
  if (t.channels.size() > device.channels.size()) t.channels.resize(device.channels.size());
  return false;
}

// Entries are gathered separately and appended only once the text has passed the checks, so false
// leaves list unchanged. Earlier entries of list stay in front, and lookups take the first match.
bool ReadTemplateDefaults(TemplateDefaultList& list) {
  TemplateText text;
  if (!text.Load(GetTemplateFolder(TemplateFolder::User) / kListFile)) return false;
  const std::optional<long> version = text.Integer(kListSection, "version");
  if (!version || *version < kVersion) return false;
  TemplateDefaultList read;
  text.ForEachSectionAfter(kListSection, [&](const std::string& section, const TemplateText::Span& body) {
    if (section.empty()) return false;
    if (const std::optional<std::size_t> cursor = text.FindKey(body, kDefaultKey))
      read.emplace_back(section, text.ReadValue(*cursor));
    return true;
  });
  list.insert(list.end(), read.begin(), read.end());
  return true;
}

// Rebuilds the whole file from list, so a caller changing one device must read the existing
// entries first or the others are lost.
bool WriteTemplateDefaults(const TemplateDefaultList& list) {
  TemplateText text;
  text.AppendHeader(kListSection);
  text.AppendKey("version", kVersion);
  for (const auto& [device, name] : list) {
    // A device name becomes a section header, and ReadTemplateDefaults does not accept an empty
    // one.
    if (device.empty()) continue;
    text.AppendEmptyLine();
    text.AppendHeader(device);
    text.AppendKey(kDefaultKey, name);
  }
  return text.Save(UserFile(kListFile));
}

// An unknown device is added with an empty name, so this lookup can lengthen the list.
std::string GetDefaultTemplate(TemplateDefaultList& list, const std::string& device) {
  for (const auto& [d, name] : list)
    if (EqualNoCase(d, device)) return name;
  list.emplace_back(device, std::string());
  return {};
}

void SetDefaultTemplate(TemplateDefaultList& list, const std::string& device, const std::string& name) {
  for (auto& [d, n] : list)
    if (EqualNoCase(d, device)) {
      n = name;
      return;
    }
  list.emplace_back(device, name);
}

// Changes the first matching entry only; false means no device had oldName as its default.
bool ReplaceDefaultTemplate(TemplateDefaultList& list, const std::string& oldName, const std::string& newName) {
  for (auto& entry : list)
    if (EqualNoCase(entry.second, oldName)) {
      entry.second = newName;
      return true;
    }
  return false;
}

bool IsDefaultTemplate(const TemplateDefaultList& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(), [&](const auto& e) { return EqualNoCase(e.second, name); });
}

// A failed read of the list leaves it empty, and the device is then handled as new. The list is
// written only when the name was replaced.
void SelectDeviceTemplate(AudioInputTemplate& t, std::string& name, const AudioInputDevice& device) {
  if (!IsUsableDevice(device)) {
    ClearTemplate(t);
    name.clear();
    return;
  }
  TemplateDefaultList list;
  ReadTemplateDefaults(list);
  name = GetDefaultTemplate(list, device.name);
  if (!LoadOrMakeTemplate(t, name, device)) {
    SetDefaultTemplate(list, device.name, name);
    WriteTemplateDefaults(list);
  }
  // Done in memory after any file was written, so a channel that is unavailable at present stays
  // as it was in the stored template.
  ApplyDeviceChannels(t, device);
  FillBlankPartNames(t);
}

// Accepts name only if its template belongs to this device, and then leaves the stored default
// alone. Otherwise name is replaced by the device's default.
void LoadNamedTemplate(AudioInputTemplate& t, std::string& name, const AudioInputDevice& device) {
  fs::path path;
  if (LocateTemplateFile(name, path) != TemplateStatus::NotFound &&
      LoadTemplateFile(t, path, static_cast<long>(device.channels.size())) && EqualNoCase(t.deviceName, device.name)) {
    ApplyDeviceChannels(t, device);
    FillBlankPartNames(t);
    return;
  }
  SelectDeviceTemplate(t, name, device);
}

void ParseTemplateTexts(const TemplateText& text) {
  AudioInputTemplate t;
  const long count = ReadTemplateHeader(t, text);
  if (count >= 0) ReadTemplateChannels(t, text, count);
  text.ForEachSectionAfter(kListSection, [&](const std::string& section, const TemplateText::Span& body) {
    // The comma expression runs FindKey for its parsing alone and still returns true for a named
    // section.
    return !section.empty() && (text.FindKey(body, kDefaultKey), true);
  });
  TemplateText copy = text;
  copy.SetKey("Channel 1", "Part name", "x");
}

}  // namespace mixer
