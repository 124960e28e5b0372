/*
 * Carries one voice change from the stored voice through the dialog to the document. A single
 * event holder links the steps: it starts with the part's stored voice, takes the chosen one on
 * OK, and is what gets sent at the end. The dialog must have its voice, database and part before
 * OnInitDialog, which builds its content from them.
 */
#include "plugins/mixer/ui/voice/PartVoiceChange.h"

#include "devicedb/VoiceItems.h"
#include "plugins/mixer/MixerSwitchesRegistry.h"
#include "plugins/mixer/ui/voice/CVoiceNameDlg.h"
#include "plugins/mixer/ui/voice/VoiceNaming.h"
#include "platform/registry/Registry.h"

namespace mixerui {

namespace {

constexpr BYTE kNoProgram = 255;
constexpr int kUserRecordingSong = 3;
constexpr const char* kClickMonitorValue = "ClickMonitor";

} // namespace

bool ChangeGuidePartVoice(mixer::CNerbMixerDocument& document, int part, QWidget* parent,
                          const VoiceDialogRunner& run) {
  mixer::CMPEventBox holder;
  // The holder is read only after the lookup has succeeded; program 255 marks a part without a
  // voice.
  if (!document.GetMidiPartVoice(mixer::kGuidePart, part, holder) || holder.Event().byPost3 == kNoProgram)
    return false;
  IHostDevices* devices = document.Session().HostDevices();
  if (!devices) return false;
  const tagMPEVENT& stored = holder.Event();
  GUID device{};
  devices->GetDefaultPortDriver(&device);
  IDeviceDatabase* database = document.Session().DeviceDatabase();
  const std::string key = mixer::MixerSettingsKey();

  CVoiceNameDlg dialog(document, parent);
  dialog.SetVoiceEvent(stored);
  dialog.SetDatabase(database, device);
  dialog.SetPart(stored.dwPortID, stored.dwCh, document.PlaysThroughSoftSynth());
  // A missing setting counts as 0, so click monitoring starts switched off.
  dialog.SetClickMonitor(registry::ReadDword(HKEY_CURRENT_USER, key, kClickMonitorValue).value_or(0) != 0);
  if (database) {
    DatabaseItem item = devicedb::VoiceItem(device, devicedb::VoicePatch::Of(stored));
    // Selecting comes before OnInitDialog, so the database already stands on the part's voice when
    // its page may be embedded.
    database->SelectItem(&item);
  }
  dialog.OnInitDialog();
  if (run(dialog) == QDialog::Accepted) {
    registry::WriteDword(HKEY_CURRENT_USER, key, kClickMonitorValue, dialog.ClickMonitor() ? 1 : 0);
    tagMPEVENT chosen = dialog.VoiceEvent();
    std::string name;
    if (dialog.UsesDatabase()) {
      // Without a selection from the database, the dialog's own voice event stands and the name
      // falls back to the default below.
      if (auto selected = devicedb::SelectedDatabaseVoice(*database, device)) {
        name = std::move(selected->name);
        selected->patch.CopyTo(chosen);
      }
    }
    if (name.empty()) name = DefaultVoiceName(chosen.byPost1, chosen.byPost2, chosen.byPost3).toStdString();
    registry::WriteDword(HKEY_CURRENT_USER, key, PreviousVoiceSetting(chosen.byPost1), chosen.byPost3);
    // `stored` refers to the event inside the holder, so port and channel have to be taken from it
    // before Assign replaces that event.
    chosen.dwPortID = stored.dwPortID;
    chosen.dwCh = stored.dwCh;
    holder.Assign(chosen);
    int songKind = 0;
    {
      // The lock covers just the song kind query and is released before the document is changed.
      sys::CriticalSectionLock lock(document.DocumentLock());
      songKind = document.TrackMap().GetSongKind();
    }
    const bool named = songKind == kUserRecordingSong && document.CanDeleteMidiRecording(mixer::kGuidePart, part);
    document.SetMidiPartVoice(mixer::kGuidePart, part, chosen.byPost1, chosen.byPost2, chosen.byPost3,
                              named ? name : std::string());
  }
  dialog.SendEvent(&holder.Event());
  return true;
}

} // namespace mixerui
