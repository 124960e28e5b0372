// The page kit as a host drives it: the page's answers to each call in and out of order, the
// hex edit's keys, and the widening list box.
#include "devicedb/CDMItemList.h"
#include "devicedb/SysexTemplates.h"
#include "devicedb/rigbook/CDMDoc.h"
#include "devicedb/ui/CDMHexEdit.h"
#include "devicedb/ui/WideningListBox.h"
#include "devicedb/ui/rigbook/RigbookPages.h"
#include "devicedb/ui/tests/PageHarness.h"
#include "devicedb/voicevault/CQeltCustomDBDoc.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/sys/tests/TestFolder.h"

#include <QTest>

#include <gtest/gtest.h>

namespace devicedb {
namespace {

using test::RecordingPageSite;

// Gives each test a served class table, a manager document and a bare parent widget. The member
// order matters: the folder comes before the document that is built on its path, and so also
// outlives it.
class PageKitTest : public testing::Test {
 protected:
  com::ComPtr<IPropertyPage> NewPage() {
    com::ComPtr<IPropertyPage> page;
    // The class id is found only because `served` has registered the table; a null pointer comes
    // back if creation fails, so callers check it or use it at their own assertion.
    EXPECT_EQ(com::CreateInstance(CLSID_DMDeviceListPage, page), S_OK);
    return page;
  }
  HWND Parent() { return reinterpret_cast<HWND>(&parent); }

  sys::test::TestFolder folder;
  test::ServedClasses served{ui::RigbookPageClasses()};
  com::ComPtr<CDMDoc> doc = com::MakeObject<CDMDoc>(folder.Path());
  QWidget parent;
  RECT rect{0, 0, 200, 150};
};

// Drives a single page through a whole life. Each expected result depends on the calls before it,
// so a case cannot be moved or removed without checking those that follow.
TEST_F(PageKitTest, AnswersTheHostsCallsInAndOutOfOrder) {
  com::ComPtr<CQeltCustomDBDoc> other = com::MakeObject<CQeltCustomDBDoc>();
  com::ComPtr<RecordingPageSite> site = com::MakeObject<RecordingPageSite>();
  // Both servers are passed as IDeviceDatabase, so the refusal of the foreign one shows that
  // offering this interface is not enough for the page.
  IUnknown* mine[] = {static_cast<IDeviceDatabase*>(doc.Get())};
  IUnknown* two[] = {mine[0], mine[0]};
  IUnknown* foreign[] = {static_cast<IDeviceDatabase*>(other.Get())};
  struct Case {
    const char* what;
    std::function<HRESULT(IPropertyPage&)> call;
    HRESULT expected;
  };
  // The sequence also pins down what a failed call leaves behind: after two objects are refused,
  // Activate still succeeds with the document set earlier. Deactivate keeps the document as well,
  // while SetObjects(0) drops it, so the last Activate fails.
  const std::vector<Case> cases = {
      {"Activate before SetObjects", [&](IPropertyPage& p) { return p.Activate(Parent(), &rect, FALSE); }, E_UNEXPECTED},
      {"SetPageSite(null) without a site", [&](IPropertyPage& p) { return p.SetPageSite(nullptr); }, E_UNEXPECTED},
      {"SetPageSite", [&](IPropertyPage& p) { return p.SetPageSite(site.Get()); }, S_OK},
      {"SetPageSite again", [&](IPropertyPage& p) { return p.SetPageSite(site.Get()); }, E_UNEXPECTED},
      {"SetObjects of the other server", [&](IPropertyPage& p) { return p.SetObjects(1, foreign); }, E_NOINTERFACE},
      {"SetObjects", [&](IPropertyPage& p) { return p.SetObjects(1, mine); }, S_OK},
      {"SetObjects with two objects", [&](IPropertyPage& p) { return p.SetObjects(2, two); }, E_UNEXPECTED},
      {"Show before Activate", [&](IPropertyPage& p) { return p.Show(SW_SHOW); }, E_UNEXPECTED},
      {"Activate (the document was kept)", [&](IPropertyPage& p) { return p.Activate(Parent(), &rect, FALSE); }, S_OK},
      {"second Activate", [&](IPropertyPage& p) { return p.Activate(Parent(), &rect, FALSE); }, E_UNEXPECTED},
      {"Show SW_SHOWNA", [&](IPropertyPage& p) { return p.Show(SW_SHOWNA); }, E_INVALIDARG},
      {"Show SW_HIDE", [&](IPropertyPage& p) { return p.Show(SW_HIDE); }, S_OK},
      {"Move", [&](IPropertyPage& p) { const RECT r{5, 5, 100, 100}; return p.Move(&r); }, S_OK},
      {"IsPageDirty", [&](IPropertyPage& p) { return p.IsPageDirty(); }, S_FALSE},
      {"Apply", [&](IPropertyPage& p) { return p.Apply(); }, S_OK},
      {"Help", [&](IPropertyPage& p) { return p.Help(L"/"); }, E_UNEXPECTED},
      {"TranslateAccelerator", [&](IPropertyPage& p) { MSG m; m.message = 0x100; return p.TranslateAccelerator(&m); }, S_FALSE},
      {"Deactivate", [&](IPropertyPage& p) { return p.Deactivate(); }, S_OK},
      {"Activate again after Deactivate", [&](IPropertyPage& p) { return p.Activate(Parent(), &rect, FALSE); }, S_OK},
      {"Deactivate", [&](IPropertyPage& p) { return p.Deactivate(); }, S_OK},
      {"SetObjects(0)", [&](IPropertyPage& p) { return p.SetObjects(0, nullptr); }, S_OK},
      {"Activate without a document", [&](IPropertyPage& p) { return p.Activate(Parent(), &rect, FALSE); }, E_UNEXPECTED},
      {"SetPageSite(null)", [&](IPropertyPage& p) { return p.SetPageSite(nullptr); }, S_OK},
      {"SetPageSite(null) twice", [&](IPropertyPage& p) { return p.SetPageSite(nullptr); }, E_UNEXPECTED},
  };
  // One page serves all cases; a new one per case would lose the state they build on.
  com::ComPtr<IPropertyPage> page = NewPage();
  ASSERT_TRUE(page);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(*page), c.expected);
  }
  // Two activations succeeded and were both undone, and the one refused afterwards must not have
  // left a widget either.
  EXPECT_TRUE(parent.findChildren<QWidget*>().isEmpty()) << "Deactivate destroyed the frame";
}

