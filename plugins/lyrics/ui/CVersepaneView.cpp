/*
 * The view composes the lyrics page into m_picture and paints from that picture alone. Notices
 * posted to ViewNoticeTarget, possibly from another thread, become queued Qt events, which event()
 * hands to OnNotice on the UI thread. There the document is updated first, then the controls, then
 * the picture: Redraw recomposes everything or just the text area, while WipeStep only recolours
 * items the song has newly reached. m_dataValid and m_infoVisible choose between the no-data
 * message, the song information page and the lyrics. Nothing is composed until the first show has
 * run OnInitialUpdate.
 */
#include "plugins/lyrics/ui/CVersepaneView.h"

#include "plugins/lyrics/CodePageText.h"
#include "plugins/lyrics/SongInfoText.h"
#include "plugins/lyrics/ui/CLyricPanels.h"
#include "plugins/lyrics/ui/CRepeatButton.h"
#include "plugins/lyrics/ui/CSwBtn.h"
#include "plugins/lyrics/ui/QtTextSystem.h"
#include "plugins/lyrics/ui/VersepaneResources.h"
#include "pluginsdk/CBasePropPage.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPainter>

#include <mutex>
#include <stdexcept>

namespace lyrics {

namespace {

// The lowest frame picture id; m_pieces is indexed by the distance from it, so 3045 is in slot 6.
// A new frame picture with a lower id would index before the array.
constexpr UINT kFirstPicture = 3039;
constexpr int kTransportPlaying = 0x01;

// The frame: eight pieces (corners natural size, edges stretched) and their overlays (0 none),
// in the order top-left, top, top-right, right, bottom-right, bottom, bottom-left, left.
struct FramePieces {
  std::array<UINT, 8> pieces;
  std::array<UINT, 8> overlays;
};
constexpr FramePieces kLyricsFrame = {{3043, 3044, 3045, 3046, 3047, 3048, 3049, 3039},
                                      {3070, 3071, 3072, 0, 0, 0, 3073, 3064}};
constexpr FramePieces kGuitarFrame = {{3040, 3041, 3042, 3063, 3062, 3048, 3061, 3060},
                                      {3065, 3066, 3067, 0, 0, 0, 3068, 3069}};

// The colour of a voice part (0 chord, 1 male, 2 female, 3 chorus, 4 solo, 5 mixed, 6 spoken,
// anything else non-lyric).
ColourIndex ColourOfPart(std::int32_t part) {
  switch (part) {
    case 0: return kColourChord;
    case 1: return kColourMale;
    case 2: return kColourFemale;
    case 3: return kColourChorus;
    case 4: return kColourSolo;
    case 5: return kColourMixed;
    case 6: return kColourSpoken;
    default: return kColourNonLyric;
  }
}

class NoticeEvent final : public QEvent {
 public:
  static QEvent::Type Kind() {
    // Registered once, on first use. Initialisation of a local static is thread-safe, which
    // matters because Post may build the first event on another thread.
    static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
    return kind;
  }
  NoticeEvent(UINT message, WPARAM wParam) : QEvent(Kind()), message(message), wParam(wParam) {}
  UINT message;
  WPARAM wParam;
};

} // namespace

/// The view's message target: posts become events queued for the view; the view detaches
/// itself before it goes, so a late post from the transport thread is refused.
class ViewNoticeTarget final : public sys::MessageTarget {
 public:
  explicit ViewNoticeTarget(CVersepaneView* view) : m_view(view) {}
  void Detach() {
    // Waits for a Post that is under way; after this returns, no new event can be queued for the
    // view.
    std::lock_guard hold(m_lock);
    m_view = nullptr;
  }
  bool Post(UINT message, WPARAM wParam, LPARAM) override {
    std::lock_guard hold(m_lock);
    if (!m_view) return false;
    // Queued while the lock is held, so the view cannot detach between the check and the post. Qt
    // takes ownership of the event.
    QCoreApplication::postEvent(m_view, new NoticeEvent(message, wParam));
    return true;
  }
  // The document only posts; a sent notice is handled like a posted one and answers 0.
  sys::LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) override {
    Post(message, wParam, lParam);
    return 0;
  }

