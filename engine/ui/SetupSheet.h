#pragma once
// A property sheet of setup pages: a dialog with one tab per page and OK and Cancel (no
// Apply). A page fills itself when it is first shown, from the start page on; OK applies, in
// page order, every page that was shown, then closes unless a page refused (that page is then
// shown); Cancel tells every page that was shown. [UI thread]

#include <QDialog>

#include <vector>

class QTabWidget;

namespace engineui {

class SetupPage : public QWidget {
 public:
  /// Fills the page's controls; called once, when it is first shown.
  virtual void OnActivate() {}
  /// Applies the page (OK of the sheet); false keeps the sheet open on this page.
  virtual bool OnOK() = 0;
  /// The sheet closes without applying.
  virtual void OnCancel() {}
  /// The sheet's window became the active window again (also after another program's window,
  /// such as a driver's control panel, was in front).
  virtual void OnSheetActivated() {}
  bool Activated() const { return m_activated; }

 private:
  friend class SetupSheet;
  bool m_activated = false;
};

class SetupSheet final : public QDialog {
 public:
  explicit SetupSheet(const QString& title, QWidget* parent = nullptr);
  /// Adds `page` (taken over) under `caption`.
  void AddPage(SetupPage* page, const QString& caption);
  /// Shows page `index` (one that does not exist: the first).
  void SetActivePage(int index);
  SetupPage* Page(int index) const;
  void accept() override;
  void reject() override;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Activate(int index);

  QTabWidget* m_tabs;
  std::vector<SetupPage*> m_pages;
  bool m_started = false;
};

} // namespace engineui
