/*
 * Builds the chord window's children at their layout positions and keeps them in step with the
 * model. Button and menu commands enter through OnCommand and document messages through event and
 * OnMessage; both change m_model and then call Repaint, which refreshes the children whose dirty
 * bits are set. ConnectModel sets m_connected, which gates the messages. The text displays and
 * boards hold references to the model's state, so they read current values whenever they paint.
 */
#include "plugins/chordform/ui/CFretchartView.h"

#include "platform/qtwindow/WindowHandle.h"
#include "plugins/chordform/CFretchartDocument.h"
#include "plugins/chordform/FretchartIds.h"
#include "plugins/chordform/ui/ChordDisplays.h"
#include "plugins/chordform/ui/ChordFormSkin.h"
#include "plugins/chordform/ui/ImageButtons.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include <stdexcept>

namespace chordform {

CFretchartView::CFretchartView(QWidget* parent) : CBaseView(parent) {
  const ChordFormSkin* skin = Skin();
  // Checked before any child is built, because the arrows and the switch are given pointers into
  // the skin's picture arrays.
  if (!skin) throw std::runtime_error("the chord-form skin is not loaded");
  const CommandSink sink = [this](UINT id) { OnCommand(id); };
  const ChordFormState& state = m_model.State();
  auto arrow = [&](const PictureSet& pictures) {
    return new RepeatButton(this, sink, pictures.data(), skin->intervalsMs);
  };
  m_capoArrows = {arrow(skin->upArrow), arrow(skin->downArrow)};
  m_playArrows = {arrow(skin->upArrow), arrow(skin->downArrow)};
  m_highSwitch = new PositionSwitch(this, sink, skin->switchPictures.data(), state);
  // Each display gets m_connected and the state by reference, so a later connect or disconnect
  // shows without telling the display.
  auto text = [&](Display display) { return new TextDisplay(this, display, state, m_connected); };
  m_keyField = text(Display::KeyField);
  m_capoField = text(Display::CapoField);
  m_playField = text(Display::PlayField);
  m_chordName = text(Display::ChordName);
  m_nowBoard = new FretBoard(this, state, false);
  m_nowFret = text(Display::NowFret);
  m_nextBoard = new FretBoard(this, state, true);
  m_nextFret = text(Display::NextFret);

  // The chain stops at the first child that cannot be placed, leaving the later ones without a
  // position.
  const bool created =
      m_capoArrows[0]->Create(layout::kCapoUp, command::kCapoUp, command::kCapoReleased) &&
      m_capoArrows[1]->Create(layout::kCapoDown, command::kCapoDown, command::kCapoReleased) &&
      m_playArrows[0]->Create(layout::kPlayUp, command::kPlayUp, command::kPlayReleased) &&
      m_playArrows[1]->Create(layout::kPlayDown, command::kPlayDown, command::kPlayReleased) &&
      m_highSwitch->Create(layout::kHighSwitch, command::kHighSwitch) &&
      m_keyField->CreateSized(layout::kKeyField, layout::kKeyFieldSize) &&
      m_capoField->CreateSized(layout::kCapoField, layout::kCapoFieldSize) &&
      m_playField->CreateSized(layout::kPlayField, layout::kPlayFieldSize) &&
      m_chordName->CreateSized(layout::kChordName, layout::kChordNameSize) &&
      m_nowBoard->CreateSized(layout::kNowBoard, layout::kBoardSize) &&
      m_nowFret->CreateSized(layout::kNowFret, layout::kFretSize) &&
      m_nextBoard->CreateSized(layout::kNextBoard, layout::kBoardSize) &&
      m_nextFret->CreateSized(layout::kNextFret, layout::kFretSize);
  // A throw here skips the destructor, which does no harm to the document: it only learns of this
  // view in Reconnect, the last step of construction.
  if (!created) throw std::runtime_error("a chord-form window could not be placed");
  resize(skin->background.size());
  Reconnect(true, true);
}

// Takes the window handle back from the document so that it does not post to a window that is
// gone.
CFretchartView::~CFretchartView() {
  if (CFretchartDocument* document = Document()) document->SetView(nullptr);
}

// Null when there is no document or it is of another class, so callers test the result before use.
CFretchartDocument* CFretchartView::Document() const {
  return dynamic_cast<CFretchartDocument*>(GetDocument());
}

void CFretchartView::OnCommand(UINT id) {
  ChordFormState& state = m_model.State();
  switch (id) {
    case command::kToggleSongForms:
      if (CFretchartDocument* document = Document()) {
        document->SetSongChordForm(!document->GetSongChordForm());
        document->SetView(qtwindow::HandleOf(this));
      }
      // The capo is not reset, but the project values are read again for the form set just chosen.
      // Without a document this disconnects the model.
      ConnectModel(false, true);
      break;
    case command::kCapoUp:
      // The capo stays in 0..11 and wraps at both ends: 11 steps up to 12 % 12 = 0. Down adds 11
      // instead of subtracting 1, which keeps the remainder from going negative: 0 gives 11, and 5
      // gives 16 % 12 = 4.
      m_model.SetCapo((state.capo + 1) % 12);
      break;
    case command::kCapoDown:
      m_model.SetCapo((state.capo + 11) % 12);
      break;
    case command::kPlayUp:
      StepPlayKey(1);
      break;
    case command::kPlayDown:
      StepPlayKey(-1);
      break;
    case command::kCapoReleased:
    case command::kPlayReleased:
      // A held arrow sends many steps that change only the model; storing waits for the release.
      // Both arrow pairs store through StoreCapo. Nothing visible changes here, so Repaint is
      // skipped.
      m_model.StoreCapo();
      return;
    case command::kHighSwitch:
      m_model.SetHighPosition(!state.high);
      // The switch has no release command, so its value is stored at once. The arrows depend on
      // the high position and must be updated as well.
      m_model.StoreHighPosition();
      UpdateButtons();
      break;
    default:
      return;
  }
  Repaint();
}

void CFretchartView::StepPlayKey(int semitones) {
  // Works on a copy and hands it back through SetPlayKey, so that the model sees the change
  // instead of having its state altered behind it.
  chords::KeySignature key = m_model.State().playKey;
  chords::TransposeKey(key, semitones);
  m_model.SetPlayKey(key);
}

// The order matters: the model is connected first, since UpdateButtons and Repaint read the state
// that this leaves. The switch is refreshed by hand because no dirty bit in Repaint covers it.
void CFretchartView::Reconnect(bool reset, bool readProjectValues) {
  if (CFretchartDocument* document = Document()) document->SetView(qtwindow::HandleOf(this));
  ConnectModel(reset, readProjectValues);
  UpdateButtons();
  m_highSwitch->Refresh();
  Repaint();
}

// A document alone is not enough; it must also be connected. Otherwise the model is disconnected
// and OnMessage drops everything except a reload.
void CFretchartView::ConnectModel(bool reset, bool readProjectValues) {
  CFretchartDocument* document = Document();
  if (document && document->IsConnected()) {
    m_model.Connect(document->TimeConvert(), document->SongData(), document->Parameters(), reset,
                    readProjectValues, document->GetSongChordForm(),
                    document->ReadDisplayOffset(kDefaultDisplayOffsetMs));
    m_connected = true;
  } else {
    m_model.Disconnect();
    m_connected = false;
  }
}

void CFretchartView::UpdateButtons() {
  const ChordFormState& state = m_model.State();
  // The capo and play-key arrows work only in the low position, while the switch needs just an
  // active model, so the user can always switch back from high.
  const bool arrows = state.active && !state.high;
  for (RepeatButton* button : {m_capoArrows[0], m_capoArrows[1], m_playArrows[0], m_playArrows[1]})
    button->setEnabled(arrows);
  m_highSwitch->setEnabled(state.active);
}

// PrepareDisplay must run before the children are refreshed, because they show what it leaves in
// the state. With only kDirtyCapo set, the capo field alone is refreshed.
void CFretchartView::Repaint() {
  ChordFormState& state = m_model.State();
  const std::uint32_t dirty = state.Dirty();
  if (dirty == 0) return;
  state.PrepareDisplay();
  if (dirty & kDirtyKey) m_keyField->Refresh();
  if (dirty & kDirtyCapo) m_capoField->Refresh();
  if (dirty & kDirtyPlay) m_playField->Refresh();
  if (dirty & kDirtyBoards) {
    // The chord name and fret numbers come from the same chord slots as the diagrams, so one bit
    // covers all five children.
    for (TextDisplay* text : {m_chordName, m_nowFret, m_nextFret}) text->Refresh();
    m_nowBoard->update();
    m_nextBoard->update();
  }
  // Clearing now is fine although update() only schedules painting: the children draw from the
  // state's values and do not look at the dirty bits.
  state.ClearDirty();
}

void CFretchartView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled before the connection test, since this is the message that can connect the model. For
  // example, wParam 1 with lParam 0 resets the capo but does not read the project values.
  if (message == WM_CHORDFORM_RELOAD) return Reconnect(wParam == 1, lParam == 1);
  if (!m_connected) return;
  switch (message) {
    case WM_CHORDFORM_TIME:
      m_model.FollowTime();
      break;
    case WM_CHORDFORM_TRANSPOSE:
      m_model.OnTransposeChanged();
      break;
    case WM_CHORDFORM_HIGH:
      m_model.OnHighPositionChanged();
      // The high position was changed elsewhere, so the arrows' enabled state and the switch
      // picture must follow it; Repaint does neither.
      UpdateButtons();
      m_highSwitch->Refresh();
      break;
    case WM_CHORDFORM_CAPO:
      m_model.OnCapoChanged();
      break;
    default:
      return;
  }
  Repaint();
}

