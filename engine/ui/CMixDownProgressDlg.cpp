/*
 * Plays a stretch of the song into a temporary recording, then converts that to the target file.
 * Start begins the session and sets the timer; OnTick moves the bar and sets the timer again until
 * the range or the song ends, when Finish ends the session and converts. m_recording is true from
 * a successful Begin until the matching End, so Finish, reject and the destructor do not end a
 * session twice. The session is held by reference and must outlive the dialog.
 */
#include "engine/ui/CMixDownProgressDlg.h"

#include "audiofiles/WaveDuration.h"
#include "engine/ui/AudioBlockExport.h"
#include "platform/sys/MessageBox.h"
#include "song/CVelmoDoc.h"
#include "widgets/DialogButtons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace engineui {
namespace {

constexpr UINT kIdpFailedToSave = 61705;
constexpr int kStereo = 1;

class DocMixdown final : public MixdownSession {
 public:
  explicit DocMixdown(song::CVelmoDoc& doc) : m_doc(doc) {}

  bool Begin(std::int32_t startTick, const std::filesystem::path& temp) override {
    // The song is stopped and placed at the start first, and the recording is opened before
    // playback begins, so that the first notes are not lost.
    m_doc.StopAndWait();
    m_doc.Locate(startTick);
    if (FAILED(m_doc.StartWaveRecording(temp))) {
      m_doc.StopAndWait();
      return false;
    }
    // An active loop would make playback jump back instead of reaching the end of the range. It is
    // switched off here, and End restores it with the same bounds. The failure path above returns
    // before the loop is touched.
    m_loop = m_doc.Player().loop;
    if (m_loop.on) m_doc.SetLoop(0, m_loop.start, m_loop.end);
    m_doc.SetTransportState(song::kPlaying);
    return true;
  }
  std::int32_t Position() const override { return m_doc.GetPlayPosition(); }
  // m_started remembers that playback was seen once. Without it, a tick that comes before the
  // transport has started would count as the end.
  bool Ended() override {
    // The transport sets the playing bit once it has started, which may take a while.
    const bool playing = (m_doc.TransportBits() & song::kPlaying) != 0;
    m_started = m_started || playing;
    return m_started && !playing;
  }
  void End() override {
    m_doc.SetTransportState(0);
    m_doc.StopWaveRecording();
    if (m_loop.on) m_doc.SetLoop(1, m_loop.start, m_loop.end);
  }
  int Convert(const std::filesystem::path& temp, const std::filesystem::path& target,
              const ExportFormat& format) override {
    return WriteWaveStretch({temp, 0, audiofiles::GetAudioFileLength(temp)}, target, format, kStereo);
  }

 private:
  song::CVelmoDoc& m_doc;
  song::LoopSettings m_loop;
  bool m_started = false;
};

} // namespace

// The session keeps a reference to `doc`, which must outlive it.
std::unique_ptr<MixdownSession> SongMixdown(song::CVelmoDoc& doc) { return std::make_unique<DocMixdown>(doc); }

CMixDownProgressDlg::CMixDownProgressDlg(MixdownSession& session, MixdownJob job,
                                         std::unique_ptr<timers::WidgetTimer> timer, QWidget* parent)
    : QDialog(parent),
      m_session(session),
      m_job(std::move(job)),
      m_timer(timer ? std::move(timer) : std::make_unique<timers::QtWidgetTimer>()),
      m_progress(new QProgressBar) {
  setObjectName("161");
  setWindowTitle("Mixdown");
  auto* layout = new QVBoxLayout(this);
  // The bar counts ticks from the start of the range. The maximum is at least 1, because
  // QProgressBar shows a busy indicator for the range 0 to 0.
  m_progress->setRange(0, std::max(m_job.endTick - m_job.startTick, 1));
  m_progress->setValue(0);
  layout->addWidget(m_progress);
  auto* buttons = OkCancelButtons(*this);
  // The dialog closes by itself through Finish, so there is nothing to confirm.
  buttons->button(QDialogButtonBox::Ok)->hide();
  layout->addWidget(buttons);
}

CMixDownProgressDlg::~CMixDownProgressDlg() {
  if (m_recording) {
    m_timer->Stop();
    m_session.End();
  }
  // A mixdown leaves no recording behind, whatever became of it.
  std::error_code ignored;
  // The error_code form reports failure without throwing, as a destructor needs.
  std::filesystem::remove(m_job.temp, ignored);
}

bool CMixDownProgressDlg::Start() {
  if (!m_session.Begin(m_job.startTick, m_job.temp)) return false;
  m_recording = true;
  m_timer->Start(kTickMs, [this] { OnTick(); });
  return true;
}

void CMixDownProgressDlg::OnTick() {
  const std::int32_t position = m_session.Position();
  // QProgressBar ignores values outside its range, hence the clamp: for ticks 1000 to 5000,
  // position 5100 shows as 4000.
  m_progress->setValue(std::clamp(position - m_job.startTick, 0, m_progress->maximum()));
  // A range past the song's end ends with the song: the transport stops there by itself.
  if (position <= m_job.endTick && !m_session.Ended()) {
    m_timer->Start(kTickMs, [this] { OnTick(); });
    return;
  }
  Finish();
}

void CMixDownProgressDlg::Finish() {
  m_timer->Stop();
  // Cleared before End, and End comes before Convert, which needs the finished recording.
  m_recording = false;
  m_session.End();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const int result = Convert();
  QApplication::restoreOverrideCursor();
  if (result != 0)
    sys::MessageBox(kIdpFailedToSave, "The mixdown could not be written.", "Zolm", sys::MB_OK | sys::MB_ICONEXCLAMATION);
  QDialog::accept();
}

// Returns 0 on success. With an encoder set there are two steps: "take.mix" is converted to
// "take.mix.wav", which is then encoded to the target. The wave between them is removed whether or
// not encoding worked.
int CMixDownProgressDlg::Convert() {
  if (!m_job.encode) return m_session.Convert(m_job.temp, m_job.target, m_job.format);
  std::filesystem::path wave = m_job.temp;
  wave += ".wav";
  int result = m_session.Convert(m_job.temp, wave, m_job.format);
  if (result == 0) result = m_job.encode(wave, m_job.target);
  std::error_code ignored;
  std::filesystem::remove(wave, ignored);
  return result;
}

// Cancelling ends the session without converting; the destructor removes the temporary file.
void CMixDownProgressDlg::reject() {
  if (m_recording) {
    m_timer->Stop();
    m_recording = false;
    m_session.End();
  }
  QDialog::reject();
}

} // namespace engineui
