/*
 * Moves the strings of a page's information into the record and detaches the page when the record
 * goes.
 */
#include "pluginsdk/pages/CPluginPageInfo.h"

#include "platform/com/TaskMemory.h"

namespace pluginpages {
namespace {

std::wstring Take(LPOLESTR& text) {
  std::wstring copy = text ? std::wstring(text) : std::wstring();
  // CoTaskMemFree accepts null, and clearing the pointer keeps the caller from freeing the text
  // twice.
  CoTaskMemFree(text);
  text = nullptr;
  return copy;
}

} // namespace

CPluginPageInfo::~CPluginPageInfo() {
  if (!page) return;
  page->SetObjects(0, nullptr);
  page->SetPageSite(nullptr);
}

void CPluginPageInfo::TakeInfo(PROPPAGEINFO& info) {
  size = info.size;
  title = Take(info.pszTitle);
  docString = Take(info.pszDocString);
  helpFile = Take(info.pszHelpFile);
  helpContext = info.dwHelpContext;
}

} // namespace pluginpages
