#pragma once
// The common set-up of the lesson's tests: a scratch registry and runtime folder, a fake
// player with a master track on port 7, a message-box recorder, and a view that owns a guide
// and a score window and records the notices it is handed.

#include "platform/com/ComPtr.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/FakeMessageBoxService.h"
#include "platform/sys/FakeMessageTarget.h"
#include "platform/sys/tests/TestFolder.h"
#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/CGrade.h"
#include "plugins/lesson/CGuide.h"
#include "plugins/lesson/tests/LessonFakePlayer.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <utility>

namespace lessontest {

inline constexpr DWORD kKeyboardPort = 7;

/// Counts what the document and the guide hand the on-screen keyboard.
class CountingKeyboard final : public lesson::LessonKeyboard {
public:
  std::atomic<int> partEvents{0};
  std::atomic<int> lit{0};
  std::array<std::atomic<int>, 128> shownLit{};  ///< per note: 1 while the key shows lit
  std::vector<int> notices;  ///< the codes of the lesson notices, in order [UI thread]
  void OnTime(LONGLONG) override {}
  void OnPartEvent(DWORD, DWORD, tagMPEVENT*) override { ++partEvents; }
  void OnLessonNotify(int code, const tagMPMSG&) override { notices.push_back(code); }
  void SetLessonMode(DWORD) override {}
  void SetGuideLit(int note, int on) override {
    lit += on ? 1 : -1;
    shownLit.at(static_cast<std::size_t>(note)) = on ? 1 : 0;
  }
  void ClearKeys(int, int) override {}
  void SuspendForPartChange(int) override {}
};

class TestView final : public lesson::LessonView {
public:
  std::vector<std::pair<int, tagMPMSG>> notices;
  void PostNotice(int code, const tagMPMSG& message) override { notices.emplace_back(code, message); }
  void PassNoteToDialog(const tagMPEVENT&) override {}
  lesson::CGuide& Guide() override { return guide; }
  lesson::CGrade& Grade() override { return grade; }
  lesson::LessonKeyboard* Keyboard() override { return &keyboard; }
  CountingKeyboard keyboard;
  lesson::CGuide guide;
  lesson::CGrade grade;
};

class LessonTest : public ::testing::Test {
protected:
  registry::testing::TestHome home;
  sys::test::TestFolder runtime;
  sys::test::ScopedEnv runtimeEnv{"XDG_RUNTIME_DIR", runtime.Path()};
  sys::FakeMessageBoxService boxes;
  sys::ScopedMessageBoxService boxGuard{boxes};
  com::ComPtr<LessonFakePlayer> player = com::MakeObject<LessonFakePlayer>();
  com::ComPtr<FakeOutput> output = com::MakeObject<FakeOutput>();
  SongTrack* master = nullptr;

  LessonTest() { master = &player->AddTrack(0, 0, kKeyboardPort); }

  /// A new document (one reference, the caller's).
  static com::ComPtr<lesson::CEKB_Doc> NewDoc() { return com::MakeObject<lesson::CEKB_Doc>(); }

  HRESULT Connect(lesson::CEKB_Doc& doc, DWORD* flags = nullptr) {
    DWORD queue = 119;
    return doc.MPConnect(player->Unknown(), output.Get(), MPMODE_PLAY, 0, flags ? flags : &queue);
  }

  /// Connects `doc`, attaches `view` and gives it the part channels (melody, right, left,
  /// pedal) with their notes loaded from the part tracks. `View`: a LessonView with members
  /// `guide` and `grade`.
  template <class View>
  void StartLesson(lesson::CEKB_Doc& doc, View& view, int melody, int right, int left) {
    ASSERT_EQ(Connect(doc), S_OK);
    doc.SetView(&view);
    view.guide.Attach(&doc, &view, &doc.PlayerAccess());
    view.grade.Attach(&doc, &view, &doc.PlayerAccess());
    {
      sys::CriticalSectionLock hold(doc.LessonLock());
      doc.SetPartChannels(melody, right, left, -1);
    }
    if (melody != -1) doc.LoadPartNotes(lesson::kMelody, melody);
    if (right != -1) doc.LoadPartNotes(lesson::kRightHand, right);
    if (left != -1) doc.LoadPartNotes(lesson::kLeftHand, left);
    sys::CriticalSectionLock hold(doc.LessonLock());
    view.guide.Initialize();
    view.grade.Initialize();
  }
};

/// A batch window of `kind`.
inline lesson::MPBatchWindow Window(DWORD kind) { return {0, 0, MPTIME_MUSIC, 0, kind, 0}; }

/// The system-exclusive messages among `sent`, each with its F0.
inline std::vector<std::vector<BYTE>> SysExOf(const std::vector<SentEvent>& sent) {
  std::vector<std::vector<BYTE>> out;
  for (const SentEvent& s : sent)
    if (s.type == MPSYS_EX1) out.push_back(s.bytes);
  return out;
}

} // namespace lessontest
