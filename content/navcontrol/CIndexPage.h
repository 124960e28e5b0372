#pragma once
// CIndexPage: the Index tab: the package library's keywords in a sorted list; a double click
// opens the packages of a keyword through the navigator. [UI thread]

#include <QWidget>

namespace navcontrol {

class CExtentListBox;
class CPathpaneNavigator;

class CIndexPage : public QWidget {
 public:
  CIndexPage(const QFont& font, QWidget* parent);

  void SetNavigator(CPathpaneNavigator* navigator) { m_navigator = navigator; }
  CExtentListBox* List() const { return m_list; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  CExtentListBox* m_list;
  CPathpaneNavigator* m_navigator = nullptr;
};

} // namespace navcontrol
