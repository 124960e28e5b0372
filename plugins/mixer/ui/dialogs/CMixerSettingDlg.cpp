/*
 * Builds the two-tab mixer settings sheet, one page bound to the current switches and one to the
 * defaults. Each page fills its controls from its MixerSwitches when constructed and writes them
 * back only in Apply, so Cancel leaves these switches as they were. The sheet routes tab changes,
 * OK and Cancel through the current page's KillActive, Apply and QueryCancel, any of which can
 * refuse. The switches are held by reference and must outlive the sheet.
 */
#include "plugins/mixer/ui/dialogs/CMixerSettingDlg.h"

#include "plugins/mixer/MixerLookupTables.h"
#include "plugins/mixer/ui/MixerResources.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace mixerui {

namespace {

// Tip strings of the page's controls, and the audio-thru wording.
constexpr UINT kTipMidi = 2, kTipHands = 3, kTipBalance = 4, kMixerSettingDlgTipAudio = 5;
constexpr UINT kAudioThruCaption = 41, kAudioThruHint = 43, kAudioThruTipDefault = 45, kAudioThruTipCurrent = 46;
constexpr UINT kCaption = 1;
constexpr int kBalanceCentre = 101;

// The numeric id becomes the object name, which is the key CMixerSettingPage::Control searches by.
QCheckBox* CheckBox(const QString& text, int id, bool on) {
  auto* box = new QCheckBox(text);
  box->setObjectName(QString::number(id));
  box->setChecked(on);
  return box;
}

} // namespace

// Clamps to the slider's range before converting, so a stored 200 reads the same as 127, where the
// slider itself stops.
QString BalanceText(int value) {
  return QString::asprintf("%3.2f", static_cast<double>(mixer::CVolumeScale().FaderToDb(std::clamp(value, 0, 127))));
}

CMixerSettingPage::CMixerSettingPage(mixer::MixerSwitches& options, bool current, bool deviceUsable, bool audioThru)
    : m_options(options) {
  auto* layout = new QVBoxLayout(this);
  auto* midi = new QGroupBox("MIDI Settings");
  auto* grid = new QGridLayout(midi);
  m_midi = CheckBox("Allow &MIDI Recording", kAllowMidiRecording, options.midiRecording != 0);
  m_hands = CheckBox("Display R(Right)/L(Left) with the part name\n(to indicate the part playing the &keyboard).",
                     kIndicateHands, options.rightLeftIndication != 0);
  m_balance = new QSlider(Qt::Horizontal);
  m_balance->setObjectName(QString::number(kBalanceSlider));
  m_balance->setRange(0, 127);
  m_balance->setTickPosition(QSlider::TicksBothSides);
  m_balance->setTickInterval(kBalanceCentre);
  m_balance->setValue(options.synthBalance);
  // The label needs its first text here because valueChanged is connected only afterwards.
  m_balanceText = new QLabel(BalanceText(options.synthBalance));
  m_balanceText->setObjectName(QString::number(kBalanceText));
  m_balanceText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QObject::connect(m_balance, &QSlider::valueChanged, [this](int value) { m_balanceText->setText(BalanceText(value)); });
  grid->addWidget(m_midi, 0, 0, 1, 3);
  grid->addWidget(m_hands, 1, 0, 1, 3);
  grid->addWidget(new QLabel("Volume Balance between Audio and MIDI"), 2, 0, 1, 3);
  grid->addWidget(new QLabel("(When the MIDI Output device is\nZolm Qeltlite SoftSynthesizer)"), 3, 0, 1, 3);
  grid->addWidget(m_balance, 4, 0);
  grid->addWidget(m_balanceText, 4, 1);
  grid->addWidget(new QLabel("dB"), 4, 2);
  layout->addWidget(midi);

  const QString audioCaption = audioThru ? MixerString(kAudioThruCaption)
                                         : (current ? "Allow Audio &Recording (Audio Settings)" : "Allow Audio &Recording");
  m_audio = CheckBox(audioCaption, kAllowAudioRecording, options.audioRecording != 0);
  // A disabled box keeps its check state, so Apply writes the stored recording switch back
  // unchanged when the device is unusable.
  m_audio->setEnabled(deviceUsable);
  // Listens to clicked rather than toggled, so setChecked from code does not run the handler.
  QObject::connect(m_audio, &QCheckBox::clicked, [this] { OnAudioRecordingClicked(); });
  layout->addWidget(m_audio);
  if (!current) {
    m_hint = new QLabel(audioThru ? MixerString(kAudioThruHint)
                                  : "For more detailed audio settings, select the \"Current Settings\" tab in this "
                                    "window.");
    m_hint->setObjectName(QString::number(kDefaultHint));
    m_hint->setWordWrap(true);
    layout->addWidget(m_hint);
  }
  layout->addStretch();

  m_midi->setToolTip(MixerString(kTipMidi));
  m_hands->setToolTip(MixerString(kTipHands));
  m_balance->setToolTip(MixerString(kTipBalance));
  m_audio->setToolTip(MixerString(audioThru ? (current ? kAudioThruTipCurrent : kAudioThruTipDefault) : kMixerSettingDlgTipAudio));
}

