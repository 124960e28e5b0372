#pragma once
// PageControlContainer: the page-control host of an HTML view (the navigation manager's view
// and the page manager's tab views). It injects the placeholder script, serves the script's
// reports through its object in the view's channel, creates each declared control of a
// registered control class (CoCreateInstance), gives it a site (the page's address, the view
// as parent, a content fetcher for the page), loads the page's parameters into it, connects it
// through the page's host and places its widget over the placeholder's box. The view's own
// script at document creation comes first and offers the promise of the page's channel client
// (kChannelPromiseName). Only content pages (x-nerb, x-nerblib) get controls; reports from
// other pages are not heard. Controls are released when the page goes. [UI thread]

#include <QObject>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

// The moc reads this header: it names the component types without including their headers.
struct IUnknown;

class QWebChannel;
class QWebEngineView;

namespace pagehost {

class ContentFetcher;
class ControlConnection;

class PageControlContainer final : public QObject {
  Q_OBJECT
  /// The registered control classes, which the page's script reads as the page connects.
  Q_PROPERTY(QStringList classes READ Classes CONSTANT)

 public:
  /// Attaches to `view`, whose page's channel is `channel`, for the registered control
  /// classes. Both must outlive the container: its owner destroys it before the view, whose
  /// channel it leaves then. No control is connected until SetConnection.
  PageControlContainer(QWebEngineView& view, QWebChannel& channel);
  /// Releases every control.
  ~PageControlContainer() override;

  /// Connects the page's controls, those there now and those to come, through `connection`
  /// (null: nobody), which must outlive the container or be replaced first; the controls
  /// leave the connection before.
  void SetConnection(ControlConnection* connection);

  /// The page's controls in page order (no reference added: each lives until the page goes).
  std::vector<IUnknown*> Controls() const;
  /// The widget of the control whose placeholder has `key`, or null.
  QWidget* WidgetOf(const std::string& key) const;

  /// The registered control classes, as the page's script compares them.
  QStringList Classes() const;

  /// From page script: declares one placeholder of document `document`. The control's
  /// scripting adapter, or null when the page is not a content page, the report is refused,
  /// the class is not a registered control or cannot be created.
  Q_INVOKABLE QObject* declare(const QString& document, const QString& declaration);
  /// From page script: the placeholders' boxes of document `document`.
  Q_INVOKABLE void place(const QString& document, const QString& boxes);

 signals:
  /// A control came or the page's controls went.
  void ControlsChanged();

 private:
  struct Control;

  bool OnContentPage() const;
  /// Releases the controls when `document` is not the one they were made for.
  void EnterDocument(const std::string& document);
  void ReleaseControls();
  Control* Find(const std::string& key) const;

  QWebEngineView& m_view;
  QWebChannel& m_channel;
  ControlConnection* m_connection = nullptr;
  std::string m_document;
  std::string m_documentUrl;
  std::unique_ptr<ContentFetcher> m_fetcher;
  std::vector<std::unique_ptr<Control>> m_controls;
};

} // namespace pagehost
