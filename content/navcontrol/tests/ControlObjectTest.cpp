// The control object: its window under a host handle, the picture properties, the members
// without behaviour, and a control made before any navigation manager was registered.
#include "content/navcontrol/tests/ControlFixture.h"

#include "content/navcontrol/CPaneTabCtrl.h"
#include "content/navcontrol/CPathpanePropPage.h"
#include "content/navcontrol/ControlPicture.h"
#include "content/navcontrol/IPathpane.h"
#include "content/navcontrol/ModuleShared.h"
#include "content/navcontrol/NavObject.h"
#include "content/navcontrol/PathpaneControl.h"
#include "platform/qtwindow/WindowHandle.h"

namespace navcontrol::testing {
namespace {

// Tests the object a host would create, with the fixture's fakes beneath it. The services have no
// choosePackage hook, and calling an empty std::function throws, so these tests must not lead to a
// choice among packages.
class ControlObject : public ControlFixture {
 protected:
  ControlObject() {
    PathpaneServices services;
    services.newLibrary = [this] { return com::ComPtr<ICrateshelfAccess>(m_library.Get()); };
    m_object = com::MakeObject<PathpaneControl>(services);
  }
  // A failed ASSERT leaves only this helper, not the test that called it.
  void CreateWindow() {
    const RECT rect{10, 20, 210, 320};
    HWND window = nullptr;
    ASSERT_EQ(m_object->CreateControlWindow(reinterpret_cast<HWND>(&m_host), &rect, &window), S_OK);
    // The handle given back is the widget's address, the same form as the parent handle passed in.
    ASSERT_EQ(reinterpret_cast<QWidget*>(window), m_object->Control());
  }
  com::ComPtr<PathpaneControl> m_object;
};

// Walks through the window's whole life: refused without a parent, created, refused a second time,
// moved, and destroyed twice.
TEST_F(ControlObject, MakesItsWindowUnderTheHostsWindowAndFollowsItsRectangle) {
  const RECT rect{0, 0, 10, 10};
  HWND window = nullptr;
  EXPECT_EQ(m_object->CreateControlWindow(nullptr, &rect, &window), E_INVALIDARG);
  // The refused creation left no window, so there is nothing to move yet.
  EXPECT_EQ(m_object->SetControlRect(&rect), E_UNEXPECTED);
  CreateWindow();
  EXPECT_EQ(m_object->Control()->parentWidget(), &m_host);
  // 210 - 10 gives the width 200 and 320 - 20 the height 300.
  EXPECT_EQ(m_object->Control()->geometry(), QRect(10, 20, 200, 300));
  // The arguments are valid here, so the refusal comes from the window that already exists.
  EXPECT_EQ(m_object->CreateControlWindow(reinterpret_cast<HWND>(&m_host), &rect, &window), E_UNEXPECTED);
  const RECT moved{0, 0, 150, 250};
  EXPECT_EQ(m_object->SetControlRect(&moved), S_OK);
  EXPECT_EQ(m_object->Control()->geometry(), QRect(0, 0, 150, 250));

  CLSID clsid{};
  // The class id and status are asked of the widget, not of the control object.
  EXPECT_EQ(m_object->Control()->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, kClsidPathpaneCtrl);
  EXPECT_EQ(m_object->Control()->GetMiscStatus(), 0x20191u);

  EXPECT_EQ(m_object->DestroyControlWindow(), S_OK);
  // Deleting the widget has cleared the object's pointer, which is why the next call finds nothing
  // to destroy.
  EXPECT_EQ(m_object->Control(), nullptr);
  EXPECT_EQ(m_object->DestroyControlWindow(), S_FALSE);
}

TEST_F(ControlObject, APictureWrittenReplacesItsImageEntryAndReadsBack) {
  CreateWindow();
  QImage red(16, 16, QImage::Format_RGB32);
  red.fill(Qt::red);
  VARIANT picture{};
  picture.vt = VT_DISPATCH;
  picture.punkVal = com::MakeObject<ControlPicture>(red).Detach();
  EXPECT_EQ(m_object->PutPictureProperty(kDispPackageGroupImage, &picture), S_OK);
  // This gives up the test's reference to the picture; the image list has the bitmap by now, so
  // the checks below still hold.
  VariantClear(&picture);
  EXPECT_TRUE(m_object->Control()->IsModified());
  // This property belongs to entry 4. Red is not the mask colour, so the centre pixel is drawn as
  // it was given.
  EXPECT_EQ(m_object->Control()->Images().Pixmap(4).toImage().pixelColor(8, 8), QColor(Qt::red));

  VARIANT read{};
  ASSERT_EQ(m_object->GetPictureProperty(kDispPackageGroupImage, &read), S_OK);
  EXPECT_EQ(read.vt, VT_DISPATCH);
  QImage bitmap;
  ASSERT_TRUE(BitmapOfPicture(read, bitmap));
  EXPECT_EQ(bitmap, red);
  VariantClear(&read);
  // UpdateView's id maps to no image entry, so the call fails before it touches the variant.
  EXPECT_EQ(m_object->GetPictureProperty(kDispUpdateView, &read), DISP_E_MEMBERNOTFOUND);
}

// A string is not read as a file name: the call succeeds, but entry 1 and the modified flag stay
// as they were.
TEST_F(ControlObject, AValueOtherThanAPictureChangesNothing) {
  CreateWindow();
  const QImage before = m_object->Control()->Images().Bitmap(1);
  VARIANT text{};
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(L"picture.png");
  EXPECT_EQ(m_object->PutPictureProperty(kDispPageImage, &text), S_OK);
  VariantClear(&text);
  EXPECT_FALSE(m_object->Control()->IsModified());
  EXPECT_EQ(m_object->Control()->Images().Bitmap(1), before);
  // Without this check, two null images would compare equal above and the test would prove
  // nothing.
  EXPECT_FALSE(before.isNull()) << "the module's own picture";
}

TEST_F(ControlObject, GetNavigationObjectIsAlwaysNull) {
  CreateWindow();
  // The pointer starts out non-null, so the test shows that the method itself writes the null.
  IUnknown* object = reinterpret_cast<IUnknown*>(this);
  EXPECT_EQ(m_object->GetNavigationObject(&object), S_OK);
  EXPECT_EQ(object, nullptr);
}

// The tree goes from "Old" to "New" only at the message: UpdateView marks the navigator for a
// rebuild, and the group refresh carries it out.
TEST_F(ControlObject, UpdateViewRebuildsAtTheNextGroupRefresh) {
  m_manager->catalogRoot = Node(6, "World", {Node(4, "Old")});
  CreateWindow();
  m_object->Control()->ConnectOnce();
  // The catalogue changes behind the control's back; the control still shows what it read when it
  // connected.
  m_manager->catalogRoot->children = {Node(4, "New")};
  EXPECT_EQ(m_object->UpdateView(), S_OK);
  EXPECT_EQ(Outline(m_object->Control()->Tabs()->Tree()), "Tunelark World(6)[Old(4)]");
  // SendMessage returns after the message has been handled, so the new tree can be checked at
  // once.
  sys::SendMessage(qtwindow::HandleOf(m_object->Control()), kGroupsChangedMessage, 0, 0);
  EXPECT_EQ(Outline(m_object->Control()->Tabs()->Tree()), "Tunelark World(6)[New(4)]");
}

TEST_F(ControlObject, AControlMadeBeforeAManagerWasRegisteredStaysEmpty) {
  // Undoes the fixture's registration before the window is made, since the control looks for a
  // manager at its creation.
  RegisteredNavigationManager() = nullptr;
  CreateWindow();
  com::ComPtr<NavObject> navObject = com::MakeObject<NavObject>();
  EXPECT_EQ(navObject->RegisterNavigationManager(static_cast<IPathwarden*>(m_manager.Get())), S_OK);
  // Both sides are compared as IUnknown reached through IPathwarden, the base under which the
  // manager was registered.
  EXPECT_EQ(RegisteredNavigationManager(), static_cast<IUnknown*>(static_cast<IPathwarden*>(m_manager.Get())));
  // The manager registered in the meantime is not picked up: no content, no child widgets, and no
  // connection to the library or to the manager.
  m_object->Control()->ConnectOnce();
  EXPECT_FALSE(m_object->Control()->HasContent());
  EXPECT_TRUE(m_object->Control()->findChildren<QWidget*>().isEmpty());
  EXPECT_TRUE(m_library->notifyees.empty());
  EXPECT_EQ(m_manager->SinkCount(), 0);
}

} // namespace
} // namespace navcontrol::testing