QWidget* CMixerSettingPage::Control(int id) const { return findChild<QWidget*>(QString::number(id)); }

// Remembers that the page was on screen at least once; hiding it later does not clear the flag, so
// edits on a tab the user has left still count in Apply.
void CMixerSettingPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  m_shown = true;
}

// Inserts above the trailing stretch, which must stay the last item. With the group box, audio box
// and stretch, count is 3 and the section goes in at index 2. The cast relies on the constructor's
// QVBoxLayout.
void CMixerSettingPage::AddSection(QWidget* section) {
  auto* box = static_cast<QVBoxLayout*>(layout());
  box->insertWidget(box->count() - 1, section);
}

// A page that was never shown reports success without writing: pressing OK without opening the
// Default tab leaves the defaults untouched.
bool CMixerSettingPage::Apply() {
  if (!m_shown) return true;
  m_options.midiRecording = m_midi->isChecked() ? 1 : 0;
  m_options.rightLeftIndication = m_hands->isChecked() ? 1 : 0;
  m_options.audioRecording = m_audio->isChecked() ? 1 : 0;
  m_options.synthBalance = static_cast<BYTE>(m_balance->value());
  return true;
}

CMixerSettingDlg::CMixerSettingDlg(mixer::MixerSwitches& current, mixer::MixerSwitches& defaults, bool deviceUsable,
                                   bool audioThru, QWidget* parent)
    : CMixerSettingDlg(new CMixerSettingPage(current, true, deviceUsable, audioThru), defaults, deviceUsable, audioThru,
                       parent) {}

// Takes a ready-made current page, so a derived page can stand in. The page comes without a
// parent; addTab puts it under the tab widget, which then deletes it.
CMixerSettingDlg::CMixerSettingDlg(CMixerSettingPage* current, mixer::MixerSwitches& defaults, bool deviceUsable,
                                   bool audioThru, QWidget* parent)
    : QDialog(parent), m_current(current) {
  setWindowTitle(MixerString(kCaption));
  auto* layout = new QVBoxLayout(this);
  m_tabs = new QTabWidget;
  m_default = new CMixerSettingPage(defaults, false, deviceUsable, audioThru);
  m_tabs->addTab(m_current, "Current Settings");
  m_tabs->addTab(m_default, "Default Settings");
  m_tabs->setCurrentIndex(0);
  // Leaving the current page may be refused: the sheet goes back to it.
  QObject::connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
    // Switching back emits currentChanged again with index 0, which the first test stops before
    // KillActive can run twice.
    if (index != 0 && !m_current->KillActive()) m_tabs->setCurrentIndex(0);
  });
  layout->addWidget(m_tabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// The current page goes first because it may refuse; the sheet then stays open and the defaults
// are not yet written.
void CMixerSettingDlg::accept() {
  if (!m_current->Apply()) return;
  m_default->Apply();
  QDialog::accept();
}

// Escape and the window's close button also arrive here, so QueryCancel can hold the sheet open
// for them too.
void CMixerSettingDlg::reject() {
  if (m_current->QueryCancel()) QDialog::reject();
}

} // namespace mixerui
