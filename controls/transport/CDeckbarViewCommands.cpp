// The panel's commands and how it follows the player's messages.
#include "controls/transport/CDeckbarDocument.h"
#include "controls/transport/CDeckbarView.h"
#include "controls/transport/DeckbarIds.h"

#include <algorithm>
#include <climits>

namespace transport {

namespace {

/// The ranges shown before a song end is known, and for a song end of 0.
constexpr std::int64_t kEmptySongRange = kDefaultSongEnd;

// Keeps the low 32 bits of a time for the slider's int interface: a time from 0 to INT_MAX comes
// through unchanged.
int Low32(std::int64_t value) { return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value))); }

// Saturates instead of cutting bits: -5 becomes 0, and a song end above INT_MAX becomes INT_MAX,
// so the slider's range never gets a negative maximum.
int SliderValue(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX)); }

} // namespace

void CDeckbarView::HandleMessage(UINT message, LPARAM lParam) {
  switch (message) {
    case kMsgTimeMoved: OnTimeMoved(); break;
    case kMsgSpeedChanged: RefreshSpeed(true); break;
    case kMsgTransportChanged: {
      // A change of the record-ready channels comes with no word; taken as 0 it would read as
      // "record off" while record is armed and switch a suspended loop back on.
      DWORD word = static_cast<DWORD>(lParam);
      if (word == 0) m_document->ReadTransport(&word);
      OnTransportState(word);
      break;
    }
    // Only the markers move here. The loop button's picture is redrawn by RefreshLoop, which the
    // transport and connection messages reach.
    case kMsgLoopChanged: RefreshLoopRange(); break;
    case kMsgConnectionChanged: RefreshAll(); break;
    case kMsgSetupSent:
      RefreshLocationAndEnd();
      // The suspension is forgotten without switching the loop back on, unlike EndLoopSuspension,
      // which would send a SetLoop to the player.
      m_bLoopSuspended = false;
      break;
    case kMsgRepaint: update(); break;
    default: break;
  }
}

void CDeckbarView::OnCommand(UINT command) {
  switch (command) {
    case kCmdPlayLarge:
    case kCmdPlaySmall: OnPlay(); break;
    case kCmdRecord: OnRecordToggle(); break;
    case kCmdStop: OnStop(); break;
    case kCmdStopAndReturn:
      OnStop();
      // Must come before GoToStart, which asks IsLoopOn whether to go to the loop's start or to 0.
      EndLoopSuspension();
      GoToStart();
      break;
    case kCmdGoToStart: GoToStart(); break;
    case kCmdRewind:
    case kCmdLocationBack: m_document->LocateMeasureStart(); break;
    case kCmdFastForward:
    case kCmdLocationForward: m_document->LocateForward(); break;
    case kCmdLoop: m_document->SetLoop(!m_document->IsLoopOn(), TRUE); break;
    case kCmdLoopStart: SetLoopStart(); break;
    case kCmdLoopEnd: SetLoopEnd(); break;
    case kCmdBeatForward: StepBeat(1); break;
    case kCmdBeatBack: StepBeat(-1); break;
    case kCmdFullSpeed:
    case kCmdHalfSpeed: OnSpeed(command); break;
    default: break;
  }
}

// ---- Commands -------------------------------------------------------------------------------

void CDeckbarView::OnPlay() {
  // Play while already playing sends nothing to the player outside pattern 0; in pattern 0 it
  // takes the whole OnStop path.
  if (m_document->IsPlaying()) {
    // The full bar has no Stop button of its own: its Play stops.
    if (m_pattern == 0) OnStop();
    return;
  }
  // The button changes before the request goes out. The player's next transport message sets it
  // again through OnTransportState, so the player's word has the last say.
  ShowPlaying(true);
  m_document->Play();
}

void CDeckbarView::OnRecordToggle() {
  if (m_document->IsRecordOn()) {
    UpdateRecordButton(false);
    m_document->SetRecord(FALSE);
  } else {
    UpdateRecordButton(true);
    m_document->SetRecord(TRUE);
  }
}

void CDeckbarView::OnStop() {
  // Only the picture depends on the state; the Stop request below goes out even when the player is
  // idle. If record is merely armed, the record button goes off at once, while during playback it
  // waits for the transport message.
  if (m_document->IsPlaying()) {
    ShowPlaying(false);
  } else if (m_document->IsRecordOn() && UsesLargePlay(m_pattern)) {
    UpdateRecordButton(false);
  }
  m_document->Stop();
}

// Does nothing unless OnTransportState switched the loop off itself, so a loop the user left off
// stays off. The flag is cleared before SetLoop, so a nested call would find nothing left to do.
void CDeckbarView::EndLoopSuspension() {
  if (!m_bLoopSuspended) return;
  m_bLoopSuspended = false;
  m_document->SetLoop(TRUE, TRUE);
}

