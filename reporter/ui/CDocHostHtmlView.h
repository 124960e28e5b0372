#pragma once
// The HTML view of the reporter's pages: shows the program's own pages (a Qt resource
// bundle), never a context menu, gives every page the channel object "external" as its
// window.external (calls made before the channel is up are made once it is, and each call
// first reports the page's form fields), and executes page events in the order posted, each
// once the page it belongs to has loaded. Navigation away from the program's pages is
// refused; a mail link goes to the desktop. [UI thread]

#include "reporter/courier/PageEvent.h"

#include <QMap>
#include <QString>
#include <QWebChannel>
#include <QWebEngineView>

#include <deque>
#include <string>

namespace courier {

class CDocHostHtmlView : public QWebEngineView {
 public:
  explicit CDocHostHtmlView(QWidget* parent);
  ~CDocHostHtmlView() override;

  /// Makes `external` (owned by the caller) the pages' window.external.
  void SetExternal(QObject* external);
  /// Loads the page `name` of the program's pages.
  void LoadFromResource(const std::string& name);
  /// Executes `event` now, or after the page that is loading has loaded.
  void Execute(PageEvent event);

  /// The form fields as the page reported them with its latest call.
  void SetFormState(QVariantMap values, QVariantMap checked);
  QString FormValue(const QString& id) const { return m_values.value(id).toString(); }
  bool FormChecked(const QString& id) const { return m_checked.value(id).toBool(); }

  /// The address of the program's page `name`.
  static QUrl ResourceUrl(const std::string& name);

 private:
  void OnLoadFinished();
  void Run(const PageEvent& event);

  QWebChannel m_channel;
  std::deque<PageEvent> m_pending;
  bool m_loading = false;
  QVariantMap m_values;
  QVariantMap m_checked;
};

} // namespace courier
