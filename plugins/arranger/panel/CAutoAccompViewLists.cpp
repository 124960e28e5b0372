// The panel's lists: the genres (the folders of the style folder), the styles of a genre that
// the catalogue knows, and the intro and ending choices.
#include "plugins/arranger/catalogue/BandkitPaths.h"
#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/module/CBandkitApp.h"
#include "plugins/arranger/panel/CAaComboBox.h"
#include "plugins/arranger/panel/CAutoAccompView.h"
#include "plugins/arranger/panel/PanelColours.h"
#include "plugins/arranger/panel/PanelLayout.h"
#include "plugins/arranger/panel/PanelText.h"
#include "plugins/arranger/panel/StyleLaying.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace arranger {

using namespace panel;

namespace {

namespace fs = std::filesystem;

/// The entries of `folder` by name (directories or regular files), symbolic links passed
/// over; nullopt when the folder cannot be listed.
std::optional<std::vector<std::string>> ListFolder(const fs::path& folder, bool directories) {
  // With an error_code a folder that cannot be opened is reported instead of thrown. An empty
  // folder is no error and gives an empty list.
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return std::nullopt;
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : it) {
    // Links are tested first because is_directory and is_regular_file follow them and would accept
    // the target.
    if (entry.is_symlink(error)) continue;
    if (directories ? entry.is_directory(error) : entry.is_regular_file(error))
      names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no defined order. FillStyles uses this byte order as it is; FillGenres
  // sorts again by the shown text.
  std::sort(names.begin(), names.end());
  return names;
}

/// The raw bytes of a list entry (kept as its data beside the shown text).
std::string EntryBytes(const CAaComboBox* list, int index) {
  return list->itemData(index).toByteArray().toStdString();
}

void AddEntry(CAaComboBox* list, const std::string& bytes) {
  // The bytes are kept beside the decoded text because folder paths and catalogue names are
  // compared byte for byte.
  list->addItem(FromCodePage(bytes), QByteArray::fromStdString(bytes));
}

/// Selects the first entry whose bytes begin with `prefix`.
void SelectByPrefix(CAaComboBox* list, const std::string& prefix) {
  // The prefix "Rock" selects whichever of "Rock Ballad" and "Rock Shuffle" comes first. Without a
  // match the selection stays as it was.
  for (int i = 0; i < list->count(); ++i)
    if (EntryBytes(list, i).starts_with(prefix)) {
      list->setCurrentIndex(i);
      return;
    }
}

} // namespace

int CAutoAccompView::ChoiceToIndex(int choice) {
  switch (choice) {
    case kChoiceOff: return 0;
    case kChoiceDrums: return 1;
    case kChoiceOn: return 2;
    // An unknown stored choice shows as "On".
    default: return 2;
  }
}

int CAutoAccompView::IndexToChoice(int index) {
  switch (index) {
    case 0: return kChoiceOff;
    case 1: return kChoiceDrums;
    // Index -1, when nothing is selected, also ends here and counts as kChoiceOn.
    default: return kChoiceOn;
  }
}

std::string CAutoAccompView::FormatTempo(const std::uint8_t* tempo) {
  // The bytes 07 A1 20 give 500000 microseconds, hence "120". The division drops the fraction, so
  // 500001 gives "119". The test for 0 below avoids a division by zero.
  const std::uint32_t microseconds = (std::uint32_t{tempo[0]} << 16) | (std::uint32_t{tempo[1]} << 8) | tempo[2];
  char text[16];
  std::snprintf(text, sizeof text, "%03u", microseconds == 0 ? 0u : 60000000u / microseconds);
  return text;
}

bool CAutoAccompView::FillGenres() {
  m_genreList->clear();
  auto genres = ListFolder(StyleFolder(), true);
  if (!genres || !m_document) {
    m_stylesReady = false;
    UpdateButtons();
    return false;
  }
  std::sort(genres->begin(), genres->end(), [](const std::string& a, const std::string& b) {
    // Compares the shown text, so that "blues" comes before "Rock"; by bytes, capitals would come
    // first.
    return FromCodePage(a).compare(FromCodePage(b), Qt::CaseInsensitive) < 0;
  });
  for (const std::string& genre : *genres) AddEntry(m_genreList, genre);
  m_genreList->setCurrentIndex(m_genreList->count() > 0 ? 0 : -1);
  // On failure FillStyles has already cleared m_stylesReady and updated the buttons. The intro and
  // ending lists are then left untouched.
  if (!FillStyles()) return false;
  for (CAaComboBox* list : {m_genreList, m_styleList, m_introList, m_endingList}) list->SetTextColour(kLabelText);
  for (CAaComboBox* list : {m_introList, m_endingList}) {
    // The order in which the texts are added must match ChoiceToIndex and IndexToChoice: Off 0,
    // Drums 1, On 2.
    list->clear();
    for (unsigned text : {kOffText, kDrumsText, kOnText}) list->addItem(BandkitString(text));
  }
  // The lists show the stored choices (the document keeps them through a refill).
  m_introList->setCurrentIndex(ChoiceToIndex(m_document->GetSettings().introChoice));
  m_endingList->setCurrentIndex(ChoiceToIndex(m_document->GetSettings().endingChoice));
  m_stylesReady = true;
  UpdateButtons();
  return true;
}

bool CAutoAccompView::FillStyles() {
  m_styleList->clear();
  // Cleared up front so that each early return leaves Create greyed.
  m_stylesReady = false;
  if (m_genreList->currentIndex() < 0 || !m_document) {
    UpdateButtons();
    return false;
  }
  const std::string genre = EntryBytes(m_genreList, m_genreList->currentIndex());
  const auto files = ListFolder(fs::path(StyleFolder()) / genre, false);
  if (!files) {
    UpdateButtons();
    return false;
  }
  const auto& styles = m_document->GetEditor().GetStyleTables().Styles();
  for (const std::string& file : *files) {
    // Both file name and folder must match, since two genres may hold files of the same name.
    // Files the catalogue does not know are passed over. The list shows the style's name but keeps
    // the order of the file names.
    const auto entry = std::find_if(styles.begin(), styles.end(),
                                    [&](const StyleListEntry& e) { return e.fileName == file && e.folder == genre; });
    if (entry != styles.end()) AddEntry(m_styleList, entry->styleName);
  }
  m_styleList->setCurrentIndex(m_styleList->count() > 0 ? 0 : -1);
  m_stylesReady = m_styleList->count() > 0;
  UpdateButtons();
  return m_stylesReady;
}

void CAutoAccompView::SelectGenre(const std::string& genre) { SelectByPrefix(m_genreList, genre); }

void CAutoAccompView::SelectStyle(const std::string& style) {
  // Unlike a genre, a style must match in full. If none does, the first entry chosen by FillStyles
  // stays selected.
  for (int i = 0; i < m_styleList->count(); ++i)
    if (EntryBytes(m_styleList, i) == style) {
      m_styleList->setCurrentIndex(i);
      return;
    }
}

} // namespace arranger