void CDeckbarView::GoToStart() {
  std::int64_t target = 0;
  if (m_document->IsLoopOn()) m_document->GetLoopRange(&target, nullptr);
  m_document->SetLocation(target, TRUE);
}

// The new start keeps the old end, unless the location lies past it; then the old end becomes the
// start, which keeps the range in order. With a loop of 100 to 400, location 250 gives 250 to 400
// and location 500 gives 400 to 500.
void CDeckbarView::SetLoopStart() {
  std::int64_t location = 0, start = 0, end = 0;
  m_document->ReadLocation(&location);
  m_document->GetLoopRange(&start, &end);
  if (location > end)
    m_document->SetLoopRange(end, location, TRUE);
  else
    m_document->SetLoopRange(location, end, TRUE);
}

// Mirror of SetLoopStart. With a loop of 100 to 400, location 250 gives 100 to 250, and location
// 50 gives 50 to 100.
void CDeckbarView::SetLoopEnd() {
  std::int64_t location = 0, start = 0, end = 0;
  m_document->ReadLocation(&location);
  m_document->GetLoopRange(&start, &end);
  if (location < start)
    m_document->SetLoopRange(location, start, TRUE);
  else
    m_document->SetLoopRange(start, location, TRUE);
}

// Lands on the start of a beat, because the tick passed on is 0: from beat 3, tick 200, a step
// forward asks for beat 4, tick 0, and a step back for beat 2, tick 0. A beat outside the measure
// is left to MeasureToTime, and if either conversion fails the position stays put.
void CDeckbarView::StepBeat(int beats) {
  long measure = 0, beat = 0, tick = 0;
  std::int64_t time = 0;
  if (!m_document->TimeToMeasure(m_document->GetLocation(), &measure, &beat, &tick) ||
      !m_document->MeasureToTime(measure, beat + beats, 0, &time))
    return;
  // The cached location follows with the player's next time message.
  m_document->WritePosition(std::max<std::int64_t>(0, std::min(time, m_document->CachedSongEnd())));
}

void CDeckbarView::OnSpeed(UINT command) {
  m_document->SetPlaySpeed(command == kCmdHalfSpeed ? 50 : 100, TRUE);
  // With false the buttons are redrawn from the document's value, without asking the player for
  // its speed.
  RefreshSpeed(false);
}

// ---- Following the player -------------------------------------------------------------------

void CDeckbarView::ShowPlaying(bool playing) {
  m_playingShown = playing;
  if (UsesSmallPlay(m_pattern)) {
    // Shown and hidden only: pattern 4's buttons keep the pictures the page gave them.
    Button(kSmallPlay)->setVisible(!playing);
    Button(kSmallStop)->setVisible(playing);
  } else {
    RecreateButton(kLargePlay, playing);
  }
}

// Record and loop do not run together. A word with both bits set switches the loop off and notes
// the suspension; further words with the record bit change nothing in it; the first word without
// that bit switches the loop on again through EndLoopSuspension.
void CDeckbarView::OnTransportState(DWORD word) {
  const bool playing = (word & kTransportPlaying) != 0;
  ShowPlaying(playing);
  m_toolTipsActive = !playing;
  if (!playing) RefreshSongEnd();
  if (word & kTransportRecord) {
    if (!m_bLoopSuspended && (word & kTransportLoop)) {
      m_bLoopSuspended = true;
      m_document->SetLoop(FALSE, TRUE);
    }
    if (UsesLargePlay(m_pattern)) UpdateRecordButton(true);
  } else {
    EndLoopSuspension();
    if (UsesLargePlay(m_pattern)) UpdateRecordButton(false);
  }
  // Follows the suspension handling, so the button and markers are drawn from the loop state after
  // any SetLoop above.
  RefreshLoop();
  UpdateEnableState();
}

void CDeckbarView::OnTimeMoved() {
  std::int64_t location = 0;
  m_document->ReadLocation(&location);
  // FALSE travels along as the notify argument of the value report, whereas a slider drag or a
  // typed position passes TRUE.
  m_locationDisplay.SetLocation(location, FALSE);
  m_slider.Slider().setValue(Low32(location));
}

void CDeckbarView::RefreshAll() {
  RefreshPlayState();
  RefreshLocationAndEnd();
  RefreshLoop();
  RefreshSpeed(true);
  RefreshLoopRange();
  UpdateEnableState();
}

void CDeckbarView::RefreshPlayState() {
  const bool playing = m_document->IsPlaying();
  ShowPlaying(playing);
  m_toolTipsActive = !playing;
  if (UsesLargePlay(m_pattern)) UpdateRecordButton(m_document->IsRecordOn());
}

