// The panel's commands from its menu and its keys: a genre by number, the song's selected
// blocks as the melody, every part shown and the window fitted to the panel; what each
// command's menu entry shows (enabled, checked).
#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/module/CBandkitApp.h"
#include "plugins/arranger/panel/CAaComboBox.h"
#include "plugins/arranger/panel/CAutoAccompView.h"
#include "plugins/arranger/panel/CMainFrame.h"
#include "plugins/arranger/panel/CToggleButton.h"
#include "plugins/arranger/panel/CValueLabel.h"
#include "plugins/arranger/panel/PanelCommands.h"
#include "plugins/arranger/panel/PanelLayout.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <algorithm>

namespace arranger {

using namespace panel;

namespace {

bool IsGenreCommand(int command) {
  return command >= kFirstGenreCommand && command < kFirstGenreCommand + kGenreCommandCount;
}

} // namespace

bool CAutoAccompView::OnCommand(int command) {
  if (IsGenreCommand(command)) {
    PickGenre(command - kFirstGenreCommand);
    return true;
  }
  if (std::find(std::begin(kEmphasisOffCommands), std::end(kEmphasisOffCommands), command) !=
      std::end(kEmphasisOffCommands)) {
    if (m_document) SetLabelEmphasis(false);
    return true;
  }
  switch (command) {
    case kNoOpCommand:
      return true;
    case kSelectedBlocksCommand:
      if (UpdateCommand(command).enabled) FillSelectedBlocks();
      return true;
    case kFitFrameCommand:
      ShowPartsAndFit();
      return true;
    default:
      return false;
  }
}

CAutoAccompView::CommandState CAutoAccompView::UpdateCommand(int command) {
  if (IsGenreCommand(command)) {
    const int entry = command - kFirstGenreCommand;
    return {entry < m_genreList->count(), m_genreList->currentIndex() == entry};
  }
  switch (command) {
    case kSelectedBlocksCommand: {
      DWORD count = 0;
      return {m_document && m_engine && m_document->CountSelectedBlocks(count) && count > 0, false};
    }
    case kAlwaysEnabledCommand:
      return {true, false};
    // The chord lookup keeps no list of its own: these stay disabled and unchecked.
    case kChordListCommand:
    case kSingleChordCommand:
      return {false, false};
    case kFitFrameCommand:
      return {true, false};
    default:
      return {false, false};
  }
}

void CAutoAccompView::PickGenre(int entry) {
  // An entry the list does not have leaves the pick as it is.
  if (!m_document || entry < 0 || entry >= m_genreList->count()) return;
  m_genreList->setCurrentIndex(entry);
  // As a pick from the list: the styles of the genre, and the document keeps both texts.
  FillStyles();
  StoreListTexts();
  if (m_document->GetSettings().sceneSource == 0) Label(kGenreLabel)->setFocus();
  update();
}

void CAutoAccompView::FillSelectedBlocks() {
  if (!m_document) return;
  m_document->GetEditor().SelectSongSelectedBlocks();
  // Another melody: the next Create analyses it.
  m_melodyEdited = true;
  RecomputeMelodyRange();
}

void CAutoAccompView::ShowPartsAndFit() {
  for (CToggleButton* part : m_parts) part->show();
  if (m_document) m_document->EditSettings().shown = 1;
  update();
  FitFrame();
}

void CAutoAccompView::FitFrame() {
  auto* page = dynamic_cast<CMainFrame*>(GetPage());
  if (!page) return;
  const bool moved = page->RequestRelayout();
  if (moved)
    if (QWidget* frame = page->GetWindow()) frame->setGeometry(0, 0, kPanelWidth, kPanelHeight);
  page->SetScrollSizes(kPanelWidth, kPanelHeight, kPanelWidth, kPanelHeight, moved);
  update();
  page->RequestRelayout();
}

void CAutoAccompView::contextMenuEvent(QContextMenuEvent* event) {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  BuildCommandMenu(*menu);
  menu->popup(event->globalPos());
  event->accept();
}

void CAutoAccompView::BuildCommandMenu(QMenu& menu) {
  const auto add = [&](QMenu& into, const QString& text, int command, QChar key) {
    QAction* action = into.addAction(text, this, [this, command] { OnCommand(command); });
    action->setObjectName(QString::number(command));
    const CommandState state = UpdateCommand(command);
    action->setEnabled(state.enabled);
    action->setCheckable(IsGenreCommand(command));
    action->setChecked(state.checked);
    if (!key.isNull()) action->setShortcut(QKeySequence(QString(key)));
  };
  const auto keyOf = [](int command) {
    const auto key = std::find_if(kPanelKeys.begin(), kPanelKeys.end(), [&](const PanelKey& k) { return k.command == command; });
    return key == kPanelKeys.end() ? QChar() : QChar(key->character).toUpper();
  };
  QMenu* genres = menu.addMenu(BandkitString(kGenreMenuText));
  genres->setObjectName(QString::number(kGenreMenuText));
  for (int i = 0; i < std::min(m_genreList->count(), kGenreCommandCount); ++i)
    add(*genres, m_genreList->itemText(i), kFirstGenreCommand + i, keyOf(kFirstGenreCommand + i));
  genres->setEnabled(m_genreList->count() > 0);
  add(menu, BandkitString(kSelectedBlocksText), kSelectedBlocksCommand, keyOf(kSelectedBlocksCommand));
  menu.addSeparator();
  add(menu, BandkitString(kFitFrameText), kFitFrameCommand, keyOf(kFitFrameCommand));
  // The panel covers its window: the window's own menu entries (such as pinning it) follow.
  QWidget* window = this->window();
  if (window != this && window->contextMenuPolicy() == Qt::ActionsContextMenu && !window->actions().isEmpty()) {
    menu.addSeparator();
    menu.addActions(window->actions());
  }
}

} // namespace arranger
