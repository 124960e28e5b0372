#pragma once
// The library page's queries of its view, as the channel object "library": each answers one
// window.external method with a fragment, a number or a flag; absent answers reach the page
// as null. Calls from a page the view does not trust are not answered. [UI thread]

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace pages {

class CLibraryHtmlView;

class LibraryExternal final : public QObject {
  Q_OBJECT

 public:
  explicit LibraryExternal(CLibraryHtmlView& view);

  /// The names of the methods below, as window.external offers them.
  static QStringList MethodNames();

  Q_INVOKABLE QVariant getGroups(const QString& handle);
  Q_INVOKABLE QVariant getGroupExpandHtml(const QString& handle, int group, bool expanded);
  Q_INVOKABLE QVariant populateGroup(const QString& handle, int group);
  Q_INVOKABLE QVariant getPackageDetailsHtml(const QString& handle, const QString& rowId);
  Q_INVOKABLE QVariant lookupRowID(const QString& handle, const QString& guid);
  Q_INVOKABLE void cacheQuery(const QString& handle);
  Q_INVOKABLE QVariant getGroupName(const QString& handle, int group);
  Q_INVOKABLE int getGroupIndex(const QString& handle, const QString& name);
  Q_INVOKABLE bool isBookGroup(const QString& handle, int group);
  Q_INVOKABLE QVariant getCatalogUpdateStatus(int ignored);
  Q_INVOKABLE bool authorizeSearch(int ignored);
  Q_INVOKABLE int countGroups(const QString& handle);

 private:
  CLibraryHtmlView& m_view;
};

} // namespace pages
