#pragma once
// The window.external of a tab view's pages: one object in the view's QWebChannel with the
// view's methods, and the script that puts it in window.external. Named values are kept per
// view and mirrored in the page, so getBrownie answers at once. Calls from a page that is not
// a content page or a page of a permitted site are not heard. [UI thread]

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWebEngineScript>

namespace pages {

class CTabHtmlView;

class TabExternal final : public QObject {
  Q_OBJECT
  /// The view's named values when the page connects.
  Q_PROPERTY(QVariantMap brownies READ Brownies CONSTANT)

 public:
  explicit TabExternal(CTabHtmlView& view);

  QVariantMap Brownies() const;

  Q_INVOKABLE void triggerevent(int code);
  Q_INVOKABLE void showPlayControls(int show);
  Q_INVOKABLE void setBrownie(const QString& name, const QString& value);
  Q_INVOKABLE void waitCursor(int on);
  Q_INVOKABLE void downloadPackage(const QString& package);
  /// The library view's: the cart below it shows `url`, and the website view reloads once the
  /// cart page has loaded.
  Q_INVOKABLE void addToCart(const QString& url);
  /// The library view's: the cart's height.
  Q_INVOKABLE void resizeCart(int height);

 private:
  CTabHtmlView& m_view;
  bool m_waitCursor = false;
};

/// The script, injected at document creation, that makes window.external from the channel;
/// `queries` are further methods answered by the channel object "library", each giving a
/// promise of the answer (null without that object).
QWebEngineScript TabExternalScript(const QStringList& queries);

} // namespace pages