 private:
  std::mutex m_lock;
  CVersepaneView* m_view;
};

CVersepaneView::CVersepaneView(QWidget* parent)
    : CBaseView(parent), m_doc(dynamic_cast<CVersepaneDocument*>(GetDocument())),
      m_infoTimer(std::make_unique<timers::QtWidgetTimer>()) {
  if (!m_doc) throw std::runtime_error("the lyrics view needs its document");
  for (const FramePieces* frame : {&kLyricsFrame, &kGuitarFrame}) {
    for (const auto& ids : {frame->pieces, frame->overlays}) {
      for (UINT id : ids) {
        // Id 0 means no overlay, and a picture used by both frames, such as 3048, is loaded once.
        if (id == 0 || !m_pieces[id - kFirstPicture].isNull()) continue;
        m_pieces[id - kFirstPicture] = RequiredPicture(id);
      }
    }
  }
  m_keyPanel = new CKeyPanel(*this, *m_doc);
  m_capoPanel = new CCapoPanel(*this, *m_doc);
  m_playPanel = new CPlayPanel(*this, *m_doc);
  CreateControlBar();
  // Qt need not erase the background before painting, since paintEvent covers the exposed area
  // from m_picture.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Registered last: if an earlier step throws, the destructor does not run, and no registration
  // is left behind.
  m_target = std::make_shared<ViewNoticeTarget>(this);
  m_window = sys::RegisterMessageTarget(m_target);
}

CVersepaneView::~CVersepaneView() {
  // Posts are cut off first, then the document's pointers to this view and its text system are
  // cleared, because the document must not use them after the view has gone.
  m_target->Detach();
  sys::UnregisterMessageTarget(m_window);
  m_doc->SetViewWindow(nullptr);
  m_doc->SetViewRepaint(nullptr);
  m_doc->SetTextSystem(nullptr, nullptr);
}

void CVersepaneView::SetInfoTimer(std::unique_ptr<timers::WidgetTimer> timer) { m_infoTimer = std::move(timer); }

void CVersepaneView::showEvent(QShowEvent* event) {
  CBaseView::showEvent(event);
  // Set-up runs on the first show only; later shows keep the picture already composed.
  if (!m_initialised) OnInitialUpdate();
}

void CVersepaneView::OnInitialUpdate() {
  m_initialised = true;
  if (pluginsdk::CBasePropPage* page = GetPage()) page->ResetScrolling(true);
  // The document receives its notice window, repaint target, text system and client size before it
  // reads the song and rebuilds, so all of them are in place when Rebuild runs.
  m_doc->SetViewWindow(m_window);
  m_doc->SetViewRepaint(this);
  m_doc->SetTextSystem(&m_text, &m_text);
  m_doc->SetClientSize(width(), height());
  m_doc->ReadSongEvents();
  if (m_doc->Rebuild()) {
    SetDataValid(true);
    UpdateSwitchState();
    StartInfoPage();
  } else {
    SetDataValid(false);
  }
  // Visibility is settled before drawing, because RedrawPanels passes over hidden controls.
  ShowControls();
  Redraw(Compose::Full);
}

// Records whether there is a page to draw and sets the capo and play panels live only if the data
// also has chords. It draws nothing itself; the panels change at their next Redraw.
void CVersepaneView::SetDataValid(bool valid) {
  m_dataValid = valid;
  const bool live = valid && m_doc->Elements().HasChords();
  m_capoPanel->SetLive(live);
  m_playPanel->SetLive(live);
}

