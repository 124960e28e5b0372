#pragma once
// PageControlContainer: the page-control host of a navigation manager's view. It injects the
// placeholder script, serves the script's reports through its object in the view's channel,
// creates each declared control of a registered control class (CoCreateInstance), gives it a
// site (the page's address, the view as parent, a content fetcher for the page), loads the
// page's parameters into it, connects it through the page's host and places its widget over
// the placeholder's box. Only content pages (x-nerb, x-nerblib) get controls; reports from
// other pages are not heard. Controls are released when the page goes. [UI thread]

#include <QObject>

#include <memory>
#include <string>
#include <vector>

// The moc reads this header: it names the component types without including their headers.
struct IUnknown;

namespace navigation {
class CNerbBrowserView;
}

namespace pagehost {

class ContentFetcher;
class PageControlConnector;

class PageControlContainer final : public QObject {
  Q_OBJECT

 public:
  /// Attaches to `view` for the registered control classes; `connector` connects the controls
  /// (null: nobody does). Both must outlive the container: its owner destroys it before the
  /// view, whose channel it leaves then.
  PageControlContainer(navigation::CNerbBrowserView& view, PageControlConnector* connector);
  /// Releases every control.
  ~PageControlContainer() override;

  /// The page's controls in page order (no reference added: each lives until the page goes).
  std::vector<IUnknown*> Controls() const;
  /// The widget of the control whose placeholder has `key`, or null.
  QWidget* WidgetOf(const std::string& key) const;

  /// From page script: declares one placeholder of document `document`. The control's
  /// scripting adapter, or null when the page is not a content page, the report is refused,
  /// the class is not a registered control or cannot be created.
  Q_INVOKABLE QObject* declare(const QString& document, const QString& declaration);
  /// From page script: the placeholders' boxes of document `document`.
  Q_INVOKABLE void place(const QString& document, const QString& boxes);

 private:
  struct Control;

  bool OnContentPage() const;
  /// Releases the controls when `document` is not the one they were made for.
  void EnterDocument(const std::string& document);
  void ReleaseControls();
  Control* Find(const std::string& key) const;

  navigation::CNerbBrowserView& m_view;
  PageControlConnector* m_connector;
  std::string m_document;
  std::string m_documentUrl;
  std::unique_ptr<ContentFetcher> m_fetcher;
  std::vector<std::unique_ptr<Control>> m_controls;
};

} // namespace pagehost
