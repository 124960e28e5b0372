#pragma once
// CPart_Setup: which of the song's parts can be practised, and the student's choice among
// them: the melody alone, or the left hand, the right hand or both. It finds the candidate
// channels from the song's marks (the guide-track mark for the hands, the lyric cue for the
// melody), checks that the song has its sixteen part tracks with notes, chooses the guide
// channel of the keyboard's lamps, stores the chosen parts in the document, keeps the
// keyboard's guide channel selection and the project's key-light channel in step, and tells
// the keyboard, the score window and the guide when the parts change (notice 1).
//
// This class is the panel's state and behaviour without a window: PartSetupWindow shows the
// three buttons from ButtonState and hands their clicks here. [UI thread]

#include "plugins/lesson/LessonEvents.h"

namespace lesson {

class CEKB_Doc;
class CPlayerAccess;

/// The panel's buttons, in their order on the strip.
enum PartButton : int { kMelodyButton = 0, kLeftHandButton = 1, kRightHandButton = 2 };
inline constexpr int kPartButtonCount = 3;
/// A track's switch that takes it out of the lesson (flag bit 1).
inline constexpr DWORD kTrackMuted = 0x2;

class CPart_Setup {
public:
  /// Keeps the three links; FALSE when any is null.
  BOOL Attach(CEKB_Doc* document, LessonView* view, CPlayerAccess* access);
  /// Remembers the master track, detects the parts and loads their notes.
  void Initialize();
  /// A lesson notice of the document.
  void OnLessonNotify(int code, const tagMPMSG& message);
  /// The keyboard's steps and keys changed.
  void SetKeyboard(int steps, int keys);
  /// A part button was clicked (kCmdMelodyButton, kCmdLeftHandButton, kCmdRightHandButton);
  /// `checked`: its state after the click.
  void OnPartButton(UINT command, bool checked);
  /// Notice 1 to the keyboard, the score window and the guide.
  void NotifyPartsChanged();
  /// FALSE when no part is chosen; else unchecks the buttons and clears the parts.
  BOOL ClearParts();
  /// The notes of the four candidates, with the components paused meanwhile.
  void ReloadPartNotes();
  /// Finds the candidates, offers their buttons, chooses the guide channel and sets the
  /// keyboard's lamps for the chosen parts.
  void DetectParts();
  /// The guide channel for a song of sixteen or thirty-two part tracks.
  int ChooseGuideChannel();

  const ButtonState& Button(int button) const { return m_buttons[button]; }
  /// The candidate channel of a part slot (kMelody, kRightHand, kLeftHand, kPedal); -1 none.
  int Candidate(int part) const { return m_candidates[part]; }

private:
  void SetReloading(int on);
  void SetParts(int melody, int right, int left, int pedal);
  void ClearAllParts() { SetParts(-1, -1, -1, -1); }
  void SetAllToolTips(UINT text);
  void DisableAll(UINT toolTip);
  bool Playing() const;
  bool Connected() const;
  bool ValidPartTracks();
  const _MPTRACKINFO* RecordOnChannel(int channel) const;
  bool Offered(int channel);
  void CheckChosenButtons();
  void SelectLamps(int guideChannel);
  void OnKeyLightChannelChanged();
  void OnTrackSwitched(const tagMPMSG& message);
  void OnSongSetUp();

  CEKB_Doc* m_doc = nullptr;
  LessonView* m_view = nullptr;
  CPlayerAccess* m_access = nullptr;
  ButtonState m_buttons[kPartButtonCount];
  int m_candidates[4] = {-1, -1, -1, -1};  // melody, right, left, pedal
  int m_flaggedChannel = -1;
  _MPTRACKINFO m_records[16] = {};
  int m_steps = -1;
  DWORD m_masterTrack = 0;
  BOOL m_thruOk = TRUE;
};

} // namespace lesson
