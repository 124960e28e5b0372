/*
 * Puts a bar with lamp, preset list and list button over an effect view and ties them to one
 * insert slot. User actions go to the slot first or along with the change on screen, and a loaded
 * preset makes the view reopen its page. The window's life is the delicate part: it may end by the
 * user closing it, by the slot calling Close, or by a failed creation, and Detach makes sure the
 * slot is told once in each case.
 */
#include "plugins/mixer/ui/effects/CEffectFrame.h"

#include "plugins/mixer/ui/MixerResources.h"
#include "plugins/mixer/ui/effects/CEffectView.h"
#include "plugins/mixer/ui/effects/CParameterSetupListDlg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace mixerui {

namespace {

constexpr UINT kStringBarFont = 32894;
constexpr UINT kStringListButton = 32895;
// This limit and the refused characters below go to the preset list dialog through Setup.
constexpr int kPresetNameLength = 31;
constexpr const char* kPresetNameRefused = "./:!\\";
const QSize kLampSize(22, 21);

/// The bar's font from "<tenths of a point>,<face>".
QFont BarFont() {
  const QString fontText = MixerString(kStringBarFont);
  const int comma = fontText.indexOf(',');
  QFont font(comma < 0 ? QString() : fontText.mid(comma + 1));
  // "90,Arial" gives Arial at 9 points. Without a comma, left(-1) returns the whole text, so "90"
  // sets the size and names no face. Text that is not a number yields 0 and leaves the font's own
  // size.
  const int tenths = fontText.left(comma).toInt();
  if (tenths > 0) font.setPointSizeF(tenths / 10.0);
  return font;
}

/// The lamp: lit or dark.
QPixmap LampPicture(bool lit) {
  QPixmap picture(kLampSize);
  // A new pixmap has undefined content, so it is cleared before the circle is drawn.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::black);
  painter.setBrush(lit ? QColor(255, 64, 32) : QColor(64, 16, 8));
  painter.drawEllipse(QRect(QPoint(4, 3), QSize(14, 14)));
  return picture;
}

} // namespace

CEffectFrame::CEffectFrame(const QString& caption, mixer::CInsertSlot& slot)
    : QWidget(nullptr, Qt::Window), m_slot(slot), m_caption(caption), m_lamp(new QToolButton(this)),
      m_presets(new QComboBox(this)), m_listButton(new QPushButton(MixerString(kStringListButton), this)),
      m_view(new CEffectView(slot, this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(caption);
  const QFont font = BarFont();
  m_lamp->setObjectName(QString::number(kEffectLamp));
  m_lamp->setIconSize(kLampSize);
  m_lamp->setAutoRaise(true);
  m_presets->setObjectName(QString::number(kEffectPresetList));
  m_presets->setFont(font);
  m_listButton->setObjectName(QString::number(kEffectListButton));
  m_listButton->setFont(font);
  m_listButton->setEnabled(slot.HasPersistence());
  auto* bar = new QHBoxLayout;
  bar->addWidget(m_lamp);
  bar->addWidget(m_presets, 1);
  bar->addWidget(m_listButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(bar);
  layout->addWidget(m_view, 1);
  SetLamp(slot.IsEnabled() != 0);
  FillPresetList();
  connect(m_lamp, &QToolButton::clicked, this, &CEffectFrame::OnToggleEffect);
  connect(m_listButton, &QPushButton::clicked, this, &CEffectFrame::OnPresetList);
  // activated fires for a choice by the user only, so the index changes made in FillPresetList do
  // not load a preset.
  connect(m_presets, &QComboBox::activated, this, &CEffectFrame::OnPresetSelected);
  m_runList = [](CParameterSetupListDlg& dialog) { return dialog.exec(); };
  // Without pages there is nothing to activate; the window stays a shell, which OpenEffectEditor
  // tests for and deletes.
  if (!Created()) return;
  m_view->OnInitialUpdate();
  SetPageCaption(m_view->FirstPageDocString());
}

CEffectFrame::~CEffectFrame() { Detach(); }

// The flag lets EditorClosed through once, although closeEvent, Close and the destructor each come
// here.
void CEffectFrame::Detach() {
  if (m_attached) m_slot.EditorClosed();
  m_attached = false;
}

void CEffectFrame::closeEvent(QCloseEvent* event) {
  // The slot forgets the window at once: the window itself goes a little later.
  Detach();
  QWidget::closeEvent(event);
}

bool CEffectFrame::Created() const { return m_view->Created(); }

void CEffectFrame::SetPageCaption(const QString& text) { setWindowTitle(m_caption + " : " + text); }

void CEffectFrame::SetLamp(bool on) { m_lamp->setIcon(LampPicture(on)); }

// Deletes the object directly instead of going through closeEvent, so neither this method nor its
// caller may use the window afterwards.
void CEffectFrame::Close() {
  Detach();
  delete this;
}

void CEffectFrame::FillPresetList(const QString& name) {
  // Read before clear, which would lose the text.
  const QString previous = m_presets->currentText();
  m_presets->clear();
  m_presets->addItem(MixerString(kStringPresetSeparator));
  std::vector<std::string> names;
  m_slot.EnumPresets(names);
  for (const std::string& preset : names) m_presets->addItem(QString::fromStdString(preset));
  // If "Hall" was selected and no name is given, "Hall" is selected again; if it has been deleted,
  // findText returns -1 and max falls back to the separator at 0.
  int index = name.isEmpty() ? -1 : m_presets->findText(name);
  if (index < 0) index = m_presets->findText(previous);
  m_presets->setCurrentIndex(std::max(index, 0));
}

void CEffectFrame::OnPresetSelected(int index) {
  // Row 0 is the separator and -1 means no row; neither names a preset.
  if (index <= 0) return;
  m_slot.LoadPreset(m_presets->itemText(index).toStdString());
  // The page reads the effect's new values once the list has closed.
  QTimer::singleShot(0, m_view, [view = m_view] { view->RefreshPage(); });
}

void CEffectFrame::OnToggleEffect() {
  // Takes the new state from the slot rather than from the lamp, so the slot stays the one source
  // of truth.
  const bool on = m_slot.IsEnabled() == 0;
  SetLamp(on);
  m_slot.SetEnabled(on);
  m_slot.PostUnitUpdate();
}

void CEffectFrame::OnPresetList() {
  std::vector<std::string> names;
  m_slot.EnumPresets(names);
  CParameterSetupListDlg dialog(this);
  dialog.Setup(names, kPresetNameLength, kPresetNameRefused);
  if (m_runList(dialog) != QDialog::Accepted) return;
  // Reached only after OK, so a cancelled dialog leaves the presets and the list alone. An empty
  // name from EditPresets keeps the former selection where it still exists.
  FillPresetList(QString::fromStdString(m_slot.EditPresets(dialog.Changes())));
}

mixer::EffectEditor* OpenEffectEditor(mixer::CInsertSlot& slot, const std::string& caption) {
  auto* frame = new CEffectFrame(QString::fromStdString(caption), slot);
  if (!frame->Created()) {
    // The destructor runs Detach, so the slot gets EditorClosed for this window before null is
    // returned.
    delete frame;
    return nullptr;
  }
  frame->show();
  return frame;
}

} // namespace mixerui