// The control bar: the high/low switch, the panels and the arrows beside the capo and play panels.
void CVersepaneView::CreateControlBar() {
  // This mask has six bits set, one for each rectangle in kSwitchHits; SetHitRects fails when it
  // gets fewer rectangles than states.
  constexpr WORD kSwitchStates = 0xAF00;
  constexpr WORD kArrowStates = 0xA800;
  constexpr RECT kSwitchHits[6] = {{2, 1, 46, 20}, {2, 1, 46, 20}, {2, 1, 46, 20},
                                   {2, 1, 46, 20}, {3, 2, 47, 21}, {3, 3, 47, 21}};
  m_switch = new CSwBtn;
  const bool made = m_switch->Create(261, 11, 1001, this, "OnPushHiLowBtn") &&
                    m_switch->Init(3056, [this](int, int, int) { m_doc->WriteHighPosition(!m_doc->HighPosition()); },
                                   kSwitchStates, FALSE) &&
                    m_switch->SetBackground(3059, RGB(221, 228, 240), nullptr) &&
                    m_switch->SetHitRects(kSwitchStates, kSwitchHits, 6);
  if (!made) throw std::runtime_error("the high/low switch cannot be made");
  struct ArrowPlace {
    int id;
    int x;
    int y;
    UINT picture;
  };
  constexpr ArrowPlace kArrows[4] = {{1004, 153, 13, 3057}, {1005, 153, 22, 3058}, {1007, 242, 13, 3057}, {1008, 242, 22, 3058}};
  for (std::size_t i = 0; i < m_arrows.size(); ++i) {
    auto* arrow = new CRepeatButton;
    m_arrows[i] = arrow;
    const ArrowPlace& place = kArrows[i];
    // One handler serves both callbacks; its last argument tells a repeated step from the final
    // release.
    if (!arrow->Create(place.x, place.y, place.id, this) ||
        !arrow->InitRepeat(place.picture, [this](int id, int step, int) { OnArrow(id, step, false); },
                           [this](int id, int step, int) { OnArrow(id, step, true); }, kArrowStates, FALSE)) {
      throw std::runtime_error("an arrow button cannot be made");
    }
  }
}

void CVersepaneView::OnArrow(int id, int step, bool release) {
  // 1005 and 1008 are the lower arrows and step down: id 1005 with step 1 moves the capo by -1, id
  // 1007 with step 1 moves the playing key by +1.
  const int sign = id == 1005 || id == 1008 ? -1 : 1;
  const bool capo = id == 1004 || id == 1005;
  // The release only writes and re-spells; the steps came with the repeats.
  const int move = release ? 0 : sign * step;
  const bool ok = capo ? m_doc->StepCapo(move, release) : m_doc->StepPlayingKey(move, release);
  if (!ok) SetDataValid(false);
  // During a hold only the two panels are redrawn, which keeps the repeats cheap; the whole page
  // is composed again once, on release. A cancelled press takes the same path, since the move is 0
  // on any release.
  if (release) {
    InvalidateView();
  } else {
    m_capoPanel->Redraw();
    m_playPanel->Redraw();
  }
}

void CVersepaneView::ShowControls() {
  UpdateEnableStates();
  const bool guitar = m_doc->GuitarView() == 1;
  m_keyPanel->show();
  m_capoPanel->setVisible(guitar);
  m_playPanel->setVisible(guitar);
  m_switch->setVisible(guitar);
  for (CRepeatButton* arrow : m_arrows) arrow->setVisible(guitar);
}

void CVersepaneView::UpdateEnableStates() {
  // Outside the guitar view the switch and arrows are hidden, so their enable state can wait until
  // ShowControls brings them back.
  if (m_doc->GuitarView() != 1) return;
  const bool chords = m_doc->Elements().HasChords();
  m_switch->setEnabled(chords && m_dataValid);
  // High position disables the arrows but not the switch, which is the way back out of it.
  for (CRepeatButton* arrow : m_arrows) arrow->setEnabled(chords && m_dataValid && !m_doc->HighPosition());
}

void CVersepaneView::RedrawPanels() {
  if (m_switch->isVisible()) m_switch->Redraw();
  for (CRepeatButton* arrow : m_arrows) {
    if (arrow->isVisible()) arrow->Redraw();
  }
  for (CLyricPanel* panel : std::initializer_list<CLyricPanel*>{m_keyPanel, m_capoPanel, m_playPanel}) {
    if (panel->isVisible()) panel->Redraw();
  }
}

// Copies the document's position into the switch. SetOn does not notify, so this cannot write back
// to the document.
void CVersepaneView::UpdateSwitchState() { m_switch->SetOn(m_doc->HighPosition(), TRUE); }

void CVersepaneView::InvalidateView() { Redraw(Compose::Full); }

