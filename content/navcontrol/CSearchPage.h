#pragma once
// CSearchPage: the Search tab: a search box, the Search and Display buttons and the list of
// the packages whose keywords hold every word of the search text. Equal titles in the list
// are told apart by " (n)"; each entry keeps the URL it opens (the first page, or the package
// GUID and the library's uninstalled-package marker). [UI thread]

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/library/IPackageResultList.h"
#include "platform/com/ComPtr.h"

#include <QLineEdit>
#include <QWidget>

#include <functional>

class QPushButton;

namespace navcontrol {

class CExtentListBox;
class CPathpaneCtrl;
class CPathpaneNavigator;

/// The search box: Enter starts the search, then is handled as usual.
class CSearchEdit : public QLineEdit {
 public:
  explicit CSearchEdit(QWidget* parent);
  std::function<void()> onReturn;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class CSearchPage : public QWidget {
 public:
  CSearchPage(const QFont& font, QWidget* parent);
  ~CSearchPage() override;

  void SetNavigator(CPathpaneNavigator* navigator) { m_navigator = navigator; }
  void SetControl(CPathpaneCtrl* control) { m_control = control; }

  /// Searches for the text of the box; nothing while a search runs or for an empty text.
  void Search();
  /// Opens the selected result's URL (Display, double click); nothing for an entry without.
  void DisplaySelected();

  CSearchEdit* SearchBox() const { return m_edit; }
  CExtentListBox* Results() const { return m_results; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  ICrateshelfAccess* Library();
  void ClearResults();
  void FillResults();
  void SetProgress(int position);

  CSearchEdit* m_edit;
  QPushButton* m_searchButton;
  QPushButton* m_displayButton;
  CExtentListBox* m_results;
  com::ComPtr<IPackageResultList> m_resultList;
  com::ComPtr<ICrateshelfAccess> m_library;
  CPathpaneCtrl* m_control = nullptr;
  CPathpaneNavigator* m_navigator = nullptr;
  bool m_busy = false;
};

} // namespace navcontrol
