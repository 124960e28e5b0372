#pragma once
// The document of the page a CNerbBrowserView shows, as IHtmlDocument: page script run in the
// page's main world, its value awaited in a bounded event loop; and the page's controls, as
// IPageControlList. [UI thread]

#include "content/pathwarden/IHtmlDocument.h"
#include "content/pagecontrols/PageControlContainer.h"
#include "controls/host/PageControlInterfaces.h"
#include "platform/com/ComObject.h"

#include <QPointer>
#include <QWebEnginePage>

namespace pathwardenview {

class HtmlDocument final : public com::ComObject<IHtmlDocument, IPageControlList> {
 public:
  /// How long RunScript waits for the page's answer.
  static constexpr int kScriptWaitMs = 5000;

  /// `controls`: the container of the page's controls, or null for none.
  HtmlDocument(QWebEnginePage* page, pagehost::PageControlContainer* controls) : m_page(page), m_controls(controls) {}

  HRESULT RunScript(BSTR script, BSTR* result) override;
  HRESULT GetURL(BSTR* url) override;
  HRESULT GetControlCount(LONG* count) override;
  HRESULT GetControl(LONG index, IUnknown** control) override;

 private:
  QPointer<QWebEnginePage> m_page;
  QPointer<pagehost::PageControlContainer> m_controls;
};

} // namespace pathwardenview
