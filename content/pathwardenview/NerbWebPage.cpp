/*
 * Forwards navigation requests to the view, whose answer decides whether the engine proceeds. The
 * main-frame argument is ignored, so subframe navigations are put to it too.
 */
#include "content/pathwardenview/NerbWebPage.h"

#include "content/pathwardenview/CNerbBrowserView.h"

#include <QWebEngineProfile>

namespace pathwardenview {

NerbWebPage::NerbWebPage(CNerbBrowserView& view)
    : QWebEnginePage(QWebEngineProfile::defaultProfile(), &view), m_view(view) {}

bool NerbWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool) {
  return m_view.OnBeforeNavigate2(url, type == NavigationTypeReload);
}

} // namespace pathwardenview
