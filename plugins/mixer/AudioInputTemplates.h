#pragma once
// Audio input templates: how the channels of the audio input device become the mixer's
// recording inputs, kept as small text files. Presets lie read-only in the shared folder
// (the first "zolm/mixer/templates" below $XDG_DATA_DIRS); the user's templates and the list
// of each device's default template ("_DeviceList_") lie in $ZOLM_HOME/mixer/templates.
// A template's file name is its name; names that could leave the folder are refused.
#include "plugins/mixer/MixerSettingsRecords.h"
#include "plugins/mixer/TemplateText.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace mixer {

using AudioInputTemplate = AudioInputSetting;

/// The current audio input device: per channel whether it is available and pairable.
struct AudioInputDevice {
  struct Channel {
    BYTE available = 0;
    BYTE pairable = 0;
  };
  std::string name;
  std::vector<Channel> channels;
};

/// The device from its name, channel count and the flags of its first `flags.size()` channels.
AudioInputDevice BuildAudioInputDevice(const std::string& name, int channelCount, const std::vector<DWORD>& flags);
bool IsUsableDevice(const AudioInputDevice& device);

enum class TemplateFolder { Shared, User };
/// The folder's path with a trailing separator; empty when it cannot be named.
std::filesystem::path GetTemplateFolder(TemplateFolder folder);

/// A plain file name: not empty, no separator, no "..", no NUL, not the list file.
bool IsSafeTemplateName(const std::string& name);

enum class TemplateStatus { NotFound = -1, Writable = 0, Protected = 1 };
/// The shared folder first (protected), then the user folder. Not found and refused names
/// answer the user folder's path (empty for a refused name).
TemplateStatus LocateTemplateFile(const std::string& name, std::filesystem::path& path);

/// -1 unless the text is a template; else the channel count of its header.
long ReadTemplateHeader(AudioInputTemplate& t, const TemplateText& text);
void ReadTemplateChannels(AudioInputTemplate& t, const TemplateText& text, long count);
/// Reads a template file; `count` < 0 takes the header's count.
bool LoadTemplateFile(AudioInputTemplate& t, const std::filesystem::path& path, long count = -1);
/// The whole file into the user folder, with a first comment line when one is given.
bool WriteNewTemplateFile(const AudioInputTemplate& t, const std::string& name, const std::string& comment = {});
/// Writes a new file, or updates a writable one in place; a protected one is refused.
bool SaveTemplateFile(const AudioInputTemplate& t, const std::string& name);
void DeleteTemplateFile(const std::string& name);
bool RenameTemplateFile(const std::string& oldName, const std::string& newName);

std::string MakeTemplateName(bool userCopy, const AudioInputDevice& device, int number);
std::string MakeUniqueTemplateName(bool userCopy, const AudioInputDevice& device);
void ClearTemplate(AudioInputTemplate& t);
void AppendDefaultChannels(AudioInputTemplate& t, int firstNumber, int count);
void MakeDefaultTemplate(AudioInputTemplate& t, const AudioInputDevice& device);
/// Carries `source` (a template of another device) over to `device`: its entries pair by pair
/// while they last, then the default channels; the input monitor off.
void AdaptTemplate(AudioInputTemplate& t, const AudioInputDevice& device, const AudioInputTemplate& source);
void ApplyDeviceChannels(AudioInputTemplate& t, const AudioInputDevice& device);
void FillBlankPartNames(AudioInputTemplate& t);
int FindBlankPartName(const AudioInputTemplate& t);
bool TemplatesDiffer(const AudioInputTemplate& a, const AudioInputTemplate& b);

/// Loads `name` when it is a template of `device` (true); otherwise `name` becomes a preset
/// of the device or a new template written as a replacement (false).
bool LoadOrMakeTemplate(AudioInputTemplate& t, std::string& name, const AudioInputDevice& device);
bool FindFactoryTemplate(AudioInputTemplate& t, std::string& name, const AudioInputDevice& device);

using TemplateDefaultList = std::vector<std::pair<std::string, std::string>>;
bool ReadTemplateDefaults(TemplateDefaultList& list);
bool WriteTemplateDefaults(const TemplateDefaultList& list);
std::string GetDefaultTemplate(TemplateDefaultList& list, const std::string& device);
void SetDefaultTemplate(TemplateDefaultList& list, const std::string& device, const std::string& name);
bool ReplaceDefaultTemplate(TemplateDefaultList& list, const std::string& oldName, const std::string& newName);
bool IsDefaultTemplate(const TemplateDefaultList& list, const std::string& name);
/// The device's default template, loaded or made (and then listed as its default).
void SelectDeviceTemplate(AudioInputTemplate& t, std::string& name, const AudioInputDevice& device);
void LoadNamedTemplate(AudioInputTemplate& t, std::string& name, const AudioInputDevice& device);

/// Reads template and list texts as the files do; the fuzzers' entry.
void ParseTemplateTexts(const TemplateText& text);

}  // namespace mixer
