// Instrument editor windows: a VST instrument's editor calls, opening once, hiding with the
// page, and reopening at the saved placement when a project loads.
#include "plugins/synthhost/ui/CVstiFrame.h"
#include "plugins/synthhost/ui/CVrimiFrame.h"
#include "plugins/synthhost/ui/EditorWindows.h"

#include "pluginhost/tests/TestPages.h"
#include "pluginsdk/pages/PageHost.h"

#include "platform/storage/MemoryStream.h"
#include "plugins/synthhost/CMyDoc.h"
#include "plugins/synthhost/CSynthList.h"
#include "plugins/synthhost/CSynthTable.h"
#include "plugins/synthhost/tests/HostRig.h"
#include "plugins/synthhost/tests/TestInstrumentLog.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace synthhost {
namespace {

// Valid only for an entry whose VST effect is the test instrument, which keeps its log behind the
// effect's object pointer.
test::TestInstrumentLog& LogOf(CSynthTable& entry) {
  return *static_cast<test::TestInstrumentLog*>(entry.Vst().effect->object);
}

// Copies the first editorCallCount entries, so a test can compare the whole sequence and its order
// in one check.
std::vector<std::int32_t> EditorCalls(CSynthTable& entry) {
  const test::TestInstrumentLog& log = LogOf(entry);
  return {log.editorCalls, log.editorCalls + log.editorCallCount};
}

// The module's editor windows and a native window number, installed for the test.
class Editors : public ::testing::Test {
 protected:
  Editors() {
    // Both setters return what was installed before, which the destructor puts back so that no
    // later test sees this fixture's window factory or fake number.
    m_previousFactory = SetEditorWindowFactory(&m_windows);
    // Any widget gets the same made-up number, so a test can recognise it as the parent handed to
    // the instrument.
    m_previousFinder = SetNativeWindowOf([](QWidget&) -> std::uintptr_t { return 0x4242; });
  }
  // Runs before the members are destroyed, so the installed factory pointer no longer refers to
  // m_windows when that object goes.
  ~Editors() override {
    SetNativeWindowOf(m_previousFinder);
    SetEditorWindowFactory(m_previousFactory);
  }
  // A failed assertion here skips the test body, so Entry() can dereference the first list entry
  // unchecked.
  void SetUp() override { ASSERT_TRUE(m_rig.ConnectWith({"synth2"})); }
  CSynthTable& Entry() { return *m_rig.doc->List()->At(0); }

  EditorWindows m_windows;
  IEditorWindowFactory* m_previousFactory = nullptr;
  NativeWindowOf m_previousFinder;
  // Declared last and so destroyed first, while m_windows, which may have opened its editors,
  // still exists.
  test::HostRig m_rig;
};

TEST_F(Editors, AVstEditorGetsItsCallsAndClosesOnce) {
  CSynthTable& entry = Entry();
  ASSERT_TRUE(entry.OpenEditor(nullptr, true));
  auto* frame = dynamic_cast<CVstiFrame*>(entry.Editor());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->size(), QSize(300, 120)) << "the editor's rectangle sizes the window";
  EXPECT_EQ(LogOf(entry).editorParent, reinterpret_cast<void*>(0x4242));
  // Idle calls need a running event loop; the macro keeps it turning for up to three seconds until
  // two have come.
  QTRY_VERIFY_WITH_TIMEOUT(LogOf(entry).idleCalls >= 2, 3000);

  ASSERT_TRUE(entry.OpenEditor(nullptr, true));
  EXPECT_EQ(entry.Editor(), frame) << "an open editor is brought to the front, not made again";

  frame->close();
  // No event loop turn follows before the checks, so a deletion posted by close() has to be run
  // here. Treat `frame` as gone from this point.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(entry.Editor(), nullptr);
  // The comparison is exact: a second 13 or 14 from the repeated OpenEditor, or a second 15 from
  // closing, would fail it.
  EXPECT_EQ(EditorCalls(entry), (std::vector<std::int32_t>{13, 14, 20, 19, 15}));

  ASSERT_TRUE(entry.OpenEditor(nullptr, true)) << "a closed editor opens anew";
  EXPECT_NE(entry.Editor(), nullptr);
  entry.CloseEditor();
  EXPECT_EQ(EditorCalls(entry).back(), 15);
}

