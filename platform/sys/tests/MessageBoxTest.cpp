/*
 * Tests message boxes without a screen. MessageBox passes each request to the current service: a
 * fake that records it and answers from a script, or the default one that writes to stderr. A
 * scoped guard installs the fake and puts the previous service back.
 */
#include "platform/sys/FakeMessageBoxService.h"
#include "platform/sys/MessageBox.h"

#include <gtest/gtest.h>

#include <thread>

namespace sys {
namespace {

// MB_DEFBUTTON flags pick the button by position within its set: the third of Yes, No, Cancel
// gives IDCANCEL. Icon flags do not change the answer.
TEST(MessageBox, DefaultAnswerIsTheDefaultButtonOfTheSet) {
  struct Case {
    UINT type;
    int answer;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_ICONWARNING, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONQUESTION, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNO | MB_DEFBUTTON3, IDYES}, // no third button: the first is the default
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
      {0xE, IDOK}, // unknown button set
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << c.type);
    EXPECT_EQ(DefaultMessageBoxAnswer(c.type), c.answer);
  }
}

TEST(MessageBox, FakeRecordsEachBoxAndGivesScriptedAnswersThenDefaults) {
  FakeMessageBoxService fake;
  // One scripted answer for two boxes, so the second box has to fall back to its default.
  fake.ScriptAnswer(IDNO);
  {
    ScopedMessageBoxService installed(fake);
    EXPECT_EQ(MessageBox(50309, "Do you still want to start the application?", "Zolm",
                         MB_YESNO | MB_ICONQUESTION),
              IDNO);
    // Starts at 0, which is not IDOK, so the check below shows that the call in the thread gave
    // the answer.
    int fromThread = 0;
    // The installed service is seen by other threads too, not just by the one that installed it.
    std::thread([&] {
      fromThread = MessageBox(3033, "Unable to execute during record or playback.", "Zolm",
                              MB_OK | MB_ICONWARNING);
    }).join();
    EXPECT_EQ(fromThread, IDOK) << "script used up: the default answer";
  }
  EXPECT_NE(&CurrentMessageBoxService(), &fake) << "the guard put the previous service back";

  const std::vector<MessageBoxRequest> shown = fake.Shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(fake.ShownIds(), (std::vector<UINT>{50309, 3033}));
  EXPECT_EQ(shown[1].text, "Unable to execute during record or playback.");
  EXPECT_EQ(shown[1].caption, "Zolm");
  EXPECT_EQ(shown[1].type, MB_OK | MB_ICONWARNING);
}

TEST(MessageBox, DefaultServiceWritesToStderrAndAnswersTheDefaultButton) {
  // Capturing has to start before the call, or the text would go to the real stderr.
  testing::internal::CaptureStderr();
  const int answer = MessageBox(4005, "The disk is full.", "Zolm", MB_OKCANCEL | MB_DEFBUTTON2);
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, IDCANCEL);
  // The line carries the caption, the text and, somewhere in it, the message id.
  EXPECT_NE(written.find("Zolm: The disk is full."), std::string::npos) << written;
  EXPECT_NE(written.find("4005"), std::string::npos) << written;
}

} // namespace
} // namespace sys