void CVersepaneView::StartInfoPage() {
  const DWORD time = m_doc->SongInfoTime();
  // A timer left from an earlier page would hide the new one too soon, so it is stopped first.
  m_infoTimer->Stop();
  m_infoVisible = time != 0;
  // Time 0 shows no page, and 0xFFFFFFFF shows it without a time limit; other values are the timer
  // interval in milliseconds.
  if (time != 0 && time != 0xFFFFFFFF) {
    m_infoTimer->Start(static_cast<int>(time), [this] { HideInfoPage(); });
  }
}

void CVersepaneView::HideInfoPage() {
  m_infoVisible = false;
  // OnTick can hide the page before the timer is due, so the timer is stopped here as well.
  m_infoTimer->Stop();
  Redraw(Compose::Full);
}

// The layout never shrinks below the document's minimum. A window 200 wide with a minimum of 300
// gets a layout of 300, and the part beyond the window is cut off.
QRect CVersepaneView::LayoutRect() const {
  return QRect(0, 0, std::max(width(), m_doc->GetMinWidth()), std::max(height(), m_doc->GetMinHeight()));
}

QRect CVersepaneView::TextArea() const {
  const QRect layout = LayoutRect();
  const PageMetrics& metrics = m_doc->Metrics();
  // The corners are inclusive, hence the - 1: with a layout 321 wide and a right margin of 20, the
  // last text column is 300.
  return QRect(QPoint(metrics.leftMargin, metrics.topMargin),
               QPoint(layout.width() - metrics.rightMargin - 1, layout.height() - metrics.bottomMargin - 1));
}

int CVersepaneView::TextWidth() const {
  const PageMetrics& metrics = m_doc->Metrics();
  // Measured from the window, not from LayoutRect, and never narrower than the chord sample.
  return std::max(width() - metrics.leftMargin - metrics.rightMargin, m_doc->GetChordSampleWidth());
}

// Composes on a separate canvas and copies the finished area into m_picture, so half-drawn content
// is never shown. A text-area redraw leaves the frame off the canvas and keeps the frame pixels
// m_picture already has.
void CVersepaneView::Redraw(Compose what) {
  if (m_picture.size() != size()) {
    m_picture = QImage(size(), QImage::Format_RGB32);
    // A new picture has no frame to keep, so a text-area request has to become a full one.
    what = Compose::Full;
  }
  // A window without width or height gives a null picture, which cannot be painted on.
  if (m_picture.isNull()) return;
  QImage canvas(size(), QImage::Format_RGB32);
  {
    QPainter painter(&canvas);
    const QRect layout = LayoutRect();
    // A new QImage is not initialised; the layout is at least as large as the window, so this fill
    // reaches every pixel of the canvas.
    painter.fillRect(layout, ColourOf(m_doc->Colours()[kColourBackground]));
    if (what == Compose::Full) DrawFrame(painter, layout);
    if (!m_dataValid) {
      DrawNoData(painter);
    } else if (m_infoVisible) {
      DrawSongInfoPage(painter);
    } else {
      DrawLyricPage(painter);
    }
  }
  const QRect area = what == Compose::Full ? rect() : TextArea().intersected(rect());
  {
    QPainter copy(&m_picture);
    copy.drawImage(area.topLeft(), canvas, area);
  }
  update(area);
  RedrawPanels();
}

