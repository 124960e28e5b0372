/*
 * Hands each address to QDesktopServices and drops the result, through one object created on first
 * use.
 */
#include "content/pathwardenview/DesktopShell.h"

#include <QDesktopServices>
#include <QUrl>

namespace pathwardenview {

DesktopShell& DesktopShell::Instance() {
  static DesktopShell shell;
  return shell;
}

void DesktopShell::Open(const std::string& url) { QDesktopServices::openUrl(QUrl(QString::fromStdString(url))); }

} // namespace pathwardenview