TEST_F(Editors, WithoutANativeWindowTheEditorIsNotOpened) {
  // Replaces the fixture's finder for this test only; the fixture's destructor restores the one
  // from before both.
  SetNativeWindowOf([](QWidget&) -> std::uintptr_t { return 0; });
  CSynthTable& entry = Entry();
  // Opening still succeeds and the frame exists; only the instrument's own editor stays closed
  // inside it. The single 13 shows that this call comes before the native window is needed.
  ASSERT_TRUE(entry.OpenEditor(nullptr, true));
  EXPECT_FALSE(static_cast<CVstiFrame*>(entry.Editor())->View().EditorOpen());
  entry.CloseEditor();
  EXPECT_EQ(EditorCalls(entry), std::vector<std::int32_t>{13}) << "no open, idle or close calls";
}

TEST_F(Editors, EditorsHideAndShowWithThePage) {
  CSynthTable& entry = Entry();
  ASSERT_TRUE(entry.OpenEditor(nullptr, true));
  auto* frame = dynamic_cast<QWidget*>(entry.Editor());
  // 0 hides and 5 shows, the values of SW_HIDE and SW_SHOW. The same frame pointer is used after
  // both, since hiding must not destroy the window.
  m_rig.doc->List()->ShowAllEditors(0);
  EXPECT_FALSE(frame->isVisible());
  m_rig.doc->List()->ShowAllEditors(5);
  EXPECT_TRUE(frame->isVisible());
  entry.CloseEditor();
}

TEST_F(Editors, AProjectSavedWithAnEditorOpenReopensItAtItsPlacement) {
  CSynthTable& entry = Entry();
  ASSERT_TRUE(entry.OpenEditor(nullptr, true));
  auto* frame = dynamic_cast<QWidget*>(entry.Editor());
  // 310 x 130 differs from the 300 x 120 that the editor's own rectangle gives, so the geometry
  // check at the end can pass only if the saved placement wins.
  frame->setGeometry(120, 90, 310, 130);
  // Taken before CloseEditor, after which the entry has no editor to ask.
  const EditorPlacement placement = entry.Editor()->Placement();
  com::ComPtr<IStream> stream;
  ASSERT_EQ(storage::CreateMemoryStream(stream.Put()), S_OK);
  ASSERT_EQ(m_rig.doc->Save(stream.Get(), TRUE), S_OK);
  entry.CloseEditor();

  // A second host without instruments: its only entry, and that entry's editor, must come from the
  // loaded stream. The window factory is not tied to a rig, so it serves this one too.
  test::HostRig other;
  ASSERT_EQ(other.Connect(), S_OK);
  // Saving leaves the stream positioned after the written data; without the rewind Load would
  // start there.
  stream->Seek(0, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(other.doc->Load(stream.Get()), S_OK);
  ASSERT_EQ(other.doc->List()->GetCount(), 1);
  CSynthTable& reopened = *other.doc->List()->At(0);
  ASSERT_NE(reopened.Editor(), nullptr);
  EXPECT_EQ(reopened.Editor()->Placement(), placement);
  EXPECT_EQ(dynamic_cast<QWidget*>(reopened.Editor())->geometry(), QRect(120, 90, 310, 130));
  EXPECT_FALSE(dynamic_cast<QWidget*>(reopened.Editor())->isVisible())
      << "hidden until the page shows it";
  reopened.CloseEditor();
}

TEST(VrimiEditor, AOnePageInstrumentShowsWithoutTabsAndOneWithoutPagesGetsNoWindow) {
  // A player-contract instrument; a DirectX one takes the same view.
  pagetest::PageClass page(pagetest::MakeKind(L"Voice", Qt::green, QSize(260, 140)));
  struct Case {
    const char* name;
    std::vector<CLSID> pages;
    bool window;
  } cases[] = {{"one page", {page.Clsid()}, true}, {"no pages", {}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSynthTable entry;
    entry.Info().kind = SYNTH_VRIMI;
    entry.Info().name = "Strings";
    entry.Vrimi().instrument =
        com::ComPtr<IMPInitialise>(com::MakeObject<pagetest::PagedPlugin>(c.pages).Get());
    // Called directly instead of through the entry, so this test installs no factory and needs no
    // fixture.
    EditorWindows windows;
    IEditorWindow* editor = windows.OpenEditor(entry, nullptr, true);
    ASSERT_EQ(editor != nullptr, c.window);
    if (!editor) continue;
    auto* frame = dynamic_cast<CVrimiFrame*>(editor);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->View().Host().TabsShown());
    // The title comes from the page, not from the entry's name, which is "Strings" here.
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Voice page"));
    EXPECT_EQ(frame->size(), QSize(260, 140));
    // The entry did not open this window and will not close it, so the test has to.
    editor->Destroy();
  }
}

} // namespace
} // namespace synthhost