void CVersepaneView::DrawFrame(QPainter& painter, const QRect& layout) const {
  const FramePieces& frame = m_doc->GuitarView() == 1 ? kGuitarFrame : kLyricsFrame;
  auto picture = [&](UINT id) -> const QImage& { return m_pieces[id - kFirstPicture]; };
  const QSize tl = picture(frame.pieces[0]).size();
  const QSize tr = picture(frame.pieces[2]).size();
  const QSize br = picture(frame.pieces[4]).size();
  const QSize bl = picture(frame.pieces[6]).size();
  const int w = layout.width();
  const int h = layout.height();
  // Corners keep their size and edges take what lies between them: with a width of 321 and top
  // corners 20 and 30 wide, the top edge starts at x = 20 and is 271 wide. The right and bottom
  // edges are placed by their own thickness against the outer border.
  const std::array<QRect, 8> places = {
      QRect(0, 0, tl.width(), tl.height()),
      QRect(tl.width(), 0, w - tl.width() - tr.width(), picture(frame.pieces[1]).height()),
      QRect(w - tr.width(), 0, tr.width(), tr.height()),
      QRect(w - picture(frame.pieces[3]).width(), tr.height(), picture(frame.pieces[3]).width(), h - tr.height() - br.height()),
      QRect(w - br.width(), h - br.height(), br.width(), br.height()),
      QRect(bl.width(), h - picture(frame.pieces[5]).height(), w - bl.width() - br.width(), picture(frame.pieces[5]).height()),
      QRect(0, h - bl.height(), bl.width(), bl.height()),
      QRect(0, tl.height(), picture(frame.pieces[7]).width(), h - tl.height() - bl.height()),
  };
  for (std::size_t i = 0; i < places.size(); ++i) {
    // In a small layout the corners can use up a whole side, leaving no edge to draw.
    if (places[i].width() <= 0 || places[i].height() <= 0) continue;
    painter.drawImage(places[i], picture(frame.pieces[i]));
    if (frame.overlays[i] != 0) painter.drawImage(places[i], picture(frame.overlays[i]));
  }
}

// True once the song has come to the item, which is then drawn in the wipe colour. Spoken text (6)
// and part 7 never count as reached, nor do items without characters or without an element.
bool CVersepaneView::IsReached(const LAYOUTITEM& item) const {
  const LYRICELEMENT* element = m_doc->Elements().GetAt(static_cast<std::size_t>(item.elementIndex));
  return element && element->time <= m_doc->DisplayTick() && item.charCount != 0 && element->voicePart != 6 &&
         element->voicePart != 7;
}

QRect CVersepaneView::ItemRect(const LAYOUTITEM& item, int rowHeight) const {
  // The item is cut at the right end of the text column: with a left margin of 30 and a text width
  // of 260, an item at x = 250 that is 60 wide ends at pixel 289 instead of 309.
  const int right = std::min(item.x + item.width, m_doc->Metrics().leftMargin + TextWidth());
  return QRect(QPoint(item.x, item.y), QPoint(right - 1, item.y + rowHeight - 1));
}

void CVersepaneView::DrawItem(QPainter& painter, const LAYOUTITEM& item, bool wiped) const {
  const LYRICELEMENT* element = m_doc->Elements().GetAt(static_cast<std::size_t>(item.elementIndex));
  if (!element) return;
  const RoleHeights& heights = m_doc->Fonts().Lyric();
  FontRole role = FontRole::Lyric;
  int rowHeight = heights.lyric;
  switch (element->type) {
    case kElementText: break;
    case kElementRuby: role = FontRole::Ruby; rowHeight = heights.ruby; break;
    case kElementChord: role = FontRole::Chord; rowHeight = heights.chord; break;
    default: return;
  }
  const ColourTable& colours = m_doc->Colours();
  painter.setPen(ColourOf(colours[wiped ? kColourWipe : ColourOfPart(element->voicePart)]));
  // substr throws when the start lies past the end, so the start is limited to the text size; an
  // item starting at 9 in a 5-byte text draws an empty string. A count that is too long is cut by
  // substr itself.
  const std::string_view text = std::string_view(element->text).substr(std::min(item.firstChar, element->text.size()), item.charCount);
  m_text.Draw(painter, role, ItemRect(item, rowHeight), text);
}

