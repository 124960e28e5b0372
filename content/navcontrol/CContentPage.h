#pragma once
// CContentPage: the Content tab: the label "Group", the group header with the group combo
// behind it, and the content tree, whose expansions, double clicks, Enter key and info tips go
// to the navigator. [UI thread]

#include <QWidget>

class QTreeWidget;

namespace navcontrol {

class CGroupComboBox;
class CGroupHeaderButton;
class CPathpaneNavigator;
class PathpaneImageList;

class CContentPage : public QWidget {
 public:
  CContentPage(const PathpaneImageList& images, const QFont& font, QWidget* parent);
  ~CContentPage() override;

  void SetNavigator(CPathpaneNavigator* navigator) { m_navigator = navigator; }
  QTreeWidget* Tree() const { return m_tree; }
  CGroupComboBox* GroupCombo() const { return m_combo; }
  CGroupHeaderButton* GroupHeader() const { return m_header; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnHeaderClicked();
  void OnCloseUp();

  const PathpaneImageList& m_images;
  CGroupComboBox* m_combo;
  CGroupHeaderButton* m_header;
  QTreeWidget* m_tree;
  CPathpaneNavigator* m_navigator = nullptr;
};

} // namespace navcontrol