// The page is asked before it has a site or an object, so its information must not depend on them.
// The size is the one given in the device page's recipe.
TEST_F(PageKitTest, PageInformationGoesToTheHost) {
  com::ComPtr<IPropertyPage> page = NewPage();
  PROPPAGEINFO info;
  ASSERT_EQ(page->GetPageInfo(&info), S_OK);
  EXPECT_EQ(info.cb, sizeof(PROPPAGEINFO));
  EXPECT_EQ(info.size.cx, 300);
  EXPECT_EQ(info.size.cy, 300);
  EXPECT_EQ(com::ToUtf8(info.pszTitle), "");
  EXPECT_EQ(info.dwHelpContext, 0u);
  // The strings belong to the caller, who frees them with the COM task allocator; it accepts null,
  // so a text the page leaves out needs no check.
  CoTaskMemFree(info.pszTitle);
  CoTaskMemFree(info.pszDocString);
  CoTaskMemFree(info.pszHelpFile);
}

TEST(CDMItemList, WalksBothWaysAndRefusesNullPositions) {
  com::ComPtr<CDMItemList> list = com::MakeObject<CDMItemList>();
  // Starts with a value other than null, so the null seen below must have been written by
  // GetHeadPosition.
  IDatabaseItemList::POSITION p = &p;
  DatabaseItem item;
  EXPECT_EQ(list->GetHeadPosition(&p), S_OK);
  EXPECT_EQ(p, nullptr) << "an empty list has no head";
  EXPECT_EQ(list->GetNext(&p, &item), E_INVALIDARG);
  EXPECT_EQ(list->GetHeadPosition(nullptr), E_INVALIDARG);
  for (int i = 0; i < 3; ++i) {
    DatabaseItem record;
    // The kind serves as a tag here, to show the order in which the records come back.
    record.kind = static_cast<DWORD>(i);
    list->Append(record);
  }
  std::vector<DWORD> forward;
  IDatabaseItemList::POSITION last = nullptr;
  for (list->GetHeadPosition(&p); p;) {
    // GetNext returns the record at p and moves p on, to null after the last. Saving p before the
    // call therefore leaves `last` on the final record, where the backward walk starts.
    last = p;
    ASSERT_EQ(list->GetNext(&p, &item), S_OK);
    forward.push_back(item.kind);
  }
  EXPECT_EQ(forward, (std::vector<DWORD>{0, 1, 2}));
  std::vector<DWORD> back;
  // GetPrev works the same way in reverse: it reads first, then steps back, and p turns null after
  // the head.
  for (p = last; p;) {
    ASSERT_EQ(list->GetPrev(&p, &item), S_OK);
    back.push_back(item.kind);
  }
  EXPECT_EQ(back, (std::vector<DWORD>{2, 1, 0}));
  EXPECT_EQ(list->GetAt(nullptr, &item), E_INVALIDARG);
  EXPECT_EQ(list->GetAt(last, nullptr), E_INVALIDARG);
}

