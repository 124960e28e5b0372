#pragma once
// What the page tests play a host with: a page site that records its calls, page classes
// served in-process by class id, and the run of a page as a host runs it (create by class id,
// site, objects, activate under a parent widget).

#include "devicedb/DeviceDatabase.h"
#include "platform/com/ComModule.h"
#include "platform/com/ComObject.h"
#include "platform/com/PropertyPage.h"

#include <QWidget>

#include <memory>
#include <span>
#include <vector>

namespace devicedb::ui {
class PageView;
}

namespace devicedb::test {

/// Records OnStatusChange flags; answers GetLocaleID with `locale` (E_FAIL when 0).
class RecordingPageSite final : public com::ComObject<IPropertyPageSite> {
 public:
  HRESULT OnStatusChange(DWORD flags) override {
    statuses.push_back(flags);
    return S_OK;
  }
  HRESULT GetLocaleID(LCID* out) override {
    if (!locale) return E_FAIL;
    *out = locale;
    return S_OK;
  }
  HRESULT GetPageContainer(IUnknown**) override { return E_NOTIMPL; }
  HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }

  std::vector<DWORD> statuses;
  LCID locale = 0;
};

/// Serves the classes of a table in-process while it lives.
class ServedClasses {
 public:
  explicit ServedClasses(std::span<const com::ClassEntry> classes);
  ~ServedClasses();
  ServedClasses(const ServedClasses&) = delete;
  ServedClasses& operator=(const ServedClasses&) = delete;

 private:
  std::vector<DWORD> m_cookies;
};

/// One page shown by a host: created by class id, given a recording site and `object`, and
/// activated under its own parent widget.
struct ShownPage {
  com::ComPtr<IPropertyPage> page;
  com::ComPtr<RecordingPageSite> site;
  std::unique_ptr<QWidget> parent;
  HRESULT activated = E_FAIL;

  /// The page's control named `id` (its object name).
  template <class W>
  W* Control(int id) const {
    return parent->findChild<W*>(QString::number(id));
  }
  /// The page's frame.
  QWidget* Frame() const;
  /// The view inside the frame.
  ui::PageView* View() const;
};

/// Creates the page `clsid` and runs SetPageSite, SetObjects({object}) and Activate under a
/// new 400 x 400 parent. Fails the test when a step fails.
ShownPage ShowPage(const CLSID& clsid, IUnknown* object, int width = 400, int height = 400);

} // namespace devicedb::test
