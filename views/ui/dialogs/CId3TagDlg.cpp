/*
 * Edits an ID3 tag that the dialog holds itself: ShowTag copies the tag into the fields, and
 * accept copies the fields back. The constructor shows the default tag, and the fields do not
 * follow later changes, so a caller that fills Tag() must call ShowTag before showing the dialog.
 */
#include "views/ui/dialogs/CId3TagDlg.h"

#include "widgets/DialogButtons.h"
#include "widgets/DialogNumbers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace views {

CId3TagDlg::CId3TagDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("162");
  setWindowTitle(tr("ID3Tag V1.1"));
  auto* layout = new QGridLayout(this);
  m_title = AddText(0, tr("Title"), 1024, kId3TitleLength);
  m_artist = AddText(1, tr("Artist"), 1025, kId3ArtistLength);
  m_album = AddText(2, tr("Album"), 1026, kId3AlbumLength);
  m_year = engineui::AddNumberField(*layout, 3, tr("Year"), 1027, 1040, kId3FirstYear, kId3LastYear);
  m_year->setMaxLength(kId3YearLength);
  m_comment = AddText(4, tr("Comment"), 1028, kId3CommentLength);
  m_genre = new QComboBox(this);
  m_genre->setObjectName("1055");
  // Entries are added in genre order because the combo box index itself is the genre number that
  // ShowTag and accept exchange with the tag.
  for (int i = 0; i < int(kId3Genres.size()); ++i) m_genre->addItem(QString::fromStdString(Id3GenreText(i)));
  layout->addWidget(new QLabel(tr("Genre")), 5, 0);
  layout->addWidget(m_genre, 5, 1);
  m_track = engineui::AddNumberField(*layout, 6, tr("Track"), 1029, 1041, kId3FirstTrack, kId3LastSpinTrack);
  layout->addWidget(engineui::OkCancelButtons(*this), 7, 0, 1, 3);
  ShowTag();
}

// The dialog's grid layout must be installed before the first call, since the row is added through
// layout() with an unchecked cast.
QLineEdit* CId3TagDlg::AddText(int row, const QString& label, int id, int length) {
  auto* field = new QLineEdit(this);
  field->setObjectName(QString::number(id));
  field->setMaxLength(length);
  auto* layout = static_cast<QGridLayout*>(this->layout());
  layout->addWidget(new QLabel(label), row, 0);
  layout->addWidget(field, row, 1);
  return field;
}

void CId3TagDlg::ShowTag() {
  m_title->setText(QString::fromStdString(m_tag.title));
  m_artist->setText(QString::fromStdString(m_tag.artist));
  m_album->setText(QString::fromStdString(m_tag.album));
  m_comment->setText(QString::fromStdString(m_tag.comment));
  m_year->setText(QString::fromStdString(m_tag.year));
  m_genre->setCurrentIndex(m_tag.genre);
  m_track->setText(QString::number(m_tag.track));
}

void CId3TagDlg::accept() {
  long track = 0;
  // The limit is kId3LastTrack and not the spin's kId3LastSpinTrack, so a typed 150 is taken
  // although the arrows stop at 99. Reading the track first leaves the whole tag unchanged when
  // the number is refused.
  if (!engineui::ReadNumberInRange(*m_track, kId3FirstTrack, kId3LastTrack, track)) return;
  m_tag.title = m_title->text().toStdString();
  m_tag.artist = m_artist->text().toStdString();
  m_tag.album = m_album->text().toStdString();
  m_tag.comment = m_comment->text().toStdString();
  m_tag.year = m_year->text().toStdString();
  m_tag.genre = m_genre->currentIndex();
  m_tag.track = std::int32_t(track);
  QDialog::accept();
}

} // namespace views
