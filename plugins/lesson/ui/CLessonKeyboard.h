#pragma once
// CLessonKeyboard: the lesson view's keyboard picture (690 x 85) of 61, 76 or 88 keys. It
// shows the keys the player holds and the keys that are lit: in a lesson the guide lights
// them (SetGuideLit); with no lesson the keyboard follows playback itself, lights the lesson
// parts' notes while they sound and forwards those notes to the instrument on the guide
// channel with its key-lamp records, so that the instrument's lamps follow the song.
//
// Threads: OnTime, OnPartEvent and SetGuideLit come from the player's threads, the rest
// from the UI thread; every call but painting is made with the document's lesson lock held.
// The player's threads only change the key arrays (atomics) and mark the keys they changed;
// the window's timer turns the marks into repaints of just those keys on the UI thread.

#include "plugins/lesson/KeyboardLayout.h"
#include "plugins/lesson/LessonEvents.h"
#include "plugins/lesson/ui/PictureSession.h"
#include "shared/pictures/CPngImage.h"

#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <array>
#include <atomic>
#include <vector>

namespace lesson {

class CEKB_Doc;
class CPlayerAccess;
struct NoteBuffer;

/// One note-on of a lesson part in the keyboard's note lists.
struct KeyNoteRef {
  DWORD eventIndex = 0;
  BYTE note = 0;
  BYTE shown = 0;  ///< 1 while the note is shown lit
};

class CLessonKeyboard final : public QWidget, public LessonKeyboard {
public:
  explicit CLessonKeyboard(QWidget* parent = nullptr);
  ~CLessonKeyboard() override;

  /// Links the document, the view and the player access; 0 when any is null. [UI thread]
  int Attach(CEKB_Doc* document, LessonView* view, CPlayerAccess* access);
  /// Loads the three backgrounds; FALSE when any is missing. [UI thread]
  BOOL Create();
  /// Reads the parts, key count, lesson mode, transpose, playing bit and display type from
  /// the document and loads the key pictures. [UI thread]
  void Initialize();

  // ---- LessonKeyboard -----------------------------------------------------------------------
  void OnTime(LONGLONG time) override;
  void OnPartEvent(DWORD batchKind, DWORD cursor, tagMPEVENT* event) override;
  void OnLessonNotify(int code, const tagMPMSG& message) override;
  void SetLessonMode(DWORD mode) override;
  void SetGuideLit(int note, int on) override;
  void ClearKeys(int lit, int pressed) override;

  /// A new keyboard size (`kind` is not used here): background and key pictures. [UI thread]
  void SetKeyCount(int kind, int count);
  /// 1 hides the keyboard, 0 and 2 show it. [UI thread]
  void SetDisplayType(int type);
  /// 1 before the lesson parts change (lit keys cleared, drawing paused); 0 after, which
  /// rebuilds the note lists and catches up with the song position. [UI thread]
  void SuspendForPartChange(int on) override;

  int KeyCount() const { return m_range->keys; }
  bool ImagesLoaded() const { return m_imagesLoaded; }
  bool IsLit(int note) const { return m_lit[note & 0x7F].load() != 0; }
  bool IsPressed(int note) const { return m_pressed[note & 0x7F].load() != 0; }
  /// The window area of the keys changed since the last call (the timer repaints it).
  /// [UI thread]
  QRegion TakeChangedArea();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void ForwardPartEvent(DWORD cursor, const tagMPEVENT& event);
  void InsertLampRecord(const tagMPEVENT& event, LONGLONG time, BYTE command, int note);
  void OnKeyInput(const tagMPEVENT& event);
  void FollowPart(int list, LONGLONG time);
  void WrapPart(int list, LONGLONG time);
  const NoteBuffer* ListNotes(int list) const;
  bool PartChosen(int list) const { return m_partChannels[list] != -1; }
  void ReadPartChannels(int channels[3]) const;
  void RebuildNoteLists();
  BOOL LoadKeyPictures();
  void SelectBackground();
  KeyLook LookOfKey(int note) const;
  void MarkKey(int note);
  void MarkAll() { m_allChanged = true; }
  void FlushChanges();

  DWORD m_lessonMode = LESSON_OFF;
  int m_transpose = 0;
  int m_loop = 0;
  LONGLONG m_loopStart = 0;
  LONGLONG m_loopEnd = 0;
  LONGLONG m_lastLoopTime = 0;
  int m_guideChannel = -1;
  bool m_shown = true;
  bool m_active = true;
  bool m_imagesLoaded = false;
  bool m_suspended = false;
  int m_playing = 0;
  std::array<std::atomic<BYTE>, 128> m_lit{};
  std::array<std::atomic<BYTE>, 128> m_pressed{};
  std::vector<KeyNoteRef> m_lists[3];  // right hand, left hand, melody
  const KeyRange* m_range = &RangeFor(88);
  int m_partChannels[3] = {-1, -1, -1};  // right hand, left hand, melody
  PictureSession m_session;
  pictures::CPngImage m_backgrounds[kRangeCount];
  pictures::CPngImage* m_background = nullptr;
  pictures::CPngImage m_keys[kKeyPictureCount];
  CEKB_Doc* m_doc = nullptr;
  LessonView* m_view = nullptr;
  CPlayerAccess* m_access = nullptr;
  std::atomic<std::uint64_t> m_changed[2] = {0, 0};
  std::atomic<bool> m_allChanged{false};
  QTimer m_repaint;
};

} // namespace lesson