void CVersepaneView::DrawLyricPage(QPainter& painter) {
  const CLyricPageLayout& page = m_doc->CurrentPage();
  if (!m_doc->TwoPage()) {
    for (std::size_t i = 0; i < page.GetCount(); ++i) {
      const LAYOUTITEM& item = *page.GetAt(i);
      DrawItem(painter, item, IsReached(item));
    }
    // The next WipeStep starts from the first item again and repaints reached items in the same
    // colour, which does no harm.
    m_nextItem = 0;
    return;
  }
  // Two pages: the lower lines keep the current page, the upper ones show the next page's first lines.
  const int lines = m_doc->LinesPerPage();
  // First line of the lower half: 5 lines give 3, 4 give 2, 2 give 1. A single line gives 0, so
  // the current page is drawn whole and no next page follows.
  const int c = lines > 1 ? (lines + 1) / 2 : 0;
  const CLineIndex& currentLines = m_doc->CurrentLines();
  const LINEINDEXENTRY* from = currentLines.GetAt(static_cast<std::size_t>(c));
  for (std::size_t i = from ? from->itemIndex : page.GetCount(); i < page.GetCount(); ++i) {
    const LAYOUTITEM& item = *page.GetAt(i);
    const bool reached = IsReached(item);
    // Keeps the last reached item as the place where WipeStep resumes.
    if (reached) m_nextItem = i;
    DrawItem(painter, item, reached);
  }
  if (lines <= 1) return;
  const CLyricPageLayout& next = m_doc->NextPage();
  CLineIndex nextLines;
  if (!nextLines.Build(next)) return;
  const LINEINDEXENTRY* end = nextLines.GetAt(static_cast<std::size_t>(lines == 2 ? 1 : c - 1));
  const std::size_t count = end ? end->itemIndex : next.GetCount();
  for (std::size_t i = 0; i < count; ++i) DrawItem(painter, *next.GetAt(i), false);
}

// Paints newly reached items straight over their unwiped text in m_picture, without composing the
// page again, and asks Qt to repaint just their rectangles.
void CVersepaneView::WipeStep() {
  if (!m_dataValid || m_infoVisible || m_picture.isNull()) return;
  const CLyricPageLayout& page = m_doc->CurrentPage();
  QRegion changed;
  QPainter painter(&m_picture);
  const RoleHeights& heights = m_doc->Fonts().Lyric();
  std::size_t i = m_nextItem;
  for (; i < page.GetCount(); ++i) {
    const LAYOUTITEM& item = *page.GetAt(i);
    const LYRICELEMENT* element = m_doc->Elements().GetAt(static_cast<std::size_t>(item.elementIndex));
    if (!element) continue;
    // Items are expected in time order, so the first later one ends the step. With items at ticks
    // 0, 480 and 960 and the display at 500, the first two are drawn and m_nextItem becomes 2; a
    // step at 700 then draws nothing.
    if (element->time > m_doc->DisplayTick()) break;
    // Spoken and empty items are passed over, but the index still moves beyond them.
    if (!IsReached(item)) continue;
    DrawItem(painter, item, true);
    const int rowHeight = element->type == kElementRuby ? heights.ruby : element->type == kElementChord ? heights.chord : heights.lyric;
    changed += ItemRect(item, rowHeight);
  }
  m_nextItem = i;
  if (!changed.isEmpty()) update(changed);
}

void CVersepaneView::DrawNoData(QPainter& painter) const {
  const std::string message = VersepaneString(kStringNoData).toStdString();
  if (message.empty()) return;
  const int width = std::max(this->width() - 62, m_doc->GetChordSampleWidth());
  const int codePage = m_text.CodePage(FontRole::Message);
  auto measure = [this](std::string_view text) { return m_text.TextWidth(FontRole::Message, text); };
  std::vector<std::string> lines;
  if (codePage == kCodePageJapanese) {
    // Cut every two bytes, so a message of double-byte characters runs downwards one to a line: 6
    // bytes make 3 lines.
    for (std::size_t at = 0; at < message.size(); at += 2) lines.push_back(message.substr(at, 2));
  } else {
    std::string_view rest = message;
    while (!rest.empty()) {
      if (measure(rest) <= width) {
        lines.emplace_back(rest);
        break;
      }
      // Greedily at spaces: the longest prefix ending before a space that fits, else up to the last space.
      std::size_t cut = std::string_view::npos;
      for (std::size_t space = rest.find(' '); space != std::string_view::npos; space = rest.find(' ', space + 1)) {
        if (measure(rest.substr(0, space)) > width) break;
        cut = space;
      }
      // Not even the first word fits, so the line runs to the last space and may be wider than the
      // column: "abcdefgh ij kl" gives "abcdefgh ij" and then "kl".
      if (cut == std::string_view::npos) cut = rest.rfind(' ');
      // Without a usable space the remainder becomes one line, whatever its width.
      if (cut == std::string_view::npos || cut == 0) {
        lines.emplace_back(rest);
        break;
      }
      lines.emplace_back(rest.substr(0, cut));
      // The space at the break is dropped along with the line, so the next line starts at a word.
      rest.remove_prefix(cut + 1);
    }
  }
  const RoleHeights& heights = m_doc->Fonts().Lyric();
  const int messageHeight = m_doc->Fonts().MessageHeight();
  painter.setPen(ColourOf(m_doc->Colours()[kColourNonLyric]));
  int y = 52 + heights.chord + heights.ruby;
  const int most = m_doc->LinesPerPage();
  // Lines beyond the page's line count are left out.
  for (std::size_t k = 0; k < lines.size() && static_cast<int>(k) < most; ++k) {
    m_text.Draw(painter, FontRole::Message, QRect(30, y, width, messageHeight), lines[k]);
    y += heights.chord + heights.ruby + messageHeight;
  }
}

