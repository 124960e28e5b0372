/*
 * Shows the audio settings behind the context's pointers and, on OK, writes the edited values to
 * the song and back through those pointers. The constructor builds empty widgets; OnActivate adds
 * the choices, so it has to run before OnOK can find a buffer size to read. A null pointer for a
 * setting means that a default shows and that nothing is stored for it.
 */
#include "engine/ui/CMixerSelectPropPage.h"

#include "song/CVelmoDoc.h"
#include "widgets/DialogNumbers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace engineui {
namespace {

// In bytes: the steps give 15 choices, 8k, 12k, 16k and so on up to 64k.
constexpr std::uint32_t kSmallestBuffer = 8192, kLargestBuffer = 65536, kBufferStep = 4096;
constexpr long kFewestBuffers = 2, kMostBuffers = 8;

} // namespace

CMixerSelectPropPage::CMixerSelectPropPage(const AudioSetupContext& context)
    : m_context(context), m_mixers(new QListWidget), m_bufferSize(new QComboBox), m_conversion(new QComboBox) {
  setObjectName("102");
  m_mixers->setObjectName("1003");
  m_bufferSize->setObjectName("1055");
  m_conversion->setObjectName("1070");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Default Audio Mixer"));
  layout->addWidget(m_mixers);
  auto* disk = new QGroupBox("Disk Setting");
  auto* grid = new QGridLayout(disk);
  grid->addWidget(new QLabel("Buffer Size"), 0, 0);
  grid->addWidget(m_bufferSize, 0, 1);
  m_bufferCount = AddNumberField(*grid, 1, "Number of Buffers", 1026, 1042, kFewestBuffers, kMostBuffers);
  layout->addWidget(disk);
  auto* conversion = new QGridLayout;
  conversion->addWidget(new QLabel("Frequency Conversion"), 0, 0);
  conversion->addWidget(m_conversion, 0, 1);
  layout->addLayout(conversion);
}

void CMixerSelectPropPage::OnActivate() {
  const QString current = m_context.defaultMixer ? QString::fromStdString(*m_context.defaultMixer) : QString();
  for (const AudioMixerChoice& mixer : m_context.mixers) {
    auto* item = new QListWidgetItem(mixer.name, m_mixers);
    item->setData(Qt::UserRole, QString::fromStdString(mixer.clsid));
    // Ignores case, as the same class id may be written with upper or lower case hex digits.
    if (QString::fromStdString(mixer.clsid).compare(current, Qt::CaseInsensitive) == 0) m_mixers->setCurrentItem(item);
  }
  const std::uint32_t bytes = m_context.diskSample ? *m_context.diskSample : 0;
  for (std::uint32_t size = kSmallestBuffer; size <= kLargestBuffer; size += kBufferStep) {
    // The item data holds the size in bytes, so OnOK need not parse the text.
    m_bufferSize->addItem(QString::asprintf("%uk", size / 1024), size);
    // Only an exact match is selected: 12288 picks "12k", while 10000 matches no entry and 8k
    // stays chosen.
    if (size == bytes) m_bufferSize->setCurrentIndex(m_bufferSize->count() - 1);
  }
  if (m_bufferSize->currentIndex() < 0) m_bufferSize->setCurrentIndex(0);
  m_bufferCount->setText(QString::number(m_context.diskBuffers ? *m_context.diskBuffers : kFewestBuffers));
  m_conversion->addItem("Fast Performance", 0);
  m_conversion->addItem("Slowest Performance", 1);
  // Only a stored 1 picks the slow conversion; a null pointer or another value shows the fast one.
  m_conversion->setCurrentIndex(m_context.interpolation && *m_context.interpolation == 1 ? 1 : 0);
}

bool CMixerSelectPropPage::OnOK() {
  long count = 0;
  // Checked before anything is written, so a refused count leaves the song and the stored settings
  // untouched.
  if (!ReadNumberInRange(*m_bufferCount, kFewestBuffers, kMostBuffers, count)) return false;
  if (!m_context.song || m_bufferSize->currentIndex() < 0) return true;
  const song::AudioBufferSettings buffering{m_bufferSize->currentData().toUInt(), std::uint32_t(count),
                                            m_conversion->currentData().toUInt()};
  m_context.song->SetAudioBufferSettings(buffering);
  if (m_context.diskSample) *m_context.diskSample = buffering.bufferSize;
  if (m_context.diskBuffers) *m_context.diskBuffers = buffering.bufferCount;
  if (m_context.interpolation) *m_context.interpolation = buffering.conversion;
  // Without a current row the stored mixer stays as it was.
  if (m_context.defaultMixer && m_mixers->currentItem())
    *m_context.defaultMixer = m_mixers->currentItem()->data(Qt::UserRole).toString().toStdString();
  return true;
}

} // namespace engineui
