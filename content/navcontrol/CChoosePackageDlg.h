#pragma once
// CChoosePackageDlg: "Choose Package": the packages of an Index keyword by title, sorted; the
// user selects one ("Select" or a double click) and the dialog keeps its URL. Entries whose
// URLs differ only behind their last '#' are one entry; equal titles are told apart by
// " (n)". [UI thread]

#include <QDialog>
#include <QStringList>

namespace navcontrol {

class CExtentListBox;

class CChoosePackageDlg : public QDialog {
 public:
  explicit CChoosePackageDlg(QWidget* parent);

  /// Adds a package before the dialog is shown.
  void AddItem(const QString& title, const QString& url);

  int Count() const { return static_cast<int>(m_titles.size()); }
  const QString& TitleAt(int index) const { return m_titles[index]; }
  const QString& URLAt(int index) const { return m_urls[index]; }
  /// The URL of the entry chosen with OK; empty before.
  const QString& ChosenURL() const { return m_chosenUrl; }
  CExtentListBox* List() const { return m_list; }

  /// The "Select" button: the selected entry's URL becomes the choice and the dialog ends
  /// with OK; without a selection it ends without a choice.
  void Select();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CExtentListBox* m_list;
  QStringList m_titles;
  QStringList m_urls;
  QString m_chosenUrl;
  bool m_filled = false;
};

} // namespace navcontrol