void CVersepaneView::DrawSongInfoPage(QPainter& painter) const {
  const int codePage = m_text.CodePage(FontRole::Information);
  const int width = std::max(this->width() - 62, m_doc->GetChordSampleWidth());
  auto measure = [this](std::string_view text) { return m_text.TextWidth(FontRole::Information, text); };
  // Cleaning, breaking and measuring all use the code page and font of the information role, so
  // the breaks match what Draw shows below.
  std::vector<std::string> lines = BreakTitle(CleanInfoText(m_doc->GetTitle(), codePage), width, codePage, measure);
  for (const std::string& credit : {m_doc->GetPerformer(), m_doc->GetLyricist(), m_doc->GetComposer()}) {
    for (std::string& line : BreakCredit(CleanInfoText(credit, codePage), width, codePage, measure)) {
      lines.push_back(std::move(line));
    }
  }
  const int lineHeight = m_doc->GetInfoLineHeight();
  const int lyricHeight = m_doc->Fonts().Information().lyric;
  const int gap = GapsFor(codePage, m_doc->TextSize()).afterLine;
  // Guards the division below.
  if (lineHeight <= 0) return;
  // The last line needs no gap after it, so one gap is added to the space: gap 4, height 289 and
  // line height 20 give (4 + 289 - 63) / 20 = 11 lines.
  const int lineSlots = (gap + height() - 52 - 11) / lineHeight;
  painter.setPen(ColourOf(m_doc->Colours()[kColourSpoken]));
  for (int k = 0; k < lineSlots && k < static_cast<int>(lines.size()); ++k) {
    // Text sits at the bottom of its slot, above the gap: with those numbers and a text height of
    // 14, the first line starts at 52 + 20 - 14 - 4 = 54.
    const int y = 52 + (k + 1) * lineHeight - lyricHeight - gap;
    m_text.Draw(painter, FontRole::Information, QRect(30, y, width, lyricHeight), lines[static_cast<std::size_t>(k)]);
  }
}

// Runs for each tick notice and picks the cheapest drawing that is enough: a text-area redraw when
// the page turns, otherwise usually just a wipe step.
void CVersepaneView::OnTick() {
  if (!m_dataValid) return;
  DWORD transport = 0;
  const DWORD time = m_doc->SongInfoTime();
  // Playback ends a timed information page early; one without a time limit stays.
  if (m_infoVisible && time != 0xFFFFFFFF && m_doc->GetTransportFlags(transport) && (transport & kTransportPlaying)) {
    HideInfoPage();
  }
  if (m_doc->UpdateKeys()) RedrawPanels();
  const int turn = m_doc->UpdatePosition();
  if (turn == -1) {
    SetDataValid(false);
  } else if (turn == 1) {
    Redraw(Compose::TextArea);
    // In two-page mode the first tick after a turn that brings no further turn composes the text
    // area once more; the flag then lets later ticks use WipeStep.
    m_halfTurnDrawn = false;
  } else if (!m_doc->TwoPage() || m_halfTurnDrawn) {
    WipeStep();
  } else {
    Redraw(Compose::TextArea);
    m_halfTurnDrawn = true;
  }
}