// Checks that an @ marks the digit after it and is not shown itself, and that typing can replace
// marked digits only.
TEST(CDMHexEdit, ChangesOnlyMarkedDigitsToHexDigits) {
  QWidget owner;
  ui::CDMHexEdit edit(&owner);
  std::vector<std::string> handed;
  edit.onTextChanged = [&](const std::string& text) { handed.push_back(text); };
  edit.SetTemplateText("f0 1@0 4c @7@F f7");
  EXPECT_EQ(edit.DisplayText(), "F0 10 4C 7F F7");
  // Positions count in the displayed text, blanks included and marks left out: "F0 " fills 0 to 2,
  // so the 0 of "10" is at 4 and the digits of "7F" are at 9 and 10.
  EXPECT_EQ(edit.MarkedPositions(), (std::vector<int>{4, 9, 10}));
  // The key parameter is generic because keyClick has separate overloads for characters and for
  // key codes such as backspace.
  const auto typeAt = [&](int position, auto key) {
    QTextCursor cursor = edit.textCursor();
    cursor.setPosition(position);
    edit.setTextCursor(cursor);
    QTest::keyClick(&edit, key);
  };
  struct Case {
    const char* what;
    int position;
    char key;  // 0: backspace
    const char* shown;
  } cases[] = {
      {"g is no hex digit", 4, 'g', "F0 10 4C 7F F7"},
      {"backspace changes nothing", 4, 0, "F0 10 4C 7F F7"},
      {"an unmarked digit stays", 0, '5', "F0 10 4C 7F F7"},
      {"b on a marked digit shows B", 10, 'b', "F0 10 4C 7B F7"},
      {"5 on the device digit", 4, '5', "F0 15 4C 7B F7"},
  };
  // The cases share one edit, so changes add up: the B typed in the fourth case is still there in
  // the fifth.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.key) {
      typeAt(c.position, c.key);
    } else {
      typeAt(c.position, Qt::Key_Backspace);
    }
    EXPECT_EQ(edit.DisplayText(), c.shown);
    EXPECT_EQ(edit.toPlainText().toStdString(), c.shown);
    EXPECT_EQ(edit.textCursor().position(), c.position) << "the caret does not move";
  }
  // Only the two accepted keys were handed on. The refused ones reported nothing, and neither did
  // SetTemplateText, although the handler was already set when it ran.
  EXPECT_EQ(handed, (std::vector<std::string>{"F0 10 4C 7B F7", "F0 15 4C 7B F7"}));
}

// Templates are compared with values written as plain hex digits. For "43 1@0 4C" the digits 4, 3,
// 1, 4 and C must match and the fourth digit is free, so 43154C passes, while 43254C fails on its
// third digit.
TEST(TemplateMatches, EachMarkStandsForOneDigitOfTheValue) {
  struct Case {
    const char* templateText;
    const char* value;
    bool matches;
  } cases[] = {
      {"F0 7E 7F 09 01 F7", "F07E7F0901F7", true},
      {"f0 7e 7f 09 01 f7", "F07E7F0901F7", true},   // letter case and blanks do not count
      {"F0 7E 7F 09 01 F7", "F07E7F0902F7", false},
      {"43 1@0 4C", "43154C", true},                  // a marked digit takes any digit
      {"43 1@0 4C", "43254C", false},                 // an unmarked one must be equal
      {"7F @7@F 04", "7F1204", true},
      {"7F @7@F 04", "7F12", false},                  // the value ends too soon
      {"", "F7", false},                              // a folder matches nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.templateText) + " / " + c.value);
    EXPECT_EQ(TemplateMatches(c.templateText, c.value), c.matches);
  }
}

TEST(WideningListBox, ExtentGrowsWithTheWidestStringAndNeverShrinks) {
  QWidget owner;
  ui::WideningListBox list(&owner);
  const QFontMetrics metrics(list.font());
  list.AddStringWiden(QStringLiteral("a rather long voice name"), 7);
  // The trailing blank belongs to the expected width, as WidenHorizontalExtent measures the text
  // with one blank added.
  const int wide = metrics.horizontalAdvance(QStringLiteral("a rather long voice name "));
  EXPECT_EQ(list.HorizontalExtent(), wide);
  // Inserting at the front returns 0, and the narrower text leaves the extent where it was.
  EXPECT_EQ(list.InsertStringWiden(0, QStringLiteral("short"), 9), 0);
  EXPECT_EQ(list.HorizontalExtent(), wide);
  list.ResetContent();
  EXPECT_EQ(list.HorizontalExtent(), wide);
  // Index 0 shows that the list was emptied, and the 3 read back belongs to the new entry, not to
  // one of the removed ones, which carried 7 and 9.
  EXPECT_EQ(list.AddStringWiden(QStringLiteral("x"), 3), 0);
  EXPECT_EQ(list.ItemData(0), 3);
}

} // namespace
} // namespace devicedb
