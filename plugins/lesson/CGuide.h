#pragma once
// CGuide: the lesson guide and the owner of the lesson state. It has two modes, chosen with
// its two toggle buttons: timing practice (the song plays the lesson parts; the player only
// has to press a key in time, else the song stops and waits for a key) and key practice (the
// song withholds the parts' notes on the keyboard; the player must hold every expected note
// in time, else the song waits until they are held). It lights the keys the player is to
// play next on the instrument and on the on-screen keyboard, follows the song position and
// the transport, and stops and restarts the song by posting commands 5017 and 5016 to its
// own window, so that the player is driven from the UI thread after the current callback.
//
// This class is the guide's state and behaviour without a window: the window (GuideWindow)
// shows the two buttons from ButtonState and carries out the posted commands.
//
// Threads: OnTime comes from the transport thread and the UI timer, OnPartEvent from the
// transport and MIDI input threads, the rest from the UI thread; every call is made with the
// document's lesson lock held. Nothing here allocates except Initialize and the note lists.

#include "plugins/lesson/CGuide_Point.h"
#include "plugins/lesson/LessonEvents.h"
#include "platform/sys/MessageTarget.h"

#include <vector>

namespace lesson {

class CEKB_Doc;
class CPlayerAccess;
struct NoteBuffer;

/// One note-on of a part in the guide's note list: its index in the expected-note buffer
/// and the judge's three flags.
struct LessonNoteRef {
  DWORD eventIndex = 0;
  BYTE stop = 0;
  BYTE light = 0;
  BYTE reserve = 0;
};

class CGuide {
public:
  CGuide();

  /// Links the document, the view and the player access; mode 0. Returns 1. [UI thread]
  int Attach(CEKB_Doc* document, LessonView* view, CPlayerAccess* access);
  /// The window that carries out commands 5016 and 5017 (null: none). [UI thread]
  void SetWindow(sys::HWND window) { m_window = window; }
  /// Reads the settings, the part channels and the song's channel marks; builds the note
  /// lists. [UI thread]
  void Initialize();
  /// A lesson notice: parts changed (1), playing started/stopped (2, 3), loop on/off (8, 9),
  /// song data or transpose changed (10). [UI thread]
  void OnLessonNotify(int code, const tagMPMSG* message);
  /// The song position (ticks): follows locates and jumps, and judges while playing.
  /// [transport thread, UI thread]
  void OnTime(LONGLONG time);
  /// One event of a batch: a part's song note (kBatchSong), put back into the batch as the
  /// mode wants, or a key of the player (kBatchInput). [transport thread, MIDI input thread]
  void OnPartEvent(DWORD batchKind, DWORD cursor, tagMPEVENT* event);
  /// Timing practice, after OnPartEvent for an input event: the key itself is not heard; a
  /// key that restarted the song sounds the chord waited for until it is released.
  /// [MIDI input thread]
  void AfterTimingInput(DWORD cursor, tagMPEVENT* event);
  /// The score window takes a score (on) or ends: the mode buttons are disabled meanwhile.
  void SetScoring(int on);
  /// The keyboard's kind and key count: the range judged (61, 76 or 88 keys of kind 1); a
  /// change switches the mode off. [UI thread]
  void SetKeyboard(int kind, int count);
  /// Around a change of the parts: 0 reads everything again. [UI thread]
  void SuspendForPartChange(int on);
  /// A mode button was clicked (kCmdTimingButton or kCmdKeysButton), its checked state
  /// already toggled by the button. [UI thread]
  void OnModeButton(UINT command);
  /// Every lamp of the keyboard range out (the window is going). [UI thread]
  void LampsOff();

  // ---- Used by the judge ------------------------------------------------------------------
  /// Stops the song to wait for the player (posts 5017).
  void StopToWait();
  /// Goes on from the current time (posts 5016); notes up to it are no longer judged.
  void Resume();
  /// Lights the note's key on the instrument (lamp and a velocity-2 note on the guide
  /// channel) and on the on-screen keyboard; `note` is changed to what was sent.
  void LightKey(tagMPEVENT* note);
  /// The same with velocity 0 and the lamp out.
  void UnlightKey(tagMPEVENT* note);
  /// UnlightKey without the on-screen keyboard.
  void UnlightLamp(tagMPEVENT* note);

  // ---- What the window shows and the tests read ----------------------------------------------
  const ButtonState& TimingButton() const { return m_timingButton; }
  const ButtonState& KeysButton() const { return m_keysButton; }
  void SetButtonChecked(UINT command, bool checked);
  DWORD LessonMode() const { return m_mode; }
  int Running() const { return m_running; }
  int StoppedToWait() const { return m_stoppedToWait; }
  LONGLONG CurrentTime() const { return m_now; }
  int LowestNote() const { return m_lowest; }
  int HighestNote() const { return m_highest; }
  const EventTable& LitKeys() const { return m_litKeys; }
  CGuide_Point& Judge() { return m_judge; }

private:
  friend class CGuide_Point;

  void RebuildNoteLists();
  void ResetLessonState();
  void RewindReset();
  void RestartJudging();
  void ReevaluateParts();
  void SwitchModeOff();
  void SetMode(DWORD mode);
  void UpdateButtonsForParts();
  void ClearLitKeys();
  void ClearTable(EventTable& table, int& lastIndex);
  void KeyInputTiming(tagMPEVENT* event);
  void KeyInputKeys(tagMPEVENT* event);
  void Post(UINT command);
  bool AnyPartChosen() const;
  void ReadLinks();
  void SetBothButtons(bool disabled, UINT timingTip, UINT keysTip);

  CEKB_Doc* m_doc = nullptr;
  LessonView* m_view = nullptr;
  CPlayerAccess* m_access = nullptr;
  sys::HWND m_window = nullptr;

  int m_channels[4] = {-1, -1, -1, -1};  // right, left, pedal, melody
  std::vector<LessonNoteRef> m_lists[3];   // right, left, melody
  int m_running = 1;
  DWORD m_mode = LESSON_OFF;
  EventTable m_heldKeys{};
  EventTable m_litKeys{};
  int m_lastReserved = -1;
  EventTable m_reserved{};
  EventTable m_sounded{};
  int m_lastPending = -1;
  EventTable m_pending{};
  LONGLONG m_judgingStart = 0;
  int m_kind = 1;
  int m_keyCount = 88;
  int m_lowest = 21;
  int m_highest = 108;
  int m_stopOffset = 120;
  int m_reserveOffset = 480;
  LONGLONG m_now = 0;
  LONGLONG m_lastPress = 0;
  LONGLONG m_lastRelease = 0;
  DWORD m_slots[3] = {0, 0, 0};  // right, left, melody
  LONGLONG m_litChordTime[kChannelSlots] = {};
  int m_lastReservedCopy = -1;
  LONGLONG m_chordSpan = 120;
  LONGLONG m_lateLimit = 240;
  CGuide_Point m_judge;
  int m_scoring = 0;
  ButtonState m_timingButton;
  ButtonState m_keysButton;
  const NoteBuffer* m_expected[4] = {};  // melody, right, left, pedal
  int m_stoppedToWait = 0;
  int m_playing = 0;
  EventTable m_pressTable{};
  int m_resumedByKey = 0;
  int m_soundedByKey = 0;
  int m_loop = 0;
  LONGLONG m_loopStart = 0;
  LONGLONG m_loopEnd = 0;
};

} // namespace lesson
