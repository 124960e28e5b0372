#pragma once
// CId3TagDlg: "ID3Tag V1.1", the tag the MP3 mixdown writes: title 1024, artist 1025 and
// album 1026 of at most 30 characters, comment 1028 of at most 28, year 1027 (4 digits, spin
// 1040 from 1 to 9999), genre list 1055 ("%d: %s" of the 126 genres) and track 1029 (1 to
// 255, spin 1041 up to 99). OK takes the fields (a track out of range keeps the dialog open);
// the caller reads Tag() afterwards. [UI thread]

#include "views/model/dialogs/Id3Tag.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace views {

class CId3TagDlg final : public QDialog {
 public:
  explicit CId3TagDlg(QWidget* parent = nullptr);

  /// The fields: set before showing, read after OK.
  Id3Tag& Tag() { return m_tag; }
  /// Shows Tag() in the fields.
  void ShowTag();
  void accept() override;

 private:
  QLineEdit* AddText(int row, const QString& label, int id, int length);

  Id3Tag m_tag = NewId3Tag();
  QLineEdit* m_title;
  QLineEdit* m_artist;
  QLineEdit* m_album;
  QLineEdit* m_comment;
  QLineEdit* m_year;
  QComboBox* m_genre;
  QLineEdit* m_track;
};

} // namespace views
