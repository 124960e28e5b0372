#pragma once
// CGrade: the score window's state. Its button starts taking a score: the song is stopped and
// put back to its start, the player starts playback and plays along, and when playback stops
// a short count-up of random numbers runs and the score shows, 0 to 100, worked out by
// CGrade_Point from the notes played and the notes of the chosen parts.
//
// The window (GradeWindow) draws the button from ButtonState and the shown score, and runs
// the count-up on its timer: 20 steps of 120 ms (CountUpStep), then FinishCountUp.
//
// Threads: OnPartEvent comes from the MIDI input thread, OnTime from the transport thread and
// the UI timer, the rest from the UI thread; every call is made with the lesson lock held.
// Recording appends to a list reserved in advance, so it allocates nothing; a full list drops
// the note.

#include "plugins/lesson/LessonEvents.h"
#include "platform/sys/MessageTarget.h"

#include <vector>

namespace lesson {

class CEKB_Doc;
class CPlayerAccess;

/// The played notes one score keeps.
inline constexpr std::size_t kPlayedNoteCapacity = 16384;
/// Steps of the count-up and the time between them.
inline constexpr int kCountUpSteps = 20;
inline constexpr int kCountUpStepMs = 120;
/// The score window's own command: run the count-up (posted to its window).
inline constexpr UINT kCmdCountUp = 4006;

class CGrade {
public:
  CGrade();

  /// Links the document, the view and the player access. Returns 1. [UI thread]
  int Attach(CEKB_Doc* document, LessonView* view, CPlayerAccess* access);
  /// The window that runs the count-up (null: none; the score then shows at once).
  void SetWindow(sys::HWND window) { m_window = window; }
  /// Reads the part channels: the button is enabled when a part is chosen. [UI thread]
  void Initialize();
  /// A lesson notice; playing stopped (3) ends a take. [UI thread]
  void OnLessonNotify(int code, const tagMPMSG* message);
  /// Keeps the last positive song position. [transport thread, UI thread]
  void OnTime(LONGLONG time);
  /// Records a key press of the player while a take runs and the song plays.
  /// [MIDI input thread]
  void OnPartEvent(DWORD batchKind, DWORD cursor, tagMPEVENT* event);
  /// A lesson mode excludes taking a score: the button is disabled. [UI thread]
  void SetLessonMode(DWORD mode);
  /// Scoring on or off, told to the document (and so to the guide). [UI thread]
  void SetScoring(int on);
  /// The button was clicked, its checked state toggled: `checked` is the new state.
  /// Starting stops and locates the player: call it without the lesson lock; it takes the
  /// lock itself. [UI thread]
  void OnScoreButton(bool checked);
  /// One count-up step: shows `randomScore` (0..999). [UI thread]
  void CountUpStep(int randomScore);
  /// After the count-up: the score shows, scoring ends and the button is unchecked.
  void FinishCountUp();

  const ButtonState& Button() const { return m_button; }
  /// The score shown (-1: none).
  int ShownScore() const { return m_shownScore; }
  int State() const { return m_state; }
  int Tolerance() const { return m_tolerance; }
  LONGLONG LastTime() const { return m_lastTime; }
  const std::vector<tagMPEVENT>& PlayedNotes() const { return m_played; }
  /// True from the end of a take until FinishCountUp.
  bool CountingUp() const { return m_countingUp; }

private:
  void Reset();
  void ReadPartChannels();
  bool AnyPartChosen() const;
  void DisableWith(UINT toolTip);
  bool Playing() const;

  CEKB_Doc* m_doc = nullptr;
  LessonView* m_view = nullptr;
  CPlayerAccess* m_access = nullptr;
  sys::HWND m_window = nullptr;
  int m_scoring = 0;
  int m_state = 0;
  int m_ownStop = 0;
  int m_channels[4] = {-1, -1, -1, -1};  // melody, right, left, pedal
  int m_tolerance = 180;
  LONGLONG m_lastTime = 0;
  std::vector<tagMPEVENT> m_played;
  int m_shownScore = -1;
  int m_pendingScore = -1;
  bool m_countingUp = false;
  bool m_loop = false;
  ButtonState m_button;
};

/// Works out one score from the played notes and the parts' expected notes.
class CGrade_Point {
public:
  /// The score, 0..100. [UI thread, lesson lock held]
  int ComputeScore(const CEKB_Doc& document, const std::vector<tagMPEVENT>& played,
                   LONGLONG endTime, int tolerance);
  DWORD Expected() const { return m_expected; }
  DWORD Wrong() const { return m_wrong; }
  DWORD Missed() const { return m_missed; }

  /// 100 minus (faults x 100 / expected), rounded half up, never below 0; 0 without expected
  /// notes.
  static int ScoreOf(DWORD expected, DWORD faults);

private:
  DWORD m_expected = 0;
  DWORD m_wrong = 0;
  DWORD m_missed = 0;
};

} // namespace lesson
