#pragma once
// CDMPropPage: the property page of both database servers. It connects to its server's
// document through the server's own IDatabaseSelf, and on Activate creates a frame widget
// under the host's parent widget with one view on the document, under the document's page
// lock. Every change a view makes reaches the document at once, so the page is never dirty
// and Apply has nothing to do. [UI thread]

#include "devicedb/DocumentViews.h"
#include "platform/com/Border.h"
#include "platform/com/ComObject.h"
#include "platform/com/PropertyPage.h"

#include <QPointer>

class QWidget;

namespace devicedb::ui {

class CDMPropPage;
class PageFrame;
class PageView;

/// What a concrete page is: its title, size, its server's document and its view.
struct PageRecipe {
  const wchar_t* title;
  LONG width;
  LONG height;
  IID selfIid;  ///< the IDatabaseSelf of the page's server
  /// The document behind the address IDatabaseSelf::GetSelf gives.
  ViewedDocument* (*document)(void* self);
  /// Makes the page's view inside `frame`.
  PageView* (*makeView)(CDMPropPage& page, QWidget* frame);
};

class CDMPropPage : public com::ComObject<IPropertyPage> {
 public:
  // IPropertyPage
  HRESULT SetPageSite(IPropertyPageSite* site) override;
  HRESULT Activate(HWND parent, const RECT* rect, BOOL modal) override;
  HRESULT Deactivate() override;
  HRESULT GetPageInfo(PROPPAGEINFO* info) override;
  HRESULT SetObjects(ULONG count, IUnknown** objects) override;
  HRESULT Show(UINT command) override;
  HRESULT Move(const RECT* rect) override;
  HRESULT IsPageDirty() override { return S_FALSE; }
  HRESULT Apply() override { return S_OK; }
  HRESULT Help(LPCOLESTR) override { return E_UNEXPECTED; }
  HRESULT TranslateAccelerator(MSG* message) override;

  /// Tells the page site (when one is held) OnStatusChange(flags).
  void NotifySiteStatus(DWORD flags);
  /// The site's locale; false without a site or when it gives none.
  bool GetSiteLocale(LCID& locale);

  /// The document set by SetObjects (null when none).
  ViewedDocument* Document() const { return m_document; }
  /// The page's frame while it is active, else null.
  QWidget* Window() const;

 protected:
  /// A page of the server whose IDatabaseSelf is `selfIid`; `toDocument` turns the address
  /// GetSelf gives into the document.
  CDMPropPage(const IID& selfIid, ViewedDocument* (*toDocument)(void* self));
  ~CDMPropPage() override;

  /// Fills the page information; E_UNEXPECTED here.
  virtual HRESULT FillPageInfo(PROPPAGEINFO* info);
  /// Makes the frame (hidden, without its view) under `parent` over `rect`; null here.
  virtual PageFrame* CreatePageWindow(QWidget* parent, const QRect& rect);

  /// The frame a concrete page makes: it keeps the document object alive while it lives.
  com::ComPtr<IUnknown> DocumentObject() const { return m_documentObject; }

 private:
  void DestroyWindow();

  IID m_selfIid;
  ViewedDocument* (*m_toDocument)(void* self);
  com::ComPtr<IPropertyPageSite> m_site;
  com::ComPtr<IUnknown> m_documentObject;
  ViewedDocument* m_document = nullptr;
  QPointer<PageFrame> m_frame;
};

/// A page made from its recipe.
class DatabasePropPage final : public CDMPropPage {
 public:
  explicit DatabasePropPage(const PageRecipe& recipe);

 private:
  HRESULT FillPageInfo(PROPPAGEINFO* info) override;
  PageFrame* CreatePageWindow(QWidget* parent, const QRect& rect) override;

  const PageRecipe& m_recipe;
};

/// The creator of the page of `Recipe`, for a module's class table.
template <const PageRecipe& Recipe>
HRESULT CreatePage(REFIID iid, void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  return com::CallAtBorder([&] {
    com::ComPtr<DatabasePropPage> page = com::MakeObject<DatabasePropPage>(Recipe);
    return page->QueryInterface(iid, object);
  });
}

/// Keeps the Qt libraries loaded for the rest of the process: a module that brought Qt in may
/// be unloaded, but Qt and its own dependencies cannot be unloaded cleanly (they keep what
/// their start-up allocated). Each page module calls it when it is loaded. [any thread]
void KeepWidgetLibrariesLoaded();

/// The QWidget a window handle stands for, and back.
QWidget* WidgetOfHandle(HWND window);
HWND HandleOfWidget(QWidget* widget);

} // namespace devicedb::ui
