// The mixer window's values from the document, and the user's changes to it.
#include "plugins/mixer/ui/window/CNerbMixerView.h"

#include "plugins/mixer/ui/MixerResources.h"
#include "plugins/mixer/ui/window/PartIds.h"

namespace mixerui {

namespace {

/// The marker string's hand mark applies only when it starts with a blank.
bool MarkerOn(UINT id) { return MixerString(id).startsWith(' '); }

} // namespace

// Brings one strip into line with the model. The switch handles what differs by kind; mute and
// volume are common to all and follow it.
void CNerbMixerView::RefreshStrip(CUnitWnd& strip) {
  const UINT part = strip.PartId();
  const PartRef ref = DecodePart(part);
  const PartValues values = m_model->Values(part);
  const bool busy = TransportBusy();
  switch (ref.kind) {
    case kPartGuide: {
      // A part is marked when it is the right hand, left hand or melody part and that role's
      // marker string starts with a blank. HandPart's -1 for no part matches no index.
      const bool hand = (MarkerOn(kStringRightMark) && m_model->HandPart(true) == ref.index) ||
                        (MarkerOn(kStringLeftMark) && m_model->HandPart(false) == ref.index) ||
                        (MarkerOn(kStringMelodyMark) && m_model->IsMelodyPart(ref.index));
      strip.SetHandMark(hand);
      const QString suffix = MixerString(kStringVoiceTipSuffix);
      strip.SetName(values.name, &suffix);
      strip.SetSolo(values.solo);
      strip.SetRecord(values.record);
      // Thru is not among the model's values; it comes from the document's thru switch and current
      // track.
      strip.SetThru(ThruShown(ref.index) ? 1 : 0);
      strip.ShowRecord(m_model->MidiRecordingEnabled());
      strip.SetDisabled(busy);
      break;
    }
    case kPartBacking: {
      const QString suffix = MixerString(kStringBackingTipSuffix);
      strip.SetName(values.name, &suffix);
      strip.SetDisabled(busy);
      break;
    }
    case kPartPlayback:
      strip.SetName(values.name);
      strip.SetSolo(values.solo);
      strip.SetDisabled(busy);
      break;
    case kPartRecording: {
      const bool connected = m_model->IsRecordingConnected(ref.index);
      const bool audio = m_model->AudioRecordingEnabled();
      strip.SetName(values.name);
      strip.SetSolo(values.solo);
      strip.SetRecord(values.record);
      strip.SetInputMonitor(values.input);
      // The record switch needs one condition more than the input monitor, so a connected part can
      // show the monitor without the switch.
      strip.ShowRecord(audio && connected && !m_document->IsAudioRecordingDebugDisabled());
      strip.ShowInputMonitor(audio && connected);
      // A busy transport locks just the record switch here, while the other kinds disable through
      // the strip as a whole.
      strip.RecordSwitch().Enable(!busy);
      break;
    }
    case kPartMaster:
      strip.SetName(values.name);
      strip.SetDisabled(busy);
      break;
    default: break;
  }
  strip.SetMute(values.mute);
  strip.SetVolume(values.volume);
}

// Does nothing until the layout has been built. The full layout fills m_strips and the compact one
// m_buttons, so both loops can run whichever is in use.
void CNerbMixerView::RefreshValues() {
  if (!m_model || !m_built) return;
  for (const auto& strip : m_strips) RefreshStrip(*strip);
  for (const auto& button : m_buttons) {
    const PartValues values = m_model->Values(button->ControlId());
    button->SetCheck(values.mute, TRUE);
    SetCompactCaption(*button, values.name);
    const PartRef ref = DecodePart(button->ControlId());
    const bool hand = ref.kind == kPartGuide && (m_model->HandPart(true) == ref.index ||
                                                 m_model->HandPart(false) == ref.index ||
                                                 m_model->IsMelodyPart(ref.index));
    // The caption must be set before this test, which asks whether that text was clipped. A hand
    // or melody part then loses its last blank to gain room: "Piano R" becomes "PianoR". The
    // tooltip below keeps the full name.
    if (button->IsTextClipped() && hand) {
      QString joined = values.name;
      const qsizetype blank = joined.lastIndexOf(' ');
      if (blank >= 0) SetCompactCaption(*button, joined.remove(blank, 1));
    }
    button->SetToolTip(MixerString(kStringPartMuteTip).replace("%s", values.name));
  }
}

// The buttons are tested one by one because the layouts create different ones: the recording and
// setup buttons in the full layout, the metronome in the compact one.
void CNerbMixerView::RefreshButtons() {
  if (!m_model) return;
  if (m_myRecording) {
    const int kind = m_counts.songKind;
    const bool listen = (kind == 1 || kind == 3) && m_document->IsRecordingFirst() >= 0;
    // The list is copied under the lock and examined after its release.
    const std::vector<std::int32_t> priority = [&] {
      sys::CriticalSectionLock lock(m_document->DocumentLock());
      return m_document->TrackMap().SourcePriority();
    }();
    // The button works only if source 3 is first or last of three: {3, 1, 2} and {1, 2, 3} enable
    // it, {1, 3, 2} does not. The size test comes first, so priority[1] is not read from a shorter
    // list. A disabled button keeps its last check state and tooltip.
    const bool enabled = listen && priority.size() == 3 && priority[1] != 3;
    m_myRecording->Enable(enabled);
    if (enabled) {
      // The check is the reverse of the priority: source 3 in front shows as unchecked.
      // OnMyRecording applies the same reversal on the way back.
      const bool userFirst = priority[0] == 3;
      m_myRecording->SetCheck(userFirst ? 0 : 1, TRUE);
      m_myRecording->SetToolTip(MixerString(userFirst ? kStringTipRecordingOn : kStringTipRecordingOff));
    }
  }
  if (m_setup) m_setup->Enable(!TransportBusy());
  if (m_metronome) {
    DWORD flags = 0;
    const bool click = m_document->GetTransportFlags(flags) && (flags & 0x20) != 0;
    m_metronome->SetCheck(click ? 1 : 0, TRUE);
  }
}

// The control has already changed when this runs. An answer of 0 from the model means refused, and
// whichever control the current layout has is put back to the model's value.
void CNerbMixerView::OnMute(UINT part, int on) {
  if (m_model->SetMute(part, on)) return;
  const int shown = m_model->Values(part).mute;
  if (CUnitWnd* strip = Strip(part)) strip->SetMute(shown);
  if (CSwBtn* button = PartButton(part)) button->SetCheck(shown, TRUE);
}

void CNerbMixerView::OnSolo(UINT part, int on) {
  m_model->SetSolo(part, on);
  // A solo switched on clears the others': every strip shows the document's solos again.
  for (const auto& strip : m_strips)
    if (strip->Kind() != StripKind::Master && strip->Kind() != StripKind::Backing)
      strip->SetSolo(m_model->Values(strip->PartId()).solo);
}

// Arming a guide part also selects its track, provided the document accepted it. The arms are read
// back after that selection, for all guide strips and the strip that was used, so a refused change
// is undone on screen too.
void CNerbMixerView::OnRecord(UINT part, int on) {
  const int accepted = m_model->SetRecord(part, on);
  const PartRef ref = DecodePart(part);
  if (accepted && on && ref.kind == kPartGuide) m_document->SelectGuidePartTrack(mixer::kGuidePart, ref.index);
  for (const auto& strip : m_strips)
    if (strip->Kind() == StripKind::Guide || strip->PartId() == part)
      strip->SetRecord(m_model->Values(strip->PartId()).record);
}

// A refused change puts the switch back to the model's value.
void CNerbMixerView::OnInput(UINT part, int on) {
  if (!m_model->SetInput(part, on))
    if (CUnitWnd* strip = Strip(part)) strip->SetInputMonitor(m_model->Values(part).input);
}

// A refused volume moves the fader back to the model's value.
void CNerbMixerView::OnVolume(UINT part, int value) {
  if (!m_model->SetVolume(part, value))
    if (CUnitWnd* strip = Strip(part)) strip->SetVolume(m_model->Values(part).volume);
}

// Thru is shown on a guide part only while MIDI thru is on and the part is the current one.
bool CNerbMixerView::ThruShown(int guidePart) const {
  return m_document->GetMidiThru() != 0 && m_document->IsGuidePartCurrent(mixer::kGuidePart, guidePart) != 0;
}

// The part's track is selected whether thru goes on or off, and before the strips are redrawn,
// because ThruShown depends on the current track as well as on the switch.
void CNerbMixerView::OnThru(UINT part, int on) {
  const PartRef ref = DecodePart(part);
  m_document->SelectGuidePartTrack(mixer::kGuidePart, ref.index);
  m_document->SetMidiThru(on != 0);
  for (const auto& strip : m_strips)
    if (strip->Kind() == StripKind::Guide) strip->SetThru(ThruShown(DecodePart(strip->PartId()).index) ? 1 : 0);
  // A guide part's record arm follows the current track: every part's arm is read and
  // written back so that the song's tracks agree with it again.
  for (const auto& strip : m_strips) {
    if (strip->Kind() != StripKind::Guide) continue;
    // The arm is read after the track selection above and goes to both the strip and the model, so
    // it is the state that belongs to the new track.
    const int record = m_model->Values(strip->PartId()).record;
    strip->SetRecord(record);
    m_model->SetRecord(strip->PartId(), record);
  }
}

// The button's sense is reversed: switched on, it tells the document not to put the recording
// first.
void CNerbMixerView::OnMyRecording(int on) { m_document->SetRecordingFirst(on == 0); }

void CNerbMixerView::OnMetronome(int on) { m_document->SetClickEnabled(on != 0); }

} // namespace mixerui
