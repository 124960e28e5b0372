// Building the mixer window's two layouts.
#include "plugins/mixer/ui/window/CNerbMixerView.h"

#include "plugins/mixer/ui/MixerResources.h"
#include "plugins/mixer/ui/strips/ValueText.h"
#include "plugins/mixer/ui/window/PartIds.h"

namespace mixerui {

namespace {

// Seven bits are set in this mask and three in the next one. Both include 0x8000, the bit passed
// with the hot rectangles and captions below.
constexpr WORD kSevenLooks = 0xFD00;
constexpr WORD kNerbMixerViewLayoutThreeLooks = 0x8900;
constexpr COLORREF kCaptionColour = RGB(0x33, 0x33, 0x33);

// Chooses between decibel and plain value text in CallbacksFor; guide and backing strips get the
// plain one.
bool IsAudio(StripKind kind) {
  return kind == StripKind::Playback || kind == StripKind::Recording || kind == StripKind::Master;
}

} // namespace

// Connects a strip's controls to the view. A callback is left empty when the kind has no such
// function, in step with MixerModel's setters: solo for guide, playback and recording, record for
// guide and recording, input for recording alone. The lambdas capture the view itself, so the
// strips must not outlive it.
StripCallbacks CNerbMixerView::CallbacksFor(StripKind kind) {
  StripCallbacks callbacks;
  callbacks.mute = [this](UINT part, int on) { OnMute(part, on); };
  if (kind == StripKind::Guide || kind == StripKind::Playback || kind == StripKind::Recording)
    callbacks.solo = [this](UINT part, int on) { OnSolo(part, on); };
  if (kind == StripKind::Guide || kind == StripKind::Recording)
    callbacks.record = [this](UINT part, int on) { OnRecord(part, on); };
  if (kind == StripKind::Guide) callbacks.thru = [this](UINT part, int on) { OnThru(part, on); };
  if (kind == StripKind::Recording) callbacks.input = [this](UINT part, int on) { OnInput(part, on); };
  callbacks.volume = [this](UINT part, int value) { OnVolume(part, value); };
  callbacks.menu = [this](UINT part, QPoint screen) { OnPartContextMenu(part, screen); };
  callbacks.valueText = IsAudio(kind) ? DecibelValueText : PlainValueText;
  callbacks.key = [this](UINT message, UINT id, UINT key, int repeat, UINT flags) {
    OnControlKey(message, id, key, repeat, flags);
  };
  // Keeps the grid's position on the control that has the focus, so that a later walk by keyboard
  // starts there.
  callbacks.focus = [this](QWidget* control) { m_grid.Locate(control); };
  return callbacks;
}

// Creates a strip at y, gives it a grid row of its own and moves y past it: from 40, a strip 30
// high leaves 70 for the next. If Create fails, the strip is dropped and y, the grid and m_strips
// stay untouched.
BOOL CNerbMixerView::AddStrip(StripKind kind, UINT part, int& y, UINT pictureId) {
  auto strip = std::make_unique<CUnitWnd>(kind);
  if (!strip->Create(0, y, this, part, pictureId, CallbacksFor(kind))) return FALSE;
  strip->SetFont(&m_font);
  strip->SetToolTips();
  strip->SetFocusGrid(&m_grid, m_grid.AddRow());
  y += strip->height();
  m_strips.push_back(std::move(strip));
  return TRUE;
}

// Builds the header buttons and then the strips from top to bottom: master, guide, backing,
// playback, recording. A FALSE return stops at once and leaves the controls made so far in their
// members.
BOOL CNerbMixerView::BuildFullLayout() {
  // Has to come before the AddControl calls, which put both header buttons into row 0.
  m_grid.AddCurrentRow();
  int y = m_header.GetHeight();

  m_myRecording = std::make_unique<CSwBtn>();
  const RECT myRecordingHot{0, 0, 150, 23};
  const RECT myRecordingCaption{15, 0, 165, 23};
  if (!m_myRecording->Create(6, 9, kButtonMyRecording, this) ||
      !m_myRecording->SetImage(kPictureMyRecording, [this](UINT, int on, int) { OnMyRecording(on); }, kSevenLooks,
                               FALSE, FALSE))
    return FALSE;
  m_myRecording->SetHotRects(0x8000, &myRecordingHot, 1);
  m_myRecording->SetArrowToggle(FALSE);
  m_myRecording->SetText(&m_font, MixerString(kStringMyRecording), 0x8000, &myRecordingCaption, 1, 0, kCaptionColour,
                         1.0f, 0.5f, nullptr, FALSE);
  m_grid.AddControl(m_myRecording.get(), 0);

  m_setup = std::make_unique<CSwBtn>();
  const RECT setupHot{0, 0, 28, 23};
  if (!m_setup->Create(190, 5, kButtonSetup, this) ||
      !m_setup->SetImage(kPictureSetup, [this](UINT, int, int) { OpenSettings(); }, kNerbMixerViewLayoutThreeLooks, FALSE, FALSE))
    return FALSE;
  m_setup->SetHotRects(0x8000, &setupHot, 1);
  m_setup->SetArrowToggle(FALSE);
  m_setup->SetToolTip(MixerString(kStringTipSetup));
  m_grid.AddControl(m_setup.get(), 0);

  // The output decides both the master strip's picture and its fader's top: 127 through the
  // software synthesizer, 101 otherwise.
  const bool softSynth = m_model->PlaysThroughSoftSynth();
  if (!AddStrip(StripKind::Master, kPartMaster, y, softSynth ? kPictureMasterStrip : kPictureMasterStripHardware))
    return FALSE;
  // back() is the master strip only at this point, before the part strips are appended.
  m_strips.back()->SetFaderMaximum(softSynth ? 127 : 101);
  // A strip's id is the base of its kind plus the part's index, so the third guide part is
  // kPartGuide + 2. DecodePart takes it apart again in the callbacks and the model.
  for (int i = 0; i < m_counts.guide; ++i)
    if (!AddStrip(StripKind::Guide, kPartGuide + i, y, kPictureGuideStrip)) return FALSE;
  if (m_counts.songKind == 1 && !AddStrip(StripKind::Backing, kPartBacking, y, kPictureGuideStrip)) return FALSE;
  for (int i = 0; i < m_counts.playback; ++i)
    if (!AddStrip(StripKind::Playback, kPartPlayback + i, y, kPictureGuideStrip)) return FALSE;
  for (int i = 0; i < m_counts.recording; ++i)
    if (!AddStrip(StripKind::Recording, kPartRecording + i, y, kPictureRecordingStrip)) return FALSE;

  // The strips' lower edge is noted before the footer is added to the content height: strips
  // ending at 400 with a footer of 20 give a height of 420.
  m_stripBottom = y;
  m_contentSize = QSize(kStripWidth, y + m_footer.GetHeight());
  return TRUE;
}

// The vertical offset comes from the resources and moves the whole 15 pixel high rectangle: an
// offset of 4 gives a top of 4 and a bottom of 19.
void CNerbMixerView::SetCompactCaption(CSwBtn& button, const QString& caption) {
  const int down = MixerNumber(kStringCompactCaptionOffset);
  const RECT rect{0, down, 68, 15 + down};
  button.SetText(&m_font, caption, 0x8000, &rect, 1, kAlignCentre, kCaptionColour, 1.0f, 0.5f, nullptr, TRUE);
}

// Adds a mute button for a part. The part's id is also the control's id, which is how OnMute, the
// key hook and RefreshValues find the part. On failure neither the grid nor m_buttons has been
// touched.
BOOL CNerbMixerView::AddPartButton(UINT part, int x, UINT pictureId, int row) {
  auto button = std::make_unique<CSwBtn>();
  const RECT hot{0, 0, 74, 23};
  if (!button->Create(x, 3, part, this) ||
      !button->SetImage(pictureId, [this](UINT id, int on, int) { OnMute(id, on); }, kSevenLooks, TRUE, FALSE))
    return FALSE;
  button->SetHotRects(0x8000, &hot, 1);
  button->SetKeyHook([this](UINT message, UINT id, UINT key, int repeat, UINT flags) {
    OnControlKey(message, id, key, repeat, flags);
  });
  button->SetFocusHook([this](QWidget* control) { m_grid.Locate(control); });
  m_grid.AddControl(button.get(), row);
  m_buttons.push_back(std::move(button));
  return TRUE;
}

// Lays the buttons out in one line of tiles, though the focus grid splits them into rows: the
// metronome in row 0, guide and backing parts in row 1, audio parts in a row of their own.
BOOL CNerbMixerView::BuildCompactLayout() {
  const int tile = m_compactTile.GetWidth();
  m_grid.AddCurrentRow();
  // The literal rows 0 and 1 used below rely on these two calls having been made in this order.
  m_grid.AddRow();
  m_metronome = std::make_unique<CSwBtn>();
  const RECT hot{0, 0, 74, 23};
  if (!m_metronome->Create(7, 3, kButtonMetronome, this, "Metronome") ||
      !m_metronome->SetImage(kPictureCompactPart, [this](UINT, int on, int) { OnMetronome(on); }, kSevenLooks, TRUE,
                             TRUE))
    return FALSE;
  m_metronome->SetHotRects(0x8000, &hot, 1);
  SetCompactCaption(*m_metronome, MixerString(kStringMetronome));
  m_grid.AddControl(m_metronome.get(), 0);

  // The metronome fills the first tile, and each button sits 7 pixels into its own: with tiles 80
  // wide the parts start at 87, 167 and 247.
  int x = tile + 7;
  std::vector<int> order(static_cast<std::size_t>(m_counts.guide));
  for (int i = 0; i < m_counts.guide; ++i) order[static_cast<std::size_t>(i)] = i;
  // A right-hand part just before its left-hand part: the left one comes first.
  const int right = m_model->HandPart(true);
  const int left = m_model->HandPart(false);
  // With four guide parts, right 1 and left 2, the order becomes 0, 2, 1, 3. HandPart gives -1 for
  // a missing hand, and -1 + 1 would match a left part 0, hence the test of right. The test
  // against the count keeps the swap inside the vector.
  if (right >= 0 && right + 1 == left && left < m_counts.guide)
    std::swap(order[static_cast<std::size_t>(right)], order[static_cast<std::size_t>(left)]);
  // Only the position follows the order; the id still carries the part's real index, so commands
  // reach the right part.
  for (int index : order) {
    if (!AddPartButton(kPartGuide + static_cast<UINT>(index), x, kPictureCompactPart, 1)) return FALSE;
    x += tile;
  }
  if (m_counts.songKind == 1) {
    if (!AddPartButton(kPartBacking, x, kPictureCompactPart, 1)) return FALSE;
    m_grid.AddEmpty(1);
    x += tile;
  }
  // The row is added even when the song has no audio parts.
  const int audioRow = m_grid.AddRow();
  for (int i = 0; i < m_counts.playback; ++i) {
    if (!AddPartButton(kPartPlayback + i, x, kPictureCompactAudio, audioRow)) return FALSE;
    m_grid.AddEmpty(audioRow);
    x += tile;
  }
  for (int i = 0; i < m_counts.recording; ++i) {
    if (!AddPartButton(kPartRecording + i, x, kPictureCompactAudio, audioRow)) return FALSE;
    x += tile;
  }
  // x already stands one tile past the last button, so it serves as the content width: three parts
  // on tiles of 80 give 87 + 240 = 327.
  m_contentSize = QSize(x, m_compactTile.GetHeight());
  return TRUE;
}

} // namespace mixerui