bool CFretchartView::event(QEvent* event) {
  // The event type is obtained at run time, so it is compared here rather than used as a case
  // label. Once it matches, the static cast is valid.
  if (event->type() == qtwindow::MessageEvent::EventType()) {
    auto* message = static_cast<qtwindow::MessageEvent*>(event);
    OnMessage(message->message, message->wParam, message->lParam);
    // Reported as handled even when OnMessage ignored the message, so the base class does not see
    // it.
    return true;
  }
  return CBaseView::event(event);
}

void CFretchartView::paintEvent(QPaintEvent*) {
  const ChordFormSkin* skin = Skin();
  // Without a skin there is neither picture nor colour to paint with, and the window is left as it
  // is.
  if (!skin) return;
  QPainter painter(this);
  // Outside the picture the window shows the background colour.
  QRegion outside = QRegion(rect()) - QRegion(QRect(QPoint(0, 0), skin->background.size()));
  for (const QRect& area : outside) painter.fillRect(area, skin->backgroundColour);
  painter.drawImage(QPoint(0, 0), skin->background);
}

// Built anew for each request, so the check mark shows the document's option at that moment. The
// menu deletes itself on closing, so a caller must not keep the pointer after that.
QMenu* CFretchartView::MakeContextMenu() {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const std::optional<std::string> text = LayoutText(layout::kSongFormsMenuItem);
  QAction* action = menu->addAction(QString::fromStdString(text.value_or("")));
  action->setCheckable(true);
  const CFretchartDocument* document = Document();
  action->setChecked(document && document->GetSongChordForm());
  // The action's own checked state is not read; the command flips the option in the document.
  connect(action, &QAction::triggered, this, [this] { OnCommand(command::kToggleSongForms); });
  return menu;
}

void CFretchartView::contextMenuEvent(QContextMenuEvent* event) {
  // popup returns at once while the menu is still open, which is why the menu has to delete
  // itself.
  MakeContextMenu()->popup(event->globalPos());
}

} // namespace chordform
