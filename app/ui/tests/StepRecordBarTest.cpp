// The step-record bar: the note palette state's bytes and message, the bar over a registered
// note palette control and without one, and the frame that makes the bar while the song
// records in step mode.
#include "app/CVelmoApp.h"
#include "app/ui/CControlToolBar.h"
#include "app/ui/CMainFrame.h"
#include "app/ui/FrameSongState.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Guid.h"
#include "platform/qtwindow/WindowHandle.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/TestHome.h"

#include "app/ui/tests/TestApp.h"

#include <gtest/gtest.h>

#include <cstring>

namespace app {
namespace {

using testing::App;

// Checks the note palette from its packed state up to the frame that hosts it. The first test
// turns a state into nine bytes and into a message and back. The others put FakePalette behind a
// CControlToolBar, which finds it through the class object and registry entry that
// RegisteredPalette makes. Calls then go both ways: the bar sets and reads the control's bytes,
// and the control reports to the bar through its site. The last test lets song state messages make
// and remove the bar in a CMainFrame.
TEST(NotePalette, StateBytesAndMessageCarryEveryField) {
  NotePaletteState state;
  state.noteValue = 3;
  state.dotted = 1;
  state.tuplet = 0;
  state.gatePercent = 80;
  state.passOn = 5;
  state.velocity = 88;
  const PackedNotePalette bytes = PackState(state);
  EXPECT_EQ(bytes, (PackedNotePalette{3, 1, 0, 0, 0, 0, 80, 5, 88}));
  const NotePaletteState back = UnpackState(bytes);
  EXPECT_EQ(PackState(back), bytes);
  const tagMPMSG message = NotePaletteMessage(state);
  EXPECT_EQ(message.guidType, MPMSG_STEP_NOTE_CHANGED);
  EXPECT_EQ(message.dwFlags, 0x0001u);  // tuplet 0 x 256 + dotted
  // From the high byte down this is velocity 88 (0x58), passOn 5, gate 80 (0x50) and note value 3,
  // so each field has one byte.
  EXPECT_EQ(message.dwValue, 0x58055003u);
  EXPECT_EQ(PackState(StateOfMessage(message)), bytes);
  state.tuplet = 255;
  // The largest tuplet still fits its byte beside the dotted flag: 255 x 256 + 1 = 0xFF01.
  EXPECT_EQ(NotePaletteMessage(state).dwFlags, 0xFF01u);
}

constexpr CLSID kFakePalette = com::GuidLiteral("{2E6C1A51-7D0B-4B8E-9C41-5A1F0E2D3C01}");

/// A note palette control that keeps the state it is given and calls its site on request.
class FakePalette final : public com::ComObject<INotePaletteControl, INotePalette> {
 public:
  // The class factory makes the control, so a test has no pointer of its own; this one follows the
  // latest instance and is null again once an instance is destroyed.
  static inline FakePalette* last = nullptr;
  FakePalette() { last = this; }
  ~FakePalette() override { last = nullptr; }
  HRESULT SetSite(IUnknown* site, HWND parent) override {
    // The site is asked for INotePaletteSite and its answer is returned as it is, so a site
    // without that interface makes SetSite fail.
    if (!site || !parent) return E_POINTER;
    return site->QueryInterface(INotePaletteSite::kIid, reinterpret_cast<void**>(m_site.Put()));
  }
  HRESULT OnFloat() override { return ++floats, S_OK; }
  HRESULT OnDock(DWORD) override { return S_OK; }
  // Copies exactly nine bytes, so the caller's buffer must hold at least that many.
  HRESULT GetState(BYTE* out) override { return std::memcpy(out, state, 9), S_OK; }
  HRESULT SetState(const BYTE* in) override { return std::memcpy(state, in, 9), S_OK; }
  HRESULT GetSize(DWORD, SIZE* size) override { return *size = {120, 24}, S_OK; }
  INotePaletteSite* Site() { return m_site.Get(); }

  BYTE state[9] = {};
  int floats = 0;