// Whatever the notice changes, the document is updated first and ShowControls comes before the
// redraw, so the panels are drawn with their new visibility and enable state.
void CVersepaneView::OnNotice(UINT message, WPARAM wParam) {
  switch (message) {
    case kNoticeTick:
      OnTick();
      return;
    case kNoticeSongChanged: {
      int relevant = 0;
      const bool ok = m_doc->ProcessPendingChanges(static_cast<int>(wParam), &relevant);
      SetDataValid(ok);
      if (ok) UpdateSwitchState();
      ShowControls();
      // A change that does not concern the page updates the controls but leaves the picture alone,
      // unless wParam is 1.
      if (wParam == 1 || relevant) InvalidateView();
      return;
    }
    case kNoticeHighPosition:
    case kNoticeCapo:
    case kNoticeTranspose: {
      const bool ok = message == kNoticeHighPosition ? m_doc->OnHighPositionChanged()
                      : message == kNoticeCapo       ? m_doc->OnCapoChanged()
                                                     : m_doc->OnTransposeChanged();
      // Success does not make invalid data valid again; that is left to the song-change and reset
      // notices.
      if (!ok) SetDataValid(false);
      if (message == kNoticeHighPosition) UpdateSwitchState();
      ShowControls();
      InvalidateView();
      return;
    }
    case kNoticeReset: {
      const bool ok = m_doc->ResetForSong();
      SetDataValid(ok);
      if (ok) {
        UpdateSwitchState();
        // A reset shows the information page again, as the first show of the view does; a song
        // change does not.
        StartInfoPage();
      }
      ShowControls();
      InvalidateView();
      return;
    }
    default:
      return;
  }
}

void CVersepaneView::OnCommand(UINT id) {
  bool ok = true;
  switch (id) {
    case kCommandTextLarge: ok = m_doc->SetTextSize(0); break;
    case kCommandTextMedium: ok = m_doc->SetTextSize(1); break;
    case kCommandTextSmall: ok = m_doc->SetTextSize(2); break;
    case kCommandGuitarView:
      ok = m_doc->SetGuitarView(m_doc->GuitarView() == 1 ? 0 : 1);
      // The guitar view decides which controls are visible and which frame is drawn, so the
      // controls are updated before the full redraw below.
      ShowControls();
      break;
    // An unknown command returns without a redraw.
    default: return;
  }
  if (!ok) m_dataValid = false;
  InvalidateView();
}

void CVersepaneView::FillPopupMenu(QMenu& menu) {
  QMenu* sizes = menu.addMenu(VersepaneString(kMenuPopup));
  auto* group = new QActionGroup(sizes);
  for (UINT id : {kCommandTextLarge, kCommandTextMedium, kCommandTextSmall}) {
    QAction* action = sizes->addAction(VersepaneString(id), this, [this, id] { OnCommand(id); });
    action->setCheckable(true);
    // Relies on the three ids being consecutive from large to small, matching sizes 0, 1 and 2 in
    // OnCommand.
    action->setChecked(static_cast<int>(id - kCommandTextLarge) == m_doc->TextSize());
    action->setObjectName(QString::number(id));
    // An action group is exclusive by default, so one size is checked at a time.
    group->addAction(action);
  }
  QAction* guitar = menu.addAction(VersepaneString(kCommandGuitarView), this, [this] { OnCommand(kCommandGuitarView); });
  guitar->setCheckable(true);
  guitar->setChecked(m_doc->GuitarView() == 1);
  guitar->setObjectName(QString::number(kCommandGuitarView));
}

void CVersepaneView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  FillPopupMenu(menu);
  menu.exec(event->globalPos());
}

void CVersepaneView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Copies just the exposed rectangles; nothing is composed here.
  for (const QRect& area : event->region()) painter.drawImage(area.topLeft(), m_picture, area);
}

void CVersepaneView::resizeEvent(QResizeEvent* event) {
  CBaseView::resizeEvent(event);
  // Resizes before the first show are ignored, since OnInitialUpdate draws at the size then
  // current. The document hears of a new size through CMainFrame::Move, not from here.
  if (m_initialised) Redraw(Compose::Full);
}

bool CVersepaneView::event(QEvent* event) {
  // Notices arrive here from the event queue, so OnNotice runs on the UI thread whichever thread
  // posted them.
  if (event->type() == NoticeEvent::Kind()) {
    auto* notice = static_cast<NoticeEvent*>(event);
    OnNotice(notice->message, notice->wParam);
    return true;
  }
  return CBaseView::event(event);
}

} // namespace lyrics