namespace navcontrol::testing {
namespace {

TEST_F(ControlObject, NamesItsGeneralPageWhichHoldsNoSettings) {
  CAUUID pages;
  ASSERT_EQ(m_object->GetPages(&pages), S_OK);
  ASSERT_EQ(pages.cElems, 1u);
  EXPECT_EQ(pages.pElems[0], kClsidPathpanePropPage);
  // The array of page ids was allocated for the caller, who frees it; the same goes for the title
  // below.
  CoTaskMemFree(pages.pElems);

  auto page = com::MakeObject<CPathpanePropPage>();
  PROPPAGEINFO info;
  ASSERT_EQ(page->GetPageInfo(&info), S_OK);
  EXPECT_EQ(std::wstring(info.pszTitle), L"General");
  CoTaskMemFree(info.pszTitle);
  const RECT rect{0, 0, 250, 62};
  ASSERT_EQ(page->Activate(reinterpret_cast<HWND>(&m_host), &rect, TRUE), S_OK);
  EXPECT_EQ(page->Window()->parentWidget(), &m_host);
  // S_FALSE means there is nothing to apply; Apply succeeds all the same.
  EXPECT_EQ(page->IsPageDirty(), S_FALSE);
  EXPECT_EQ(page->Apply(), S_OK);
  EXPECT_EQ(page->Deactivate(), S_OK);
  EXPECT_EQ(page->Window(), nullptr);
}

} // namespace
} // namespace navcontrol::testing

namespace navcontrol::testing {
namespace {

using SharedManager = ControlFixture;

// Two controls in one module keep to different managers, each to the one registered when it was
// made.
TEST_F(SharedManager, AControlConnectsToTheManagerRegisteredBeforeItsFirstPaint) {
  auto later = com::MakeObject<FakeNavigationManager>();
  later->catalogRoot = Node(6, "World", {Node(4, "Later")});
  m_manager->catalogRoot = Node(6, "World", {Node(4, "First")});
  Connect();
  // Releasing the first control keeps Make from deleting it when it stores the second; the test
  // must now delete it itself.
  CPathpaneCtrl& first = *m_control.release();
  RegisteredNavigationManager() = static_cast<IPathwarden*>(later.Get());
  Make();
  m_control->ConnectOnce();
  EXPECT_EQ(Outline(first.Tabs()->Tree()), "Tunelark World(6)[First(4)]");
  EXPECT_EQ(Outline(Tree()), "Tunelark World(6)[Later(4)]");
  // One sink on each manager shows that the second control did not connect to the first manager as
  // well.
  EXPECT_EQ(m_manager->SinkCount(), 1);
  EXPECT_EQ(later->SinkCount(), 1);
  delete &first;
  EXPECT_EQ(m_manager->SinkCount(), 0) << "a control that goes ends its event connection";
}

} // namespace
} // namespace navcontrol::testing
