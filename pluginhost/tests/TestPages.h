#pragma once
// The test page module: property pages that are QWidgets painting their own colour and
// recording every call, registered in-process by class id for the time a test needs them,
// and an object that names a list of such pages. Switches make a page refuse to deactivate,
// fail to activate, fail to apply, report itself dirty, ask its host for a new size, or
// consume one key in TranslateAccelerator.

#include "platform/com/ComObject.h"
#include "platform/com/PropertyPage.h"
#include "player/PlayerInterfaces.h"

#include <QColor>
#include <QSize>

#include <string>
#include <vector>

class QWidget;

namespace pagetest {

/// How one test page class behaves.
struct PageKind {
  QColor color = Qt::red;
  QSize size{200, 120};
  std::wstring title = L"Page";
  std::wstring docString = L"A test page";
  std::wstring helpFile;
  bool refuseDeactivate = false;
  bool failActivate = false;
  bool failApply = false;
  bool failSetObjects = false;
  UINT consumedKey = 0;  ///< a wParam whose key-down or character message gives S_OK
};

/// A kind titled `title` (description "`title` page") painting `colour` at `size`.
PageKind MakeKind(const wchar_t* title, QColor colour, QSize size);

/// Every call any test page received, "title:Method" or "title:Method arg", in order.
std::vector<std::string>& CallLog();
/// The calls of CallLog() that start with `prefix`.
std::vector<std::string> CallsStartingWith(const std::string& prefix);

/// A registered page class: `kind` under a fresh class id while it lives.
class PageClass {
 public:
  explicit PageClass(PageKind kind);
  ~PageClass();
  PageClass(const PageClass&) = delete;
  PageClass& operator=(const PageClass&) = delete;

  const CLSID& Clsid() const { return m_clsid; }
  /// The kind; changes apply to pages made later and to the live pages' next calls.
  PageKind& Kind() { return *m_kind; }

 private:
  CLSID m_clsid;
  PageKind* m_kind;
  DWORD m_cookie = 0;
};

/// The live page of a class that was activated last (null when none), for driving it.
class TestPageControl {
 public:
  virtual ~TestPageControl() = default;
  /// Marks the page dirty and tells the site (PROPPAGESTATUS_DIRTY).
  virtual HRESULT MakeDirty() = 0;
  /// Sets the page's size and asks the site to resize (0x10000000).
  virtual HRESULT AskResize(QSize size) = 0;
  /// The page's widget while active.
  virtual QWidget* Widget() = 0;
  /// The site the page holds (no reference added), or null.
  virtual IPropertyPageSite* Site() = 0;
  /// How often Apply ran.
  virtual int Applied() const = 0;
};
TestPageControl* LastActivated(const CLSID& clsid);

/// An object that names `pages` through ISpecifyPropertyPages (or fails GetPages).
class PagedObject final : public com::ComObject<ISpecifyPropertyPages> {
 public:
  explicit PagedObject(std::vector<CLSID> pages) : m_pages(std::move(pages)) {}
  HRESULT GetPages(CAUUID* pages) override;
  bool failGetPages = false;

 private:
  std::vector<CLSID> m_pages;
};

/// A plug-in (IMPInitialise) that names `pages` through ISpecifyPropertyPages.
class PagedPlugin final : public com::ComObject<IMPInitialise, ISpecifyPropertyPages> {
 public:
  explicit PagedPlugin(std::vector<CLSID> pages) : m_pages(std::move(pages)) {}
  HRESULT MPConnect(IUnknown*, IMPAsyncOutput*, _MPINITIALISE_MODE, DWORD, DWORD*) override {
    return S_OK;
  }
  HRESULT MPDisconnect() override { return S_OK; }
  HRESULT GetPages(CAUUID* pages) override;

 private:
  std::vector<CLSID> m_pages;
};

/// An object without property pages.
class PlainObject final : public com::ComObject<IUnknown> {};

} // namespace pagetest
