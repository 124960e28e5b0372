#pragma once
// Small shared pieces of the lesson: the fixed tables of player events, the batch window the
// player hands with each event batch, the tests on note events, the state of one button and
// the interfaces through which the document reaches its view and the on-screen keyboard.

#include "player/PlayerContract.h"

#include <array>

namespace lesson {

/// Lesson modes.
inline constexpr DWORD LESSON_OFF = 0;
inline constexpr DWORD LESSON_TIMING = 1;
inline constexpr DWORD LESSON_KEYS = 2;

/// Entries of each fixed event table of the lesson state.
inline constexpr int kTableSize = 32;
using EventTable = std::array<tagMPEVENT, kTableSize>;

/// The player's batch window (the record handed with an event batch); the lesson reads only
/// the batch kind word.
struct MPBatchWindow {
  LONGLONG from;
  LONGLONG thru;
  DWORD timeFormat;
  DWORD timeContext;
  DWORD batchKind;
  DWORD extra;
};
static_assert(sizeof(MPBatchWindow) == 32 && offsetof(MPBatchWindow, batchKind) == 24);

/// Batch kind bits: song events about to be played, events received from MIDI input.
inline constexpr DWORD kBatchSong = 0x1;
inline constexpr DWORD kBatchInput = 0x20;

/// A note-on record (any velocity).
inline bool IsNoteOn(const tagMPEVENT& event) { return event.eStatus == MPNOTE_ON; }
/// A note-on with a velocity: a key press.
inline bool IsKeyPress(const tagMPEVENT& event) {
  return event.eStatus == MPNOTE_ON && event.byPost2 != 0;
}

/// What a button shows: checked, disabled and its tool tip (a string id, 0 none).
struct ButtonState {
  bool checked = false;
  bool disabled = false;
  UINT toolTip = 0;
};

class CGuide;
class CGrade;

/// The on-screen keyboard as the document, the guide and the score see it. Calls from the
/// player's threads (OnTime, OnPartEvent, SetGuideLit) must not draw or allocate: they mark
/// keys and ask for a repaint. [as noted per method]
class LessonKeyboard {
public:
  virtual ~LessonKeyboard() = default;
  /// The song position. [transport thread, UI thread]
  virtual void OnTime(LONGLONG time) = 0;
  /// One event of a batch (kBatchSong or kBatchInput in `batchKind`) at `cursor`.
  /// [transport thread, MIDI input thread]
  virtual void OnPartEvent(DWORD batchKind, DWORD cursor, tagMPEVENT* event) = 0;
  /// A lesson notice. [UI thread]
  virtual void OnLessonNotify(int code, const tagMPMSG& message) = 0;
  /// The lesson mode changed. [UI thread]
  virtual void SetLessonMode(DWORD mode) = 0;
  /// Lights (on 1) or unlights one key. [any thread]
  virtual void SetGuideLit(int note, int on) = 0;
  /// Clears the lit and/or pressed keys. [any thread]
  virtual void ClearKeys(int lit, int pressed) = 0;
  /// 1 before the lesson parts change, 0 after. [UI thread]
  virtual void SuspendForPartChange(int on) = 0;
};

/// The lesson view as the document sees it: where notices go and which guide, score window
/// and keyboard it holds.
class LessonView {
public:
  virtual ~LessonView() = default;
  /// Hands a notice to the view's window; it is handled later on the UI thread. [UI thread]
  virtual void PostNotice(int code, const tagMPMSG& message) = 0;
  /// A played note for the view's open keyboard size dialog. [MIDI input thread]
  virtual void PassNoteToDialog(const tagMPEVENT& event) = 0;
  virtual CGuide& Guide() = 0;
  virtual CGrade& Grade() = 0;
  /// The on-screen keyboard; null while the view has none.
  virtual LessonKeyboard* Keyboard() = 0;
};

} // namespace lesson