void CDeckbarView::RefreshLocationAndEnd() {
  std::int64_t location = 0;
  m_document->ReadLocation(&location);
  ShowRange(m_document->GetSongEnd(FALSE), &location);
}

void CDeckbarView::RefreshSongEnd() { ShowRange(m_document->GetSongEnd(TRUE), nullptr); }

// A null `location` changes the ranges and leaves the shown position alone. With an end of 0 or
// less, kEmptySongRange becomes the upper limit and the position shown is 0, whatever `location`
// holds. The range is set first, so the position meets the new limits.
void CDeckbarView::ShowRange(std::int64_t end, const std::int64_t* location) {
  const bool empty = end <= 0;
  const std::int64_t last = empty ? kEmptySongRange : end;
  m_locationDisplay.SetRange(0, last);
  m_slider.Slider().setRange(0, SliderValue(last));
  if (!location) return;
  const std::int64_t shown = empty ? 0 : *location;
  m_locationDisplay.SetLocation(shown, FALSE);
  m_slider.Slider().setValue(Low32(shown));
}

void CDeckbarView::RefreshLoop() {
  RecreateButton(kLoopButton, m_document->IsLoopOn());
  RecreateButton(kLoopStart);
  RecreateButton(kLoopEnd);
  RefreshLoopRange();
  UpdateLoopMarkers();
}

void CDeckbarView::RefreshLoopRange() {
  std::int64_t start = 0, end = 0;
  m_document->GetLoopRange(&start, &end);
  m_slider.Slider().SetMarkers(Low32(start), Low32(end));
  m_slider.Slider().update();
}

void CDeckbarView::UpdateLoopMarkers() {
  // An armed record wins over the loop: with both on the style is 2, with only the loop 1, with
  // neither 0.
  const int style = m_document->IsRecordOn() ? 2 : m_document->IsLoopOn() ? 1 : 0;
  // update() only schedules the repaint, so the style set two lines below is in place when the
  // slider paints.
  if (style != m_nMarkerStyle) m_slider.Slider().update();
  m_nMarkerStyle = style;
  m_slider.Slider().SetMarkerStyle(style);
}

void CDeckbarView::RefreshSpeed(bool fromPlayer) {
  if (fromPlayer) {
    int flag = 0;
    // Stores the player's speed in the document; ShownSpeed is read after this, so the buttons
    // follow the player.
    m_document->SetPlaySpeed(m_document->GetPlaySpeed(&flag), FALSE);
  }
  const int speed = m_document->ShownSpeed();
  CRgnPushButton* full = Button(kFullSpeed);
  CRgnPushButton* half = Button(kHalfSpeed);
  // The disabled button shows the speed in force.
  if (speed == 100) full->Disable(); else full->Enable();
  if (speed == 50) half->Disable(); else half->Enable();
  full->Paint();
  half->Paint();
}

void CDeckbarView::UpdateEnableState() {
  const bool wanted = !m_document->IsRecording();
  // The early return spares the four buttons a rebuild on every transport message. The flag starts
  // as true, matching widgets that start enabled.
  if (m_displayEnabled == wanted) return;
  m_displayEnabled = wanted;
  m_locationDisplay.setEnabled(wanted);
  m_slider.setEnabled(wanted);
  for (PanelWidget widget : {kRewind, kFastForward, kLocationForward, kLocationBack}) RecreateButton(widget);
}

void CDeckbarView::UpdateRecordButton(bool on) {
  RecreateButton(kRecordButton, on);
  CRgnPushButton* record = Button(kRecordButton);
  CRgnPushButton* play = Button(kLargePlay);
  // Put back first, so that "start recording" does not linger on the play button when record goes
  // off or when no channel is ready and the method returns early.
  play->SetToolTipText(DeckbarString(kStrTipPlay));
  if (!m_document->HasRecordReadyChannel()) {
    record->SetToolTipText(DeckbarString(kStrRecordUnavailable));
    return;
  }
  if (on) {
    record->SetToolTipText(DeckbarString(kStrRecordOnAwaiting));
    play->SetToolTipText(DeckbarString(kStrPlayStartRecording));
  } else {
    record->SetToolTipText(DeckbarString(kStrRecordOff));
  }
}

void CDeckbarView::OnSliderScroll(int code, int position) {
  // The drag's end is not a move: the position was taken with the last one.
  if (code == SB_ENDSCROLL) return;
  m_locationDisplay.update();
  // The display is the way to the player: SetLocation shows the measure and beat, then reports the
  // time, which OnValueChange hands to the document.
  m_locationDisplay.SetLocation(position, TRUE);
}

void CDeckbarView::OnValueChange(UINT id, int kind, std::int64_t value, BOOL notify) {
  // Reports with another id or value kind are ignored.
  if (id == kCmdLocationDisplay && kind == kValueKindTime) m_document->SetLocation(value, notify);
}

} // namespace transport
