#pragma once
// The document of the page a CNerbBrowserView shows, as IHtmlDocument: page script run in the
// page's main world, its value awaited in a bounded event loop. [UI thread]

#include "content/navigation/IHtmlDocument.h"
#include "platform/com/ComObject.h"

#include <QPointer>
#include <QWebEnginePage>

namespace navigation {

class HtmlDocument final : public com::ComObject<IHtmlDocument> {
 public:
  /// How long RunScript waits for the page's answer.
  static constexpr int kScriptWaitMs = 5000;

  explicit HtmlDocument(QWebEnginePage* page) : m_page(page) {}

  HRESULT RunScript(BSTR script, BSTR* result) override;
  HRESULT GetURL(BSTR* url) override;

 private:
  QPointer<QWebEnginePage> m_page;
};

} // namespace navigation
