/*
 * Ties the panel's controls to the document's settings and the song. Clicks and list picks are
 * written into the document, while the document's messages come back through Qt's event queue and
 * end in HandleMessage. Each list stays hidden behind a label: opening swaps the label for the
 * list, and closing the popup swaps them back. Construction has a fixed order, document, controls,
 * first refresh, because each step uses what the one before it set up. UpdateButtons derives the
 * state of Create from flags that the list, refresh and run code leave behind.
 */
#include "plugins/arranger/panel/CAutoAccompView.h"

#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/module/CBandkitApp.h"
#include "plugins/arranger/panel/CAaBitmapButton.h"
#include "plugins/arranger/panel/CAaComboBox.h"
#include "plugins/arranger/panel/CMainFrame.h"
#include "plugins/arranger/panel/CToggleButton.h"
#include "plugins/arranger/panel/CValueLabel.h"
#include "plugins/arranger/panel/PanelColours.h"
#include "plugins/arranger/panel/PanelEvent.h"
#include "plugins/arranger/panel/PanelLayout.h"

#include <QApplication>
#include <QCoreApplication>
#include <QAbstractItemView>
#include <QLabel>

#include <algorithm>

namespace arranger {

using namespace panel;

namespace {

constexpr int kListEditHeight = 17;

/// The part button faces by checked, enabled and pressed state: picture and text colour.
struct FaceRow {
  int checked, enabled, pressed;
  unsigned picture;
  bool enabledColour;
};
// One row for each of the 2 x 2 x 2 states. A part that is checked but disabled, {1, 0, 0}, takes
// the off picture and the disabled text colour, so it does not look switched on although its check
// is kept.
constexpr FaceRow kFaces[] = {
    {0, 0, 0, kPartOffPicture, false},        {0, 0, 1, kPartOffPicture, false},
    {0, 1, 0, kPartOffPicture, true},         {0, 1, 1, kPartOffPressedPicture, true},
    {1, 0, 0, kPartOffPicture, false},        {1, 0, 1, kPartOffPressedPicture, false},
    {1, 1, 0, kPartOnPicture, true},          {1, 1, 1, kPartOnPressedPicture, true},
};

} // namespace

CAutoAccompView::CAutoAccompView(QWidget* frame) : CBaseView(frame) {
  // The cast gives null when the page has no document of this type. Methods here therefore test
  // m_document, or rely on their caller having done so.
  m_document = dynamic_cast<CAutoAccompDocument*>(GetDocument());
  if (m_document) m_document->SetPanel(this);
  setAttribute(Qt::WA_OpaquePaintEvent);
  CreateControls();
  InitialUpdate();
}

CAutoAccompView::~CAutoAccompView() {
  // Another panel may have registered with the document in the meantime; its registration must not
  // be cleared.
  if (m_document && m_document->GetPanel() == this) m_document->SetPanel(nullptr);
}

void CAutoAccompView::CreateControls() {
  // Row i of kLists fills slot i of both m_labels and m_lists. InitialUpdate hides labels by slot
  // number, so reordering the rows changes which labels it hides.
  for (std::size_t i = 0; i < kLists.size(); ++i) {
    const ListPlace& place = kLists[i];
    auto* list = new CAaComboBox(this, place.listId);
    list->setGeometry(place.rect.x(), place.rect.y(), place.rect.width(), kListEditHeight);
    list->setMaxVisibleItems(place.visibleItems);
    list->SetOnClosedUp([this, list] { OnListClosedUp(list); });
    // The filter lets the panel see the list's loss of focus and hold back its tips; see
    // eventFilter.
    list->installEventFilter(this);
    list->hide();
    auto* label = new CValueLabel(this, place.labelId, BandkitPicture(place.picture));
    label->setGeometry(place.rect);
    label->SetList(list);
    label->SetTextColour(kLabelText);
    label->SetTip(place.tip);
    label->SetOnFocus([this] { SetLabelEmphasis(false); });
    label->installEventFilter(this);
    m_labels[i] = label;
    m_lists[i] = list;
  }
  // List() reads every slot of m_lists, so these lookups have to come after the loop that fills
  // them.
  m_introList = List(kIntroList);
  m_endingList = List(kEndingList);
  m_genreList = List(kGenreList);
  m_styleList = List(kStyleList);
  m_status = new QLabel(this);
  m_status->setObjectName(QString::number(kStatusText));
  m_status->setGeometry(0, 0, 1, 1);
  m_status->hide();
  const auto makeButton = [this](int id, const QRect& rect, unsigned caption, unsigned tip) {
    auto* button = new CAaBitmapButton(this, id);
    button->setGeometry(rect);
    button->setText(BandkitString(caption));
    button->SetImage(kPushButtonPicture);
    button->SetColours(kButtonText, kButtonTextDisabled);
    button->SetTip(tip);
    button->installEventFilter(this);
    return button;
  };
  m_create = makeButton(kCreateButton, kCreateRect, kCreateCaption, kCreateTip);
  m_delete = makeButton(kDeleteButton, kDeleteRect, kDeleteCaption, kDeleteTip);
  connect(m_create, &QAbstractButton::clicked, this, [this] { OnCreateAccomp(); });
  connect(m_delete, &QAbstractButton::clicked, this, [this] { OnDeleteAccomp(); });
  for (int i = 0; i < 8; ++i) {
    const PartPlace& place = kParts[static_cast<std::size_t>(i)];
    // The index i ties a part together: button id kFirstPartButton + i, slot i of m_parts and
    // channel kFirstAccompChannel + i.
    auto* button = new CToggleButton(this, kFirstPartButton + i, i);
    button->setGeometry(PartRect(place));
    for (const FaceRow& face : kFaces)
      button->SetFace(face.checked, face.enabled, face.pressed, face.picture, QString(),
                      face.enabledColour ? kButtonText : kButtonTextDisabled);
    button->SetTip(place.tip);
    button->installEventFilter(this);
    connect(button, &QAbstractButton::clicked, this, [this, i] { OnPartClicked(i); });
    m_parts[static_cast<std::size_t>(i)] = button;
  }
}

void CAutoAccompView::InitialUpdate() {
  setGeometry(0, 0, kPanelWidth, kPanelHeight);
  // With the value 0 UpdateButtons keeps Create greyed, whatever else is ready.
  if (m_document) m_document->SetTracksReady(0);
  m_tipsActive = !(m_document && m_document->IsPlaying());
  LayOutControls();
  CEditor* editor = m_document ? &m_document->GetEditor() : nullptr;
  // Leaving here keeps m_engine null, which UpdateCommand tests before it offers the selected
  // blocks as the melody.
  if (!editor || !editor->GetSongData()) {
    // Without a song the panel stays inert: only the intro and ending labels show.
    for (QWidget* control : std::initializer_list<QWidget*>{m_create, m_delete, m_labels[2], m_labels[3]})
      control->hide();
    for (CToggleButton* part : m_parts) part->hide();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_chordLookup.Attach(editor);
  const CAaDocSettings& settings = m_document->GetSettings();
  // Only the low byte of each source setting is passed on: 0x0102 would become 2. The options are
  // filled before the engine is made, since it is given their address.
  m_options.values = {settings.sceneSource & 0xFF, 0, settings.keySource & 0xFF, 0, 0, 0, 0, 2};
  m_engine = std::make_unique<CAaEngine>(editor, &m_options);
  RefreshFromSong();
  QApplication::restoreOverrideCursor();
}

void CAutoAccompView::LayOutControls() {
  // Create starts greyed and stays so until UpdateButtons finds nothing lacking.
  m_create->setEnabled(false);
  m_delete->setEnabled(m_document && m_document->IsArrangementPresent());
  for (int i = 0; i < 8; ++i)
    m_parts[static_cast<std::size_t>(i)]->setChecked(m_document &&
                                                      m_document->IsPartSwitchOn(kFirstAccompChannel + static_cast<DWORD>(i)));
}

CAaComboBox* CAutoAccompView::List(int id) const {
  for (CAaComboBox* list : m_lists)
    if (list->Id() == id) return list;
  return nullptr;
}

CValueLabel* CAutoAccompView::Label(int id) const {
  for (CValueLabel* label : m_labels)
    if (label->Id() == id) return label;
  return nullptr;
}

void CAutoAccompView::PostPanelMessage(UINT message, DWORD value) {
  // The queue owns the event and deletes it after delivery. The message is handled later from the
  // event loop, never inside this call, and is dropped if the panel is destroyed first.
  QCoreApplication::postEvent(this, new PanelEvent(message, value));
}

bool CAutoAccompView::event(QEvent* event) {
  const int type = static_cast<int>(event->type());
  // Everything between these two bounds is taken to be a PanelEvent, which the static_cast below
  // depends on. A new message numbered outside them would go to the base class and never reach
  // HandleMessage.
  if (type >= QEvent::User + static_cast<int>(kOpenListMessage) && type <= QEvent::User + static_cast<int>(kArrangementLoadedMessage)) {
    const auto* message = static_cast<const PanelEvent*>(event);
    HandleMessage(message->Message(), message->Value());
    return true;
  }
  return CBaseView::event(event);
}

bool CAutoAccompView::eventFilter(QObject* watched, QEvent* event) {
  // While the host plays the tips stay quiet.
  if (event->type() == QEvent::ToolTip && !m_tipsActive) return true;
  // A list can also lose the focus to its own popup. Its view is visible then and the list has to
  // stay, so it is hidden only when the focus leaves with the popup closed.
  if (event->type() == QEvent::FocusOut)
    if (auto* list = dynamic_cast<CAaComboBox*>(watched); list && !list->view()->isVisible()) {
      list->hide();
      update();
    }
  return CBaseView::eventFilter(watched, event);
}

void CAutoAccompView::HandleMessage(UINT message, DWORD value) {
  if (!m_document) return;
  switch (message) {
    case kOpenListMessage:
      OpenList(static_cast<int>(value));
      break;
    case kResetMessage:
      ResetArrangement();
      break;
    case kTrackChangesMessage:
      // The mark is cleared before the work, so one that is set again while the changes are
      // applied is not wiped out.
      m_document->ClearTrackChangesPosted();
      m_document->ApplyTrackChanges();
      RefreshPartButtons();
      SetLabelEmphasis(false);
      break;
    case kStylesChangedMessage:
      m_document->InvalidateArrangement();
      break;
    case kSwitch2Message:
      m_document->ApplySwitchChanges(2);
      break;
    case kSwitch1Message:
      m_document->ApplySwitchChanges(1);
      break;
    case kArrangementLoadedMessage:
      // repaint() draws at once, where update() would wait for the event loop, which is not
      // reached again until the run below has returned.
      repaint();
      OnCreateAccomp();
      break;
    default:
      break;
  }
}

void CAutoAccompView::OpenList(int labelId) {
  CValueLabel* label = Label(labelId);
  if (!label) return;
  for (std::size_t i = 0; i < kLists.size(); ++i) {
    if (kLists[i].labelId != labelId) continue;
    CAaComboBox* list = List(kLists[i].listId);
    // The list must be visible before it can take the focus and open its popup. The label is
    // hidden last, when the focus has already moved on, so that hiding it does not send the focus
    // to some other control.
    list->show();
    list->setFocus();
    list->showPopup();
    label->hide();
  }
}

void CAutoAccompView::OnListClosedUp(CAaComboBox* list) {
  // The result is used without a test for end(): lists are created from the rows of kLists alone,
  // so their ids are always found.
  const auto place = std::find_if(kLists.begin(), kLists.end(), [&](const ListPlace& p) { return p.listId == list->Id(); });
  if (CValueLabel* label = Label(place->labelId)) {
    // The label takes the focus before the list is hidden, for the same reason as in OpenList.
    label->show();
    label->setFocus();
  }
  list->hide();
  if (!m_document) return;
  CAaDocSettings& settings = m_document->EditSettings();
  if (list == m_genreList) {
    // FillStyles replaces the styles and selects the first one, so the style has to be stored
    // along with the genre.
    FillStyles();
    StoreListTexts();
  } else if (list == m_styleList) {
    // The entry's data holds the raw name bytes, which SelectStyle later compares; the shown text
    // is a decoded form.
    settings.style = m_styleList->currentData().toByteArray().toStdString();
  } else if (list == m_introList) {
    settings.introChoice = IndexToChoice(m_introList->currentIndex());
  } else if (list == m_endingList) {
    settings.endingChoice = IndexToChoice(m_endingList->currentIndex());
  }
  update();
}

// Needs a document; callers test for it. A style is kept only together with a genre: with no genre
// selected both texts become empty.
void CAutoAccompView::StoreListTexts() {
  CAaDocSettings& settings = m_document->EditSettings();
  const bool genre = m_genreList->currentIndex() >= 0;
  settings.genre = genre ? m_genreList->currentData().toByteArray().toStdString() : std::string();
  settings.style = genre && m_styleList->currentIndex() >= 0 ? m_styleList->currentData().toByteArray().toStdString()
                                                             : std::string();
}

void CAutoAccompView::OnPartClicked(int index) {
  if (!m_document) return;
  // clicked arrives after the button has toggled, so isChecked() is already the new state.
  m_document->SetPartSwitchA(kFirstAccompChannel + static_cast<DWORD>(index), m_parts[static_cast<std::size_t>(index)]->isChecked());
  SetLabelEmphasis(false);
}

void CAutoAccompView::RefreshPartButtons() {
  if (!m_document) return;
  for (int i = 0; i < 8; ++i) {
    CToggleButton* button = m_parts[static_cast<std::size_t>(i)];
    // Only the enabled state follows the track. The check is left alone, so the user's choice
    // shows again when the track comes back.
    button->setEnabled(m_document->GetEditor().GetChTrk(kFirstAccompChannel + static_cast<DWORD>(i)) != 0);
    button->update();
  }
  UpdateButtons();
}

void CAutoAccompView::StorePartSwitches() {
  for (int i = 0; i < 8; ++i) {
    const CToggleButton* button = m_parts[static_cast<std::size_t>(i)];
    // A part whose button is disabled is stored as off even while it is checked. The caller must
    // have made sure that there is a document.
    m_document->SetPartSwitch(kFirstAccompChannel + static_cast<DWORD>(i), button->isEnabled() && button->isChecked());
  }
}

void CAutoAccompView::UpdateButtons() {
  if (!m_document) return;
  const CEditor& editor = m_document->GetEditor();
  bool anyTrack = false;
  for (DWORD channel = kFirstAccompChannel; channel <= kLastAccompChannel; ++channel)
    anyTrack = anyTrack || editor.GetChTrk(channel) != 0;
  const bool recording = m_document->IsRecording() != FALSE;
  // What keeps Create greyed, in the order the user can mend it; its tip tells the user.
  unsigned lack = 0;
  // The first match wins: while recording with no notes in the melody, the tip asks to stop
  // recording. A result other than 0 in m_report greys Create for as long as it stays there.
  if (recording) lack = kStopRecordingText;
  else if (m_songLack) lack = m_songLack;
  else if (!m_melodyReady) lack = kNeedsNotesText;
  else if (!m_stylesReady) lack = kNeedsStylesText;
  else if (m_document->GetTracksReady() == 0 || !anyTrack) lack = kNeedsTracksText;
  else if (m_report.result != 0) lack = kRunFailedText;
  // A run in progress greys Create too, but it is not a lack, so the tip stays the normal one.
  m_create->setEnabled(lack == 0 && !m_running);
  m_create->SetTip(lack ? lack : kCreateTip);
  m_delete->setEnabled(m_document->IsArrangementPresent() && !recording);
}

void CAutoAccompView::SetLabelEmphasis(bool emphasis) {
  if (m_document) m_document->EditSettings().emphasis = emphasis ? 1 : 0;
  for (CValueLabel* label : m_labels) {
    label->SetEmphasis(emphasis);
    // Draws the label at once instead of waiting for the event loop.
    label->repaint();
  }
}

void CAutoAccompView::RefreshFromDocument() {
  if (!m_document) return;
  const CAaDocSettings& settings = m_document->GetSettings();
  m_delete->setEnabled(m_document->IsArrangementPresent());
  for (int i = 0; i < 8; ++i)
    m_parts[static_cast<std::size_t>(i)]->setChecked(m_document->IsPartSwitchOn(kFirstAccompChannel + static_cast<DWORD>(i)));
  m_genreList->clear();
  // FillGenres selects the first genre and lists its styles. Once the stored genre is selected the
  // styles must be listed again, or SelectStyle would search those of the wrong genre. Neither
  // fill writes the genre or style settings, so the stored names survive until they are read here.
  if (FillGenres()) {
    SelectGenre(settings.genre);
    if (FillStyles()) {
      SelectStyle(settings.style);
      SetLabelEmphasis(settings.emphasis == 1);
    }
  }
  RefreshPartButtons();
  ShowPartsAndFit();
}

} // namespace arranger
