/*
 * Runs a settings page that picks, edits, copies, renames and deletes audio input templates for
 * one device. m_working is the edited template and m_saved its last loaded or saved state; a
 * difference between them makes leaving ask and Apply write. m_shown is the list entry on display
 * and m_top the channel in the first of four rows. A selection passes CheckLeaveTemplate, then
 * ShowTemplate loads the template and RefreshRows shows it. Typed names sit in the edits at first,
 * so TakeNames has to run before rows are redrawn or templates compared.
 */
#include "plugins/mixer/ui/dialogs/CCurrentSettingsPage.h"

#include "plugins/mixer/ui/MixerResources.h"
#include "plugins/mixer/ui/dialogs/TemplateNameDialogs.h"
#include "platform/sys/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <initializer_list>

namespace mixerui {

namespace {

constexpr int kRows = 4;
// 0 marks a row without a pair box: the box in rows 0 and 2 also covers the row below it.
constexpr int kFirstPairRowIds[] = {1012, 0, 1022, 0};
constexpr int kUseIds[] = {1013, 1014, 1023, 1024};
constexpr int kNumberIds[] = {1015, 1016, 1025, 1026};
constexpr int kNameIds[] = {1017, 1018, 1027, 1028};
constexpr int kTipsIds[] = {1019, 1020, 1029, 1030};
constexpr int kDeviceLabelId = 1005;
constexpr int kListLabelId = 1011;

// Strings: tooltips, row tips, and the page's messages.
constexpr UINT kTipAudio = 6, kTipList = 7, kTipCopy = 8, kTipSave = 9, kTipDelete = 10, kTipMonitor = 11,
               kTipStereo = 12, kTipMono = 13, kTipPartName = 14, kTipScroll = 15;
constexpr UINT kStringPaired = 24, kStringMono = 25;
constexpr UINT kMessageOtherDevice = 31, kMessageNameTaken = 32, kMessageRenameFailed = 33,
               kMessageBlankName = 35, kMessageChanged = 38, kMessageWriteFailed = 40;
constexpr UINT kThruCaption = 42, kThruListLabel = 44, kThruTip = 46;

// The string resource is the printf format, so it has to hold integer marks that match the
// arguments.
QString Format(UINT id, int a) { return QString::asprintf(MixerString(id).toUtf8().constData(), a); }
QString Format(UINT id, int a, int b) { return QString::asprintf(MixerString(id).toUtf8().constData(), a, b); }

/// `text` with its "%s" marks replaced by `values` in order.
QString Fill(QString text, std::initializer_list<QString> values) {
  // Surplus values are ignored, and a mark without a value stays in the text.
  for (const QString& value : values) {
    const int at = text.indexOf("%s");
    if (at < 0) break;
    text.replace(at, 2, value);
  }
  return text;
}

template <class W>
W* Named(W* widget, int id) {
  // The numeric id becomes the object name, by which the widget can be looked up.
  widget->setObjectName(QString::number(id));
  return widget;
}

} // namespace

CCurrentSettingsPage::CCurrentSettingsPage(mixer::MixerSwitches& options, std::string& templateName,
                                           const mixer::AudioInputDevice& device, bool audioThru)
    : CMixerSettingPage(options, true, mixer::IsUsableDevice(device), audioThru), m_templateName(templateName),
      m_device(device) {
  // The copy, save and delete dialogs all open through m_run, which runs them modally here.
  m_run = [](QDialog& dialog) { return dialog.exec(); };
  // BuildArea creates the widgets that the calls below use, so it comes first.
  AddSection(BuildArea(audioThru));
  EnableListArea();
  mixer::ReadTemplateDefaults(m_defaults);
  if (!DeviceUsable()) {
    m_deviceLabel->clear();
    RefreshRows();
    return;
  }
  m_deviceLabel->setText(DeviceLabel());
  // With the box unticked the list stays empty; OnAudioRecordingClicked fills it at the first
  // tick.
  if (AudioBox().isChecked())
    FillTemplateList();
  else
    RefreshRows();
}

QWidget* CCurrentSettingsPage::BuildArea(bool audioThru) {
  auto* area = new QGroupBox;
  auto* grid = new QGridLayout(area);
  if (audioThru) {
    AudioBox().setText(MixerString(kThruCaption));
    AudioBox().setToolTip(MixerString(kThruTip));
  } else {
    AudioBox().setToolTip(MixerString(kTipAudio));
  }
  grid->addWidget(&AudioBox(), 0, 0, 1, 6);
  grid->addWidget(new QLabel(tr("Current Audio Device:")), 1, 0, 1, 2);
  m_deviceLabel = Named(new QLabel, kDeviceLabelId);
  m_deviceLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  grid->addWidget(m_deviceLabel, 1, 2, 1, 4);
  m_listLabel = Named(new QLabel(audioThru ? MixerString(kThruListLabel) : tr("Audio Input settings name")), kListLabelId);
  grid->addWidget(m_listLabel, 2, 0, 1, 2);
  m_list = Named(new QComboBox, kTemplateList);
  m_list->setToolTip(MixerString(kTipList));
  grid->addWidget(m_list, 2, 2, 1, 4);
  m_copy = Named(new QPushButton(tr("&Copy...")), kTemplateCopy);
  m_save = Named(new QPushButton(tr("&Save...")), kTemplateSave);
  m_delete = Named(new QPushButton(tr("&Delete...")), kTemplateDelete);
  m_copy->setToolTip(MixerString(kTipCopy));
  m_save->setToolTip(MixerString(kTipSave));
  m_delete->setToolTip(MixerString(kTipDelete));
  grid->addWidget(m_copy, 3, 2);
  grid->addWidget(m_save, 3, 3);
  grid->addWidget(m_delete, 3, 4);
  m_monitor = Named(new QCheckBox(tr("&Input Monitor (On/Off)")), kInputMonitor);
  m_monitor->setToolTip(MixerString(kTipMonitor));
  grid->addWidget(m_monitor, 4, 0, 1, 6);
  grid->addWidget(new QLabel(tr("Select")), 5, 0, 1, 2);
  grid->addWidget(new QLabel(tr("ch")), 5, 2);
  grid->addWidget(new QLabel(tr("Part Name")), 5, 3);
  grid->addWidget(new QLabel(tr("Tips")), 5, 4);
  for (int r = 0; r < kRows; ++r) {
    Row& row = m_rows[static_cast<std::size_t>(r)];
    if (kFirstPairRowIds[r]) {
      row.pair = Named(new QCheckBox, kFirstPairRowIds[r]);
      row.pair->setToolTip(MixerString(kTipStereo));
      grid->addWidget(row.pair, 6 + r, 0, 2, 1);
      // `clicked` reports the user's clicks but not setChecked, so RedrawRows can set the boxes
      // without running these handlers.
      connect(row.pair, &QCheckBox::clicked, this, [this, r] { OnPairClicked(r); });
    }
    row.use = Named(new QCheckBox, kUseIds[r]);
    row.use->setToolTip(MixerString(kTipMono));
    row.number = Named(new QLabel, kNumberIds[r]);
    row.name = Named(new QLineEdit, kNameIds[r]);
    row.name->setToolTip(MixerString(kTipPartName));
    // eventFilter watches the focus of the name edits to store what was typed.
    row.name->installEventFilter(this);
    row.tips = Named(new QLabel, kTipsIds[r]);
    grid->addWidget(row.use, 6 + r, 1);
    grid->addWidget(row.number, 6 + r, 2);
    grid->addWidget(row.name, 6 + r, 3);
    grid->addWidget(row.tips, 6 + r, 4);
    connect(row.use, &QCheckBox::clicked, this, [this, r] { OnUseClicked(r); });
  }
  m_scroll = Named(new QScrollBar(Qt::Vertical), kTemplateScroll);
  m_scroll->setToolTip(MixerString(kTipScroll));
  m_scroll->setRange(0, 0);
  grid->addWidget(m_scroll, 6, 5, kRows, 1);
  // This signal also fires when code changes the current entry, so the methods below block the
  // list's signals around their own changes; otherwise OnListSelection would run its leave check.
  connect(m_list, &QComboBox::currentIndexChanged, this, &CCurrentSettingsPage::OnListSelection);
  connect(m_copy, &QPushButton::clicked, this, &CCurrentSettingsPage::OnCopy);
  connect(m_save, &QPushButton::clicked, this, &CCurrentSettingsPage::OnSave);
  connect(m_delete, &QPushButton::clicked, this, &CCurrentSettingsPage::OnDelete);
  connect(m_monitor, &QCheckBox::clicked, this, [this](bool on) { m_working.monitor = on ? 1 : 0; });
  connect(m_scroll, &QScrollBar::valueChanged, this, &CCurrentSettingsPage::ScrollTo);
  return area;
}

QString CCurrentSettingsPage::DeviceLabel() const {
  return QString("%1 (%2ch)").arg(QString::fromStdString(m_device.name)).arg(m_device.channels.size());
}

int CCurrentSettingsPage::Ask(UINT stringId, const QString& text, UINT type) {
  return sys::MessageBox(stringId, text.toStdString(), window()->windowTitle().toStdString(), type);
}

// Returns false so that a failing step can warn and give up in one statement.
bool CCurrentSettingsPage::Warn(UINT stringId) {
  Ask(stringId, MixerString(stringId), sys::MB_OK | sys::MB_ICONEXCLAMATION);
  return false;
}

// True when the box is ticked, the list is enabled and an unprotected template is on display; the
// buttons, the scroll bar and the rows depend on it.
bool CCurrentSettingsPage::Editable() const {
  return AudioBox().isChecked() && m_list->isEnabled() && m_shown >= 0 && !m_protected;
}

// Covers the device label, the list and Copy; the other controls also depend on the template and
// are set by UpdateButtons.
void CCurrentSettingsPage::EnableListArea() {
  const bool on = AudioBox().isEnabled() && AudioBox().isChecked();
  for (QWidget* w : {static_cast<QWidget*>(m_deviceLabel), static_cast<QWidget*>(m_list), static_cast<QWidget*>(m_copy)})
    w->setEnabled(on);
}

// Case is ignored, so "Band" counts as taken when "band" is listed. Returns -1 when nothing
// matches.
int CCurrentSettingsPage::FindEntry(const std::string& name) const {
  for (int i = 0; i < m_list->count(); ++i)
    if (m_list->itemText(i).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Selects an entry without the question that a user's selection may raise. m_shown is set before
// ShowTemplate, which may reset it and move on to another entry.
void CCurrentSettingsPage::SelectEntry(int index) {
  {
    const QSignalBlocker quiet(m_list);
    m_list->setCurrentIndex(index);
  }
  m_shown = index;
  if (index >= 0) ShowTemplate(m_list->itemText(index).toStdString());
}

// ---- The list ----------------------------------------------------------------------------

void CCurrentSettingsPage::FillTemplateList() {
  // Stays in force to the end of the method, through the selection at the bottom too.
  const QSignalBlocker quiet(m_list);
  m_list->clear();
  for (mixer::TemplateFolder folder : {mixer::TemplateFolder::Shared, mixer::TemplateFolder::User}) {
    const std::filesystem::path dir = mixer::GetTemplateFolder(folder);
    std::error_code error;
    // With an error code given, a folder that cannot be opened yields an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
      const std::string name = entry.path().filename().string();
      // The shared folder is read first, so a user file with the same name adds no second entry.
      if (!entry.is_regular_file() || !mixer::IsSafeTemplateName(name) || FindEntry(name) >= 0) continue;
      mixer::AudioInputTemplate t;
      if (mixer::LoadTemplateFile(t, entry.path())) m_list->addItem(QString::fromStdString(name));
    }
  }
  const int current = m_templateName.empty() ? -1 : FindEntry(m_templateName);
  if (current >= 0)
    SelectEntry(current);
  else
    SelectDeviceDefaultEntry();
}

void CCurrentSettingsPage::ShowTemplate(const std::string& name) {
  std::filesystem::path path;
  const mixer::TemplateStatus status = mixer::LocateTemplateFile(name, path);
  mixer::AudioInputTemplate t;
  // A template that is gone or does not load for this device's channel count leaves the list, and
  // the device's default takes its place.
  if (status == mixer::TemplateStatus::NotFound ||
      !mixer::LoadTemplateFile(t, path, static_cast<long>(m_device.channels.size()))) {
    const int index = FindEntry(name);
    if (index >= 0) {
      const QSignalBlocker quiet(m_list);
      m_list->removeItem(index);
    }
    // Removing an entry can make another one current. With -1 here SelectDeviceDefaultEntry sees
    // that nothing is shown and displays its entry even if that is already the current one.
    m_shown = -1;
    SelectDeviceDefaultEntry();
    return;
  }
  m_protected = status == mixer::TemplateStatus::Protected;
  // Device data and blank names are filled in before the copy to m_saved below, so these additions
  // do not count as the user's changes.
  mixer::ApplyDeviceChannels(t, m_device);
  mixer::FillBlankPartNames(t);
  if (QString::fromStdString(t.deviceName).compare(QString::fromStdString(m_device.name), Qt::CaseInsensitive) == 0) {
    m_working = m_saved = t;
    RefreshRows();
    return;
  }
  const QString label = DeviceLabel();
  const QString question = Fill(MixerString(kMessageOtherDevice), {QString::fromStdString(name), label, label});
  // Yes switches to the device's default template; any other answer makes a copy adapted to this
  // device.
  if (Ask(kMessageOtherDevice, question, sys::MB_YESNO | sys::MB_ICONQUESTION) == sys::IDYES)
    SelectDeviceDefaultEntry();
  else
    AdaptToDeviceCopy(t);
}

void CCurrentSettingsPage::SelectDeviceDefaultEntry() {
  if (!DeviceUsable()) {
    RefreshRows();
    return;
  }
  // An empty name means that no default is recorded for the device; the lookup is then skipped and
  // LoadOrMakeTemplate gets the empty name.
  std::string name = mixer::GetDefaultTemplate(m_defaults, m_device.name);
  int index = name.empty() ? -1 : FindEntry(name);
  // On false the old entry is removed, and the name now held in `name` is listed at the end and
  // recorded as the device's default.
  if (!mixer::LoadOrMakeTemplate(m_working, name, m_device)) {
    const QSignalBlocker quiet(m_list);
    if (index >= 0) m_list->removeItem(index);
    // A preset found for the device may be listed already: it is listed once, at the end.
    if (const int listed = FindEntry(name); listed >= 0) m_list->removeItem(listed);
    m_list->addItem(QString::fromStdString(name));
    mixer::SetDefaultTemplate(m_defaults, m_device.name, name);
    mixer::WriteTemplateDefaults(m_defaults);
    index = m_list->count() - 1;
  }
  if (index < 0) {
    RefreshRows();
    return;
  }
  // An entry that is both current and shown is not loaded again. This also ends the chain when
  // ShowTemplate has called here for that same entry.
  if (index != m_list->currentIndex() || m_shown != index) SelectEntry(index);
}

void CCurrentSettingsPage::AdaptToDeviceCopy(const mixer::AudioInputTemplate& source) {
  mixer::AdaptTemplate(m_working, m_device, source);
  mixer::FillBlankPartNames(m_working);
  const std::string name = mixer::MakeUniqueTemplateName(true, m_device);
  // The file is written before the entry is added, so a failed write leaves the list as it was.
  if (!mixer::WriteNewTemplateFile(m_working, name)) return;
  {
    const QSignalBlocker quiet(m_list);
    m_list->addItem(QString::fromStdString(name));
  }
  const int index = m_list->count() - 1;
  if (index != m_list->currentIndex()) SelectEntry(index);
}

// Handles a selection made by the user. The leave check gets the previous index, so its question
// names the template being left, and a refusal puts that entry back with signals blocked.
void CCurrentSettingsPage::OnListSelection(int index) {
  if (index == m_shown) return;
  const int previous = m_shown;
  m_shown = index;
  if (!CheckLeaveTemplate(previous)) {
    m_shown = previous;
    const QSignalBlocker quiet(m_list);
    m_list->setCurrentIndex(previous);
    return;
  }
  if (index >= 0) ShowTemplate(m_list->itemText(index).toStdString());
}

// ---- Rows --------------------------------------------------------------------------------

void CCurrentSettingsPage::RefreshRows() {
  // Shows m_working from its first channel on, then sets the buttons and the scroll range.
  m_monitor->setChecked(m_working.monitor != 0);
  m_top = 0;
  RedrawRows();
  UpdateButtons();
  const QSignalBlocker quiet(m_scroll);
  if (Editable() && ChannelCount() >= 5) {
    // One scroll step is two channels: 5 channels give positions 0 to 2, with channel index 0, 2
    // or 4 in the first row.
    m_scroll->setRange(0, (ChannelCount() - 1) / 2);
    m_scroll->setPageStep(1);
    m_scroll->setValue(0);
  } else {
    m_scroll->setRange(0, 0);
  }
}

void CCurrentSettingsPage::RedrawRows() {
  // The page itself paints the lines that join a pair, so it needs a repaint as well as the rows.
  update();
  bool hidden = false;
  for (int r = 0; r < kRows; ++r) {
    Row& row = m_rows[static_cast<std::size_t>(r)];
    const int c = m_top + r;
    // Once a row lies past the last channel, the rows after it are hidden too.
    hidden = hidden || c >= ChannelCount();
    for (QWidget* w : {static_cast<QWidget*>(row.use), static_cast<QWidget*>(row.number),
                       static_cast<QWidget*>(row.name), static_cast<QWidget*>(row.tips)})
      w->setVisible(!hidden);
    // The last channel has no partner below it, so its row shows no pair box.
    if (row.pair) row.pair->setVisible(!hidden && c != ChannelCount() - 1);
    if (hidden) continue;
    const mixer::AudioInputChannel& ch = m_working.channels[static_cast<std::size_t>(c)];
    row.number->setText(QString::asprintf("#%02d", c + 1));
    if (row.pair) row.pair->setChecked(ch.stereo && ch.used);
    row.use->setChecked(ch.used != 0);
    row.name->setText(QString::fromStdString(ch.partName));
    // Clears the mark of a user's edit, so that eventFilter stores a name only after typing.
    row.name->setModified(false);
    QString tips;
    if (row.pair) {
      // A pair's tip stands in its first row: for channels 3 and 4 that row names both, and the
      // second row's tip stays empty.
      if (ch.stereo) tips = Format(kStringPaired, c + 1, c + 2);
      else if (ch.used) tips = Format(kStringMono, c + 1);
    } else if (!ch.stereo && ch.used) {
      tips = Format(kStringMono, c + 1);
    }
    row.tips->setText(tips);
  }
}

void CCurrentSettingsPage::UpdateButtons() {
  const bool editable = Editable();
  m_save->setEnabled(editable);
  m_delete->setEnabled(editable);
  m_monitor->setEnabled(editable);
  m_scroll->setEnabled(editable && ChannelCount() > kRows);
  EnableRows();
}

void CCurrentSettingsPage::EnableRows() {
  const bool editable = Editable();
  for (int r = 0; r < kRows; ++r) {
    Row& row = m_rows[static_cast<std::size_t>(r)];
    const int c = m_top + r;
    if (c >= ChannelCount()) continue;
    const mixer::AudioInputChannel& ch = m_working.channels[static_cast<std::size_t>(c)];
    // A channel that the device does not have gets a default-made record in place of the device's
    // own.
    const mixer::AudioInputDevice::Channel dev =
        static_cast<std::size_t>(c) < m_device.channels.size() ? m_device.channels[static_cast<std::size_t>(c)]
                                                                : mixer::AudioInputDevice::Channel{};
    if (row.pair) row.pair->setEnabled(editable && dev.pairable);
    // In a stereo pair the use box is locked, since the pair box governs both channels.
    row.use->setEnabled(editable && dev.available && !ch.stereo);
    // A pair takes its name in the first row; the second row's edit opens only for a used mono
    // channel.
    row.name->setEnabled(editable && dev.available && (row.pair ? (ch.stereo || ch.used) : (!ch.stereo && ch.used)));
  }
}

// Reads the edit as the channel now at that row, so it has to run before m_top changes.
void CCurrentSettingsPage::TakeName(int row) {
  const int c = m_top + row;
  if (c < ChannelCount()) m_working.channels[static_cast<std::size_t>(c)].partName = NameEdit(row)->text().toStdString();
}

void CCurrentSettingsPage::TakeNames() {
  for (int r = 0; r < kRows; ++r) TakeName(r);
}

bool CCurrentSettingsPage::eventFilter(QObject* watched, QEvent* event) {
  for (int r = 0; r < kRows; ++r) {
    if (watched != NameEdit(r)) continue;
    // The channel is kept rather than the row, because scrolling can give the row another channel
    // while the edit has the focus.
    if (event->type() == QEvent::FocusIn) m_focused = m_top + r;
    if (event->type() == QEvent::FocusOut && m_focused >= 0) {
      // A redraw clears the modified mark, so the text of a newly scrolled-in channel is not
      // written to the channel remembered earlier.
      if (NameEdit(r)->isModified() && m_focused < ChannelCount())
        m_working.channels[static_cast<std::size_t>(m_focused)].partName = NameEdit(r)->text().toStdString();
      m_focused = -1;
    }
  }
  return CMixerSettingPage::eventFilter(watched, event);
}

void CCurrentSettingsPage::OnPairClicked(int row) {
  const int c = m_top + row;
  if (c + 1 >= ChannelCount()) return;
  const BYTE pair = PairBox(row)->isChecked() ? 1 : 0;
  auto& first = m_working.channels[static_cast<std::size_t>(c)];
  if (pair == first.stereo) return;
  auto& second = m_working.channels[static_cast<std::size_t>(c + 1)];
  // Both halves carry the same stereo flag. Both are also marked as used, so splitting a pair
  // leaves two used mono channels.
  first.stereo = second.stereo = pair;
  first.used = second.used = 1;
  // Names typed so far are stored first, because RedrawRows overwrites the edits from m_working.
  TakeNames();
  RedrawRows();
  EnableRows();
}

void CCurrentSettingsPage::OnUseClicked(int row) {
  const int c = m_top + row;
  if (c >= ChannelCount()) return;
  m_working.channels[static_cast<std::size_t>(c)].used = UseBox(row)->isChecked() ? 1 : 0;
  TakeNames();
  RedrawRows();
  EnableRows();
}

void CCurrentSettingsPage::ScrollTo(int position) {
  const int highest = std::max(0, (ChannelCount() - 1) / 2);
  position = std::clamp(position, 0, highest);
  // Brings the bar in line when the requested position was clamped, without calling back into this
  // method.
  if (m_scroll->value() != position) {
    const QSignalBlocker quiet(m_scroll);
    m_scroll->setValue(position);
  }
  if (2 * position == m_top) return;
  // The order matters: names are stored under the old m_top, and the rows are redrawn under the
  // new one.
  TakeNames();
  m_top = 2 * position;
  RedrawRows();
  EnableRows();
}

void CCurrentSettingsPage::ShowChannel(int channel) {
  if (channel < m_top || channel >= m_top + kRows) {
    TakeNames();
    // Rounds down to an even index, so pair boxes stay beside the first channel of a pair: index 7
    // gives m_top 6 and row 1.
    m_top = channel & ~1;
    {
      const QSignalBlocker quiet(m_scroll);
      m_scroll->setValue(m_top / 2);
    }
    RedrawRows();
    EnableRows();
  }
  NameEdit(channel - m_top)->setFocus();
}

void CCurrentSettingsPage::paintEvent(QPaintEvent* event) {
  CMixerSettingPage::paintEvent(event);
  QPainter painter(this);
  painter.setPen(Qt::black);
  // Joins the two use boxes of a pair with a bracket: from the upper box across to the pair box's
  // x, down, and back to the lower box. Without a visible partner row nothing is drawn.
  for (int r : {0, 2}) {
    QCheckBox* pair = PairBox(r);
    if (!pair || !pair->isVisible() || !UseBox(r + 1)->isVisible()) continue;
    const QPoint top = UseBox(r)->mapTo(this, UseBox(r)->rect().center());
    const QPoint bottom = UseBox(r + 1)->mapTo(this, UseBox(r + 1)->rect().center());
    const int x = pair->mapTo(this, pair->rect().center()).x();
    painter.drawPolyline(QPolygon({top, QPoint(x, top.y()), QPoint(x, bottom.y()), bottom}));
  }
}

// ---- Leaving -----------------------------------------------------------------------------

bool CCurrentSettingsPage::RefuseBlankName() {
  // A negative result means that every name is filled in. Otherwise the user is warned and the
  // first row set that holds the channel is brought up with the focus in its edit.
  const int blank = mixer::FindBlankPartName(m_working);
  if (blank < 0) return false;
  Warn(kMessageBlankName);
  ShowChannel(blank);
  return true;
}

// Tells whether the template on display may be left. Callers that may still have a name in an edit
// call TakeNames first, since the comparison sees m_working alone.
bool CCurrentSettingsPage::CheckLeaveTemplate(int changedEntry) {
  if (mixer::TemplatesDiffer(m_working, m_saved)) {
    const QString text = Fill(MixerString(kMessageChanged), {m_list->itemText(changedEntry)});
    // Yes gives up the changes. No, the preset button, keeps them and makes the caller stay.
    if (Ask(kMessageChanged, text, sys::MB_YESNO | sys::MB_ICONQUESTION | sys::MB_DEFBUTTON2) != sys::IDYES)
      return false;
    // Taking back the saved state means that a later check does not ask about the same changes
    // again.
    m_working = m_saved;
  }
  return !RefuseBlankName();
}

void CCurrentSettingsPage::OnAudioRecordingClicked() {
  if (AudioBox().isChecked()) {
    EnableListArea();
    // With an entry already selected the template is still loaded, so enabling the controls is
    // enough.
    if (m_list->currentIndex() >= 0)
      UpdateButtons();
    else
      FillTemplateList();
    return;
  }
  if (!CheckLeaveTemplate(m_shown)) {
    // The click has already cleared the box, so a refusal has to tick it again.
    AudioBox().setChecked(true);
    return;
  }
  EnableListArea();
  RefreshRows();
}

bool CCurrentSettingsPage::Apply() {
  if (AudioBox().isChecked()) {
    TakeNames();
    if (RefuseBlankName()) return false;
    // Applying saves changes without a question, unlike leaving the page, where CheckLeaveTemplate
    // asks.
    if (mixer::TemplatesDiffer(m_working, m_saved)) SaveCurrentTemplate();
  }
  // The chosen name is taken over here, not at each selection; apart from this, a rename updates
  // it.
  if (m_list->currentIndex() >= 0) m_templateName = m_list->currentText().toStdString();
  return CMixerSettingPage::Apply();
}

bool CCurrentSettingsPage::KillActive() {
  if (AudioBox().isChecked()) {
    TakeNames();
    if (!CheckLeaveTemplate(m_shown)) return false;
  }
  // Shows m_working again, as CheckLeaveTemplate may have gone back to the saved state.
  RefreshRows();
  return true;
}

// False keeps the page open. With the box unticked there is nothing to ask about.
bool CCurrentSettingsPage::QueryCancel() {
  if (!AudioBox().isChecked()) return true;
  TakeNames();
  return CheckLeaveTemplate(m_shown);
}

// ---- Copy, save, delete ------------------------------------------------------------------

void CCurrentSettingsPage::OnCopy() {
  TakeNames();
  if (RefuseBlankName()) return;
  const std::string generated = mixer::MakeUniqueTemplateName(true, m_device);
  const QString label = m_deviceLabel->text();
  // The label is empty when the page has no usable device, and then there is nothing to copy for.
  if (label.isEmpty()) return;
  // A taken name or a failed write opens the dialog again, with the generated name rather than the
  // rejected one. Any result but yes ends the loop without a copy.
  while (true) {
    CCopyTemplateDlg dialog(QString::fromStdString(generated), label, this);
    if (m_run(dialog) != kIdYes) return;
    if (SaveAsNewTemplate(dialog.NameEdit().text().toStdString(), dialog.MakeDefault().isChecked())) return;
  }
}

bool CCurrentSettingsPage::SaveAsNewTemplate(const std::string& name, bool makeDefault) {
  // The name is checked and the file written before the list and the defaults change, so a failure
  // leaves both untouched.
  if (FindEntry(name) >= 0) return Warn(kMessageNameTaken);
  if (!mixer::WriteNewTemplateFile(m_working, name)) return Warn(kMessageWriteFailed);
  {
    const QSignalBlocker quiet(m_list);
    m_list->addItem(QString::fromStdString(name));
  }
  if (makeDefault) {
    mixer::SetDefaultTemplate(m_defaults, m_device.name, name);
    mixer::WriteTemplateDefaults(m_defaults);
  }
  const int index = m_list->count() - 1;
  // The selection loads the new file, so m_working and m_saved start out equal and the edits now
  // live in the copy. The template copied from keeps its saved content.
  if (index != m_list->currentIndex()) SelectEntry(index);
  return true;
}

void CCurrentSettingsPage::OnSave() {
  TakeNames();
  if (RefuseBlankName()) return;
  const QString label = m_deviceLabel->text();
  if (label.isEmpty() || m_list->currentIndex() < 0) return;
  std::string name = m_list->currentText().toStdString();
  const bool wasDefault = mixer::IsDefaultTemplate(m_defaults, name);
  bool makeDefault = false;
  {
    CSaveTemplateDlg dialog(QString::fromStdString(name), wasDefault, label, this);
    if (m_run(dialog) != kIdYes) return;
    std::string typed = dialog.NameEdit().text().toStdString();
    makeDefault = dialog.MakeDefault().isChecked();
    // An unchanged name skips the loop. After a failed rename the dialog opens again with the
    // current name, and backing out there saves nothing.
    while (typed != name) {
      if (RenameTemplate(name, typed)) {
        name = typed;
        break;
      }
      CSaveTemplateDlg again(m_list->currentText(), wasDefault, label, this);
      if (m_run(again) != kIdYes) return;
      typed = again.NameEdit().text().toStdString();
      makeDefault = again.MakeDefault().isChecked();
    }
  }
  // Saving follows the rename because it takes the file name from the list's current text, which
  // RenameTemplate has updated.
  SaveCurrentTemplate();
  // The defaults are written when the tick is new; a template that was the default already needs
  // no change.
  if (makeDefault && !wasDefault) {
    mixer::SetDefaultTemplate(m_defaults, m_device.name, name);
    mixer::WriteTemplateDefaults(m_defaults);
    UpdateButtons();
  }
}

// Renames the file first and then what refers to it: the recorded defaults, the page's chosen name
// and the list entry. A taken name or a failed rename returns before any of these change.
bool CCurrentSettingsPage::RenameTemplate(const std::string& oldName, const std::string& newName) {
  if (FindEntry(newName) >= 0) return Warn(kMessageNameTaken);
  if (!mixer::RenameTemplateFile(oldName, newName)) return Warn(kMessageRenameFailed);
  // The defaults file is rewritten only if a default named the old template.
  if (mixer::ReplaceDefaultTemplate(m_defaults, oldName, newName)) mixer::WriteTemplateDefaults(m_defaults);
  if (m_templateName == oldName) m_templateName = newName;
  if (m_list->currentIndex() >= 0) {
    const QSignalBlocker quiet(m_list);
    m_list->setItemText(m_list->currentIndex(), QString::fromStdString(newName));
  }
  return true;
}

void CCurrentSettingsPage::SaveCurrentTemplate() {
  mixer::SaveTemplateFile(m_working, m_list->currentText().toStdString());
  // Equal copies mean that leaving asks nothing until the next edit.
  m_saved = m_working;
}

void CCurrentSettingsPage::OnDelete() {
  QStringList names;
  for (int i = 0; i < m_list->count(); ++i) names << m_list->itemText(i);
  // The dialog gets a snapshot of the names and deletes through the callback, which keeps the
  // page's own list in step.
  CDeleteTemplateDlg dialog(names, m_list->currentText(), m_defaults,
                            [this](const QString& name) { OnDeleteTemplate(name); });
  m_run(dialog);
}

bool CCurrentSettingsPage::OnDeleteTemplate(const QString& name) {
  const int index = FindEntry(name.toStdString());
  if (index < 0) return false;
  mixer::DeleteTemplateFile(name.toStdString());
  // Read before the removal, because removeItem can move the current index.
  const bool selected = index == m_list->currentIndex();
  {
    const QSignalBlocker quiet(m_list);
    m_list->removeItem(index);
  }
  if (selected) {
    // Marks that nothing is shown, so the device's default is loaded even if its index equals the
    // removed one.
    m_shown = -1;
    SelectDeviceDefaultEntry();
  } else if (index < m_shown) {
    // Entries behind the removed one move up: with entry 4 shown, deleting entry 1 makes it entry
    // 3.
    --m_shown;
  }
  return true;
}

} // namespace mixerui
