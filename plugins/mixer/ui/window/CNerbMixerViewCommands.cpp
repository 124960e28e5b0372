// The mixer window's context menu and its commands.
#include "plugins/mixer/ui/window/CNerbMixerView.h"

#include "plugins/mixer/ui/MixerResources.h"
#include "plugins/mixer/ui/dialogs/CCurrentSettingsPage.h"
#include "plugins/mixer/ui/dialogs/CMixerAboutDlg.h"
#include "plugins/mixer/ui/dialogs/CMixerSettingDlg.h"
#include "plugins/mixer/ui/dialogs/CPartSelectDlg.h"
#include "plugins/mixer/ui/dialogs/CRemoteAssignDlg.h"
#include "plugins/mixer/ui/voice/CVoiceNameDlg.h"
#include "plugins/mixer/ui/voice/PartVoiceChange.h"
#include "plugins/mixer/ui/window/PartIds.h"
#include "plugins/mixer/ui/window/InsertMenu.h"
#include "plugins/mixer/ui/window/PartMenu.h"

#include <QContextMenuEvent>
#include <QMenu>

namespace mixerui {

namespace {

// Volumes that count as unchanged, 100 for the backing part and 101 for a playback part.
// CurrentMenuState compares against them and kCmdRestoreVolumes writes them, so the two places
// have to share one value or a restored song would still show as changed.
constexpr int kDefaultBacking = 100;
constexpr int kDefaultAudio = 101;
// A guide part whose voice event holds this value in byPost3 is reported as having no voice.
constexpr BYTE kNerbMixerViewCommandsNoProgram = 255;

} // namespace

// Gathers what BuildPartMenu needs to know about the transport, the song and the part under the
// mouse. The model's and document's own queries come first, outside the lock taken further down.
// Fields for another kind of part keep their MenuState defaults, as do playing and recording when
// the transport flags cannot be read.
MenuState CNerbMixerView::CurrentMenuState(PartRef part) const {
  MenuState state;
  DWORD flags = 0;
  if (m_document->GetTransportFlags(flags)) {
    state.playing = (flags & 0x1) != 0;
    state.recording = (flags & 0x2) != 0;
  }
  state.songKind = m_counts.songKind;
  state.midiRecordingEnabled = m_model->MidiRecordingEnabled();
  state.audioRecordingEnabled = m_model->AudioRecordingEnabled();
  state.aboutEnabled = m_document->IsAboutMenuEnabled();
  if (part.kind == kPartGuide) {
    state.partDeletable = m_document->CanDeleteMidiRecording(mixer::kGuidePart, part.index) != 0;
    mixer::CMPEventBox voice;
    state.partHasVoice = m_document->GetMidiPartVoice(mixer::kGuidePart, part.index, voice) &&
                         voice.Event().byPost3 != kNerbMixerViewCommandsNoProgram;
  }
  // Held to the end of the method: the part pointers handed out by the track map are used only
  // while the lock is held.
  sys::CriticalSectionLock lock(m_document->DocumentLock());
  mixer::CTrackMap& map = m_document->TrackMap();
  if (part.kind == kPartRecording) {
    const mixer::CRecAudioPartInfo* info = map.GetRecAudioPart(part.index);
    // The group is tested before it is used as an index: a part without a group has a negative one
    // and counts as having no recording.
    state.partHasRecording = info && info->group >= 0 && map.GetAudioGroup(info->group).namedTrack != 0;
  }
  // One differing volume is enough. Guide parts compare userVolume with 0, the backing part counts
  // only in song kind 1, and playback parts compare with 101: volumes 101, 101 and 90 give true.
  // Recording parts and the master strip have no say here.
  for (int i = 0; i < map.GetGuidePartCount(); ++i)
    state.volumesChanged = state.volumesChanged || map.GetGuidePart(i)->userVolume != 0;
  state.volumesChanged = state.volumesChanged || (m_counts.songKind == 1 && map.GetBackingPart().volumeScale != kDefaultBacking);
  for (int i = 0; i < map.GetPlayAudioPartCount(); ++i)
    state.volumesChanged = state.volumesChanged || map.GetPlayAudioPart(i)->volume != kDefaultAudio;
  return state;
}

// Gives an empty list while there is no model, which CurrentMenuState would otherwise dereference.
std::vector<MenuItem> CNerbMixerView::MenuFor(UINT part) const {
  if (!m_model) return {};
  const PartRef ref = DecodePart(part);
  return BuildPartMenu(CurrentMenuState(ref), ref, m_compact);
}

// Shows the menu for a part and runs the chosen command. The part is kept in m_menuPart because
// RunCommand receives only the command number; command 0 in the item list stands for a separator.
void CNerbMixerView::OnPartContextMenu(UINT part, QPoint screen) {
  const std::vector<MenuItem> items = MenuFor(part);
  m_menuPart = DecodePart(part);
  QMenu menu(this);
  for (const MenuItem& item : items) {
    if (item.command == 0) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(MixerString(item.text));
    action->setEnabled(item.enabled);
    action->setData(item.command);
  }
  // Added after the commands, so the menu can still have entries when MenuFor returned none.
  AddStripInserts(menu, m_menuPart);
  if (menu.isEmpty()) return;
  // The insert slots' items run as they are chosen; the others carry their command.
  if (QAction* chosen = menu.exec(screen); chosen && chosen->data().isValid())
    RunCommand(chosen->data().toUInt());
  else
    m_menuPart = PartRef{};
}

void CNerbMixerView::AddStripInserts(QMenu& menu, PartRef part) {
  // The audio strips and the master strip play through engine units with insert slots.
  if (m_compact || !m_document) return;
  // The lookups below copy the document pointer and the part, not the view's members, because they
  // are called again when an insert item is chosen, after this method has returned.
  mixer::CNerbMixerDocument* document = m_document;
  std::function<mixer::CMixerUnit*()> unit;
  if (part.kind == kPartMaster)
    unit = [document] { return document->MasterUnit(); };
  else if (part.kind == kPartPlayback || part.kind == kPartRecording)
    unit = [document, part] {
      return document->AudioPartUnit(part.kind == kPartPlayback ? mixer::kPlayAudioPart : mixer::kRecAudioPart,
                                     part.index);
    };
  else
    return;
  // The busy state is taken once, as the menu is built, and holds for as long as that menu is
  // open.
  AddInsertMenus(menu, *document, unit, TransportBusy());
}

// A right click on one of the window's own buttons uses that button's id as the part; a click
// elsewhere falls back to part 0.
void CNerbMixerView::contextMenuEvent(QContextMenuEvent* event) {
  UINT part = 0;
  if (auto* button = dynamic_cast<CSwBtn*>(childAt(event->pos()))) part = button->ControlId();
  OnPartContextMenu(part, event->globalPos());
}

// Runs one menu command on the part remembered in m_menuPart. The part is copied and the member
// cleared first, so no exit path leaves an old part behind. Cases that break end in RefreshValues,
// even after a cancelled dialog; cases that return skip it.
void CNerbMixerView::RunCommand(UINT command) {
  const PartRef part = m_menuPart;
  m_menuPart = PartRef{};
  DWORD flags = 0;
  // Read again instead of relying on the menu's enabled states, because playback may have started
  // while the menu was open. Unreadable flags count as not playing.
  const bool playing = m_document->GetTransportFlags(flags) && (flags & 0x1) != 0;
  switch (command) {
    case kCmdAbout: CMixerAboutDlg(this).exec(); return;
    case kCmdPartSelect: OpenPartSelect(); break;
    case kCmdChangeVoice:
      if (part.kind != kPartGuide || playing) return;
      ChangeGuidePartVoice(*m_document, part.index, this, m_runVoiceDialog);
      break;
    case kCmdSettings: OpenSettings(); break;
    case kCmdRemoteAssignments: {
      CRemoteAssignDlg dialog(*m_document, this);
      dialog.exec();
      return;
    }
    case kCmdRestoreVolumes: {
      // Fresh counts from the model bound the loops, not the m_counts the layout was built from.
      // Recording parts and the master volume are left as they are.
      const PartCounts counts = m_model->Counts();
      for (int i = 0; i < counts.guide; ++i) m_document->RestoreMidiPartVolume(mixer::kGuidePart, i);
      if (counts.songKind == 1) m_document->SetMidiPartVolume(mixer::kBackingPart, -1, kDefaultBacking);
      for (int i = 0; i < counts.playback; ++i) m_document->SetAudioPartVolume(mixer::kPlayAudioPart, i, kDefaultAudio);
      break;
    }
    case kCmdDeleteGuidePart:
      // Kind, transport and the document's permission are all checked once more just before the
      // deletion.
      if (part.kind == kPartGuide && !playing && m_document->CanDeleteMidiRecording(mixer::kGuidePart, part.index))
        m_document->DeleteMidiRecording(mixer::kGuidePart, part.index);
      break;
    case kCmdDeleteRecordingPart:
      // Builds the whole menu state anew to learn whether the part still has a recording.
      if (part.kind == kPartRecording && !playing && CurrentMenuState(part).partHasRecording)
        m_document->DeleteAudioRecording(mixer::kRecAudioPart, part.index);
      break;
    default: return;
  }
  RefreshValues();
}

// The dialog works on a local list of entries, and the document receives it only on acceptance, so
// cancelling changes nothing.
void CNerbMixerView::OpenPartSelect() {
  mixer::PartSelection entries;
  m_document->GetPickupInfo(entries);
  CPartSelectDlg dialog(entries, this);
  if (m_runPartSelect(dialog) == QDialog::Accepted) m_document->SetPickupInfo(entries);
}

// Edits copies of the current and default settings and writes both back on acceptance. The audio
// inputs are then brought into line: removed when audio recording is off, otherwise set from the
// named template if something relevant changed.
void CNerbMixerView::OpenSettings() {
  mixer::CSettingInfosCurrent current;
  m_document->GetCurrentSettings(current);
  mixer::MixerSwitches defaults = m_document->GetDefaultSettings();
  const mixer::AudioInputDevice device = m_document->GetAudioInputDevice();
  // Without a setting name audio recording is turned off. This comes before audioBefore is taken,
  // so naming a setting and enabling audio in the dialog counts as a change from off to on.
  if (current.settingName.empty()) current.switches.audioRecording = 0;
  const bool audioBefore = current.switches.audioRecording != 0;
  const std::string nameBefore = current.settingName;
  const bool audioThru = m_document->IsAudioRecordingDebugDisabled();
  auto* page = new CCurrentSettingsPage(current.switches, current.settingName, device, audioThru);
  CMixerSettingDlg dialog(page, defaults, mixer::IsUsableDevice(device), audioThru, this);
  if (dialog.exec() != QDialog::Accepted) return;
  m_document->SetDefaultSettings(defaults);
  m_document->SetCurrentSettings(current);
  if (!current.switches.audioRecording) {
    m_document->RemoveAudioInputs();
  } else {
    std::string storedName;
    mixer::AudioInputSetting stored;
    m_document->GetAudioTemplate(storedName, stored);
    std::string name = current.settingName;
    mixer::AudioInputTemplate chosen;
    mixer::LoadNamedTemplate(chosen, name, device);
    // With audio on before and after, the same name and an equal template, nothing is set. A new
    // name, audio just switched on or a differing template is each enough to store it.
    if (name != nameBefore || !audioBefore || mixer::TemplatesDiffer(chosen, stored))
      m_document->SetAudioTemplate(name, chosen);
  }
  RefreshValues();
  RefreshButtons();
}

} // namespace mixerui