 private:
  com::ComPtr<INotePaletteSite> m_site;
};

/// The fake control registered in process and listed under the note palette key.
struct RegisteredPalette {
  DWORD cookie = 0;
  // Both steps are needed: the class object lets the CLSID be created in process, and the registry
  // entry lists it for the bar to find. Make a TestHome first, as the tests here do. The
  // destructor revokes only the class object and leaves the entry in place.
  RegisteredPalette() {
    com::ComPtr<IClassFactory> factory = com::MakeClassFactory<FakePalette>();
    EXPECT_EQ(::CoRegisterClassObject(kFakePalette, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    registry::WriteDword(HKEY_LOCAL_MACHINE,
                         std::string(CControlToolBar::kControlKey) + "\\" + com::GuidToString(kFakePalette), "Order", 0);
  }
  ~RegisteredPalette() { ::CoRevokeClassObject(cookie); }
};

TEST(CControlToolBar, WithoutARegisteredControlTheBarCannotBeMade) {
  App();
  registry::testing::TestHome home;
  CControlToolBar bar;
  EXPECT_FALSE(bar.Create());
  NotePaletteState state;
  EXPECT_FALSE(bar.GetState(state));
}

TEST(CControlToolBar, HostsTheControlAndAnswersItsSite) {
  App();
  registry::testing::TestHome home;
  RegisteredPalette registered;
  CControlToolBar bar;
  ASSERT_TRUE(bar.Create());
  FakePalette* control = FakePalette::last;
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->Site()->Close(), E_FAIL) << "no owner frame yet";
  int hidden = 0, taken = 0;
  bar.SetOwnerFrame({[&] { ++hidden; }, [&] { ++taken; }});
  // Argument 1 is answered with S_OK but does not reach the owner's second callback; the later
  // call with 0 does, which is why taken ends at 1.
  EXPECT_EQ(control->Site()->StateChanged(1), S_OK);
  EXPECT_EQ(taken, 0);
  EXPECT_EQ(control->Site()->StateChanged(0), S_OK);
  EXPECT_EQ(control->Site()->Close(), S_OK);
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(hidden, 1);
  NotePaletteState state;
  state.noteValue = 4;
  state.velocity = 99;
  bar.SetState(state);
  NotePaletteState back;
  ASSERT_TRUE(bar.GetState(back));
  EXPECT_EQ(PackState(back), PackState(state));
}

/// Posts a song state message to the frame as the song does.
void SendSongState(CMainFrame& frame, std::uint32_t code, std::intptr_t value) {
  // sendEvent delivers before it returns, so a test can check the frame's reaction on its next
  // line.
  qtwindow::MessageEvent event(kMsgSongState, code, value);
  QCoreApplication::sendEvent(&frame, &event);
}

TEST(CMainFrame, StepRecordingShowsTheNotePaletteBarOnlyWhenAControlIsRegistered) {
  App();
  registry::testing::TestHome home;
  IAppShell shell;
  CVelmoApp velmo(shell, {}, "/");
  song::CVelmoDoc* doc = velmo.CreateSongDocument();
  ASSERT_NE(doc, nullptr);
  song::RecordSettings record = doc->Player().record;
  record.mode = 1;  // step
  ASSERT_TRUE(doc->SetRecordSettings(record));
  CMainFrame frame(velmo, false);

  SendSongState(frame, 7, song::kRecording);
  EXPECT_EQ(frame.StepRecordBar(), nullptr) << "no control registered: no bar";
  EXPECT_FALSE(frame.Commands().State(50253).enabled);
  EXPECT_EQ(frame.GetNotePaletteLength().stepTicks, 960);
  // Ends the first recording, so that the next message starts a new one, this time with a control
  // registered.
  SendSongState(frame, 7, 0);

  RegisteredPalette registered;
  SendSongState(frame, 7, song::kRecording);
  ASSERT_NE(frame.StepRecordBar(), nullptr);
  EXPECT_TRUE(frame.StepRecordBar()->isFloating());
  EXPECT_TRUE(frame.Commands().Dispatch(50253));  // dotted quarter note
  // A quarter note is 960 ticks, and the dot adds half: 960 + 480 = 1440.
  EXPECT_EQ(frame.GetNotePaletteLength().stepTicks, 1440);
  EXPECT_TRUE(frame.Commands().Dispatch(50265));  // eighth note triplet
  // An eighth is 480 ticks, and a triplet takes two thirds of it: 320. The dot of the previous
  // command no longer counts.
  EXPECT_EQ(frame.GetNotePaletteLength().stepTicks, 320);
  SendSongState(frame, 7, 0);
  EXPECT_EQ(frame.StepRecordBar(), nullptr) << "recording ended";
  velmo.CloseSong(doc);
}

} // namespace
} // namespace app
