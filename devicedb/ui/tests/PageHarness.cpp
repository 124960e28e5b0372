/*
 * Plays the host for page tests. ServedClasses registers the class table so that ShowPage can
 * create a page by its id, and it must therefore be alive first. ShowPage then takes the page
 * through site, objects and activation, and the returned struct keeps everything the page needs
 * alive.
 */
#include "devicedb/ui/tests/PageHarness.h"

#include "devicedb/ui/PageFrame.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"

#include <gtest/gtest.h>

namespace devicedb::test {

ServedClasses::ServedClasses(std::span<const com::ClassEntry> classes) {
  for (const com::ClassEntry& entry : classes) {
    // The registration holds its own reference, so the factory outlives this local pointer until
    // its cookie is revoked.
    com::ComPtr<com::ClassFactory> factory = com::MakeObject<com::ClassFactory>(entry.create);
    DWORD cookie = 0;
    CoRegisterClassObject(entry.clsid, static_cast<IClassFactory*>(factory.Get()),
                          CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    m_cookies.push_back(cookie);
  }
}

ServedClasses::~ServedClasses() {
  for (DWORD cookie : m_cookies) CoRevokeClassObject(cookie);
}

QWidget* ShownPage::Frame() const {
  // Only direct children count, so the first one is the page's frame as long as nothing else is
  // put under the parent.
  const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  return children.isEmpty() ? nullptr : children.front();
}

ui::PageView* ShownPage::View() const {
  QWidget* frame = Frame();
  return frame ? static_cast<ui::PageFrame*>(frame)->View() : nullptr;
}

ShownPage ShowPage(const CLSID& clsid, IUnknown* object, int width, int height) {
  ShownPage shown;
  EXPECT_EQ(com::CreateInstance(clsid, shown.page), S_OK);
  if (!shown.page) return shown;
  // The site's locale is still 0 here, so a page that asks for it during Activate gets E_FAIL.
  shown.site = com::MakeObject<RecordingPageSite>();
  EXPECT_EQ(shown.page->SetPageSite(shown.site.Get()), S_OK);
  IUnknown* objects[] = {object};
  EXPECT_EQ(shown.page->SetObjects(1, objects), S_OK);
  shown.parent = std::make_unique<QWidget>();
  shown.parent->resize(width, height);
  const RECT rect{0, 0, width, height};
  // The window handle of this interface carries a QWidget pointer.
  shown.activated =
      shown.page->Activate(reinterpret_cast<HWND>(shown.parent.get()), &rect, FALSE);
  EXPECT_EQ(shown.activated, S_OK);
  shown.parent->show();
  return shown;
}

} // namespace devicedb::test
