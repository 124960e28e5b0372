// The lyrics property page: its size and document hand-over before and after its window
// exists, and its help.
#include "plugins/lyrics/tests/ui/VersepaneViewHarness.h"

#include "platform/com/TaskMemory.h"

#include <fstream>
#include <string>

using namespace lyrics;
using namespace lyricstest;

namespace {

// A valid format 0 song whose single track holds just its end event, so the page can be tested
// with a document that has nothing to show.
ByteVec NoLyrics() {
  ByteVec notes;
  End(notes);
  ByteVec file = songfiles::testing::SmfHeader(0, 1, 480);
  songfiles::testing::Append(file, songfiles::testing::Chunk("MTrk", notes));
  return file;
}

} // namespace

TEST(CMainFrame, PageInfoBeforeAndAfterTheWindowAndHelp) {
  // Qt needs its application object before the first widget is created.
  pluginsdktest::App();
  registry::testing::TestHome home;
  com::ComPtr<CVersepaneDocument> doc = com::MakeObject<CVersepaneDocument>();
  com::ComPtr<CMainFrame> page = com::MakeObject<CMainFrame>();
  com::ComPtr<IUnknown> object;
    EXPECT_EQ(doc.As(object), S_OK);
    IUnknown* objects[] = {object.Get()};
  ASSERT_EQ(page->SetObjects(1, objects), S_OK);
  EXPECT_EQ(page->Help(L"/tmp"), E_UNEXPECTED) << "no window yet";

  PROPPAGEINFO info{};
  // Without a window the page answers with a fixed default size; the next test gets the size of
  // the real window instead.
  ASSERT_EQ(page->GetPageInfo(&info), S_OK);
  EXPECT_EQ(info.size.cx, 321);
  EXPECT_EQ(info.size.cy, 289);
  EXPECT_EQ(info.dwHelpContext, 3u);
  EXPECT_EQ(std::wstring(info.pszHelpFile), L"ZolmLyric.chm");
  // The help file name comes from the COM task allocator, and the caller has to free it.
  CoTaskMemFree(info.pszHelpFile);
  EXPECT_EQ(page->Document(), doc.Get()) << "the page took its document";
  // Passing no objects makes the page give up its document before the two pointers go out of
  // scope.
  page->SetObjects(0, nullptr);
}

TEST(CMainFrame, ReportsItsWindowSizeAndPassesMovesToTheDocument) {
  ViewHarness h(NoLyrics(), {}, {500, 260});
  PROPPAGEINFO info{};
  ASSERT_EQ(h.page->GetPageInfo(&info), S_OK);
  CoTaskMemFree(info.pszHelpFile);
  EXPECT_EQ(info.size.cx, 500);
  EXPECT_EQ(info.size.cy, 260);
  const RECT rect{0, 0, 400, 200};
  // The new width must reach the document's metrics, which lay out the lines, and not just the
  // window.
  ASSERT_EQ(h.page->Move(&rect), S_OK);
  EXPECT_EQ(h.doc->Metrics().clientWidth, 400);

  const std::wstring folder(h.home.Folder().begin(), h.home.Folder().end());
  EXPECT_EQ(h.page->Help(folder.c_str()), E_UNEXPECTED) << "no help file there";
}
