#pragma once
// CHistoryDlg: "History", the song's undo steps oldest first with the current one selected.
// OK moves the song to the selected step (undoing or redoing the steps between), "Delete All"
// (13025) empties the history, "Close" leaves the song alone. Without a song the list stays
// empty and both buttons do nothing. Control ids are object names: the list 1003, OK 1,
// Close 2. [UI thread]

#include <QDialog>

class QListWidget;

namespace song {
class CVelmoDoc;
}

namespace views {

class CHistoryDlg final : public QDialog {
 public:
  /// `doc` may be null (no song); it must outlive the dialog.
  explicit CHistoryDlg(song::CVelmoDoc* doc, QWidget* parent = nullptr);

  QListWidget* List() const { return m_list; }
  /// Empties the list and the song's history.
  void OnDeleteAll();
  /// Moves the song to the selected step, then closes; nothing without a song.
  void accept() override;

 private:
  void FillList();

  song::CVelmoDoc* m_doc;
  QListWidget* m_list;
};

} // namespace views
