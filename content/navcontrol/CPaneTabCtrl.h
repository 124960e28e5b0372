#pragma once
// CPaneTabCtrl: the control's tab strip, painted on the tab-face pictures, and the three
// pages it holds (Content, Index, Search). Every tab is as wide as the widest label plus 15
// pixels, whatever the control's width; a press on another tab shows its page. [UI thread]

#include <QStringList>
#include <QWidget>

class QTreeWidget;

namespace navcontrol {

class CContentPage;
class CExtentListBox;
class CGroupComboBox;
class CIndexPage;
class CPathpaneCtrl;
class CPathpaneNavigator;
class CSearchPage;
class PathpaneImageList;

class CPaneTabCtrl : public QWidget {
 public:
  CPaneTabCtrl(const PathpaneImageList& images, const QFont& font, QWidget* parent);

  /// Appends a tab (before CreatePages).
  void InsertTab(const QString& label);
  /// Sizes the tabs, creates the three pages, shows page 0 and lays them out.
  void CreatePages();

  /// The page shown: 0 Content, 1 Index, 2 Search.
  int CurrentPage() const { return m_currentPage; }
  /// Hides the page shown, shows page `index`, gives it the focus and selects its tab.
  void ShowPage(int index);
  /// The rectangle of tab `index` in the strip.
  QRect TabRect(int index) const;

  QTreeWidget* Tree() const;
  CGroupComboBox* GroupCombo() const;
  CExtentListBox* IndexList() const;
  CContentPage* ContentPage() const { return m_content; }
  CIndexPage* IndexPage() const { return m_index; }
  CSearchPage* SearchPage() const { return m_search; }

  /// Sets the Content page's group header.
  void SetGroupHeader(const QString& text, int image);
  /// Hands the navigator to the three pages.
  void SetNavigator(CPathpaneNavigator* navigator);
  /// Hands the control (its status display) to the Search page.
  void SetControl(CPathpaneCtrl* control);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void LayoutPages();
  QWidget* Page(int index) const;

  const PathpaneImageList& m_images;
  QFont m_font;
  QStringList m_labels;
  int m_tabWidth = 0;
  int m_currentPage = 0;
  QImage m_selectedFace;
  QImage m_face;
  CContentPage* m_content = nullptr;
  CIndexPage* m_index = nullptr;
  CSearchPage* m_search = nullptr;
};

} // namespace navcontrol
