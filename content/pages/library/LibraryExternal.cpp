/*
 * Passes calls from the page's script on to the view and its query object, converting arguments to
 * standard strings and results to values the script can receive. Each call asks TrustsPage first,
 * so a refused page starts no query and gets null, false or -1, as for an absent answer. Nothing
 * is kept here besides the view reference; cached results and group numbers live in the query
 * object.
 */
#include "content/pages/library/LibraryExternal.h"

#include "content/navcontrol/WaitCursor.h"
#include "content/pages/library/CLibraryHtmlView.h"
#include "content/pages/library/LibraryViewQueries.h"

#include <optional>

namespace pages {

namespace {

// An absent text becomes an invalid QVariant while an empty text stays a string, so the page can
// tell a group without rows from a group that does not exist.
QVariant Answer(const std::optional<std::string>& text) {
  return text ? QVariant(QString::fromStdString(*text)) : QVariant();
}

std::string Text(const QString& text) { return text.toStdString(); }

} // namespace

// The view is the QObject parent as well, so it deletes this object along with itself.
LibraryExternal::LibraryExternal(CLibraryHtmlView& view) : QObject(&view), m_view(view) {}

QStringList LibraryExternal::MethodNames() {
  // The names must match the Q_INVOKABLE methods letter for letter, since Qt finds a method by its
  // name at run time.
  return {"getGroups",    "getGroupExpandHtml", "populateGroup",          "getPackageDetailsHtml",
          "lookupRowID",  "cacheQuery",         "getGroupName",           "getGroupIndex",
          "isBookGroup",  "getCatalogUpdateStatus", "authorizeSearch",    "countGroups"};
}

QVariant LibraryExternal::getGroups(const QString& handle) {
  if (!m_view.TrustsPage()) return {};
  return Answer(m_view.Queries().GetGroups(Text(handle)));
}

QVariant LibraryExternal::getGroupExpandHtml(const QString& handle, int group, bool expanded) {
  if (!m_view.TrustsPage()) return {};
  return Answer(m_view.Queries().GetGroupExpandHtml(Text(handle), group, expanded));
}

QVariant LibraryExternal::populateGroup(const QString& handle, int group) {
  if (!m_view.TrustsPage()) return {};
  // Lives until the answer has been built, which spans the reading of the whole group.
  const navcontrol::WaitCursor wait;
  return Answer(m_view.Queries().PopulateGroup(Text(handle), group));
}

QVariant LibraryExternal::getPackageDetailsHtml(const QString& handle, const QString& rowId) {
  if (!m_view.TrustsPage()) return {};
  return Answer(m_view.Queries().GetPackageDetailsHtml(Text(handle), Text(rowId)));
}

QVariant LibraryExternal::lookupRowID(const QString& handle, const QString& guid) {
  if (!m_view.TrustsPage()) return {};
  return Answer(m_view.Queries().LookupRowID(Text(handle), Text(guid)));
}

void LibraryExternal::cacheQuery(const QString& handle) {
  if (m_view.TrustsPage()) m_view.Queries().CacheQuery(Text(handle));
}

QVariant LibraryExternal::getGroupName(const QString& handle, int group) {
  if (!m_view.TrustsPage()) return {};
  return Answer(m_view.Queries().GetGroupName(Text(handle), group));
}

// -1 covers both a refused page and a name without a recorded number, because 0 is a valid group
// number.
int LibraryExternal::getGroupIndex(const QString& handle, const QString& name) {
  return m_view.TrustsPage() ? static_cast<int>(m_view.Queries().GetGroupIndex(Text(handle), Text(name))) : -1;
}

bool LibraryExternal::isBookGroup(const QString& handle, int group) {
  return m_view.TrustsPage() && m_view.Queries().IsBookGroup(Text(handle), group);
}

QVariant LibraryExternal::getCatalogUpdateStatus(int) {
  if (!m_view.TrustsPage()) return {};
  return QString::fromStdString(m_view.CatalogUpdateStatusText());
}

bool LibraryExternal::authorizeSearch(int) { return m_view.TrustsPage() && m_view.AuthorizeSearch(); }

int LibraryExternal::countGroups(const QString& handle) {
  return m_view.TrustsPage() ? static_cast<int>(m_view.Queries().CountGroups(Text(handle))) : -1;
}

} // namespace pages
