#pragma once
// CDMPropPage: the property page of both database servers. It connects to its server's
// document through the server's own IDatabaseSelf, and on Activate creates a frame widget
// under the host's parent widget with one view on the document, under the document's page
// lock. Every change a view makes reaches the document at once, so the page is never dirty
// and Apply has nothing to do. [UI thread]

#include "devicedb/DocumentViews.h"
#include "platform/com/Border.h"
#include "platform/qtwindow/PropertyPageBase.h"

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

class CDMPropPage : public qtwindow::PropertyPageBase<> {
 public:
  // IPropertyPage; the site is held one at a time, and the page is never dirty.
  /// Makes the frame and its view under the document's page lock. E_UNEXPECTED while active
  /// or without a document.
  HRESULT Activate(HWND parent, const RECT* rect, BOOL modal) override;
  /// Destroys the frame under the document's page lock; S_OK.
  HRESULT Deactivate() override;
  HRESULT SetObjects(ULONG count, IUnknown** objects) override;
  /// E_INVALIDARG for a command other than SW_HIDE, SW_SHOWNORMAL and SW_SHOW.
  HRESULT Show(UINT command) override;
  /// Moves and repaints the frame.
  HRESULT Move(const RECT* rect) override;
  HRESULT Help(LPCOLESTR) override { return E_UNEXPECTED; }

  /// Tells the page site (when one is held) OnStatusChange(flags).
  void NotifySiteStatus(DWORD flags);
  /// The site's locale; false without a site or when it gives none.
  bool GetSiteLocale(LCID& locale);

  /// The document set by SetObjects (null when none).
  ViewedDocument* Document() const { return m_document; }
  /// The page's frame while it is active, else null.
  QWidget* Window() const { return m_widget.data(); }

 protected:
  /// A page of the server whose IDatabaseSelf is `selfIid`; `toDocument` turns the address
  /// GetSelf gives into the document.
  CDMPropPage(const IID& selfIid, ViewedDocument* (*toDocument)(void* self));
  ~CDMPropPage() override;

  /// Makes the frame (hidden, without its view) under `parent`.
  virtual PageFrame* CreatePageWindow(QWidget* parent) = 0;

  /// The frame a concrete page makes: it keeps the document object alive while it lives.
  com::ComPtr<IUnknown> DocumentObject() const { return m_documentObject; }

 private:
  QWidget* MakeWidget(QWidget* parent) override;
  /// E_UNEXPECTED while active; a missing parent or rectangle is the frame's to take.
  HRESULT CheckActivation(QWidget* parent, const RECT* rect) const override;
  /// Over `rect`; without one, an empty area.
  void Place(const RECT* rect) override;
  /// Gives the frame its view.
  void OnActivated(const RECT* rect) override;
  void DestroyWindow();

  IID m_selfIid;
  ViewedDocument* (*m_toDocument)(void* self);
  com::ComPtr<IUnknown> m_documentObject;
  ViewedDocument* m_document = nullptr;
};

/// A page made from its recipe.
class DatabasePropPage final : public CDMPropPage {
 public:
  explicit DatabasePropPage(const PageRecipe& recipe);

 private:
  /// The recipe's title and size, an empty description and help file.
  qtwindow::PageDescription Describe() const override;
  PageFrame* CreatePageWindow(QWidget* parent) override;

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
