#include "reporter/ui/MailComposer.h"

#include <QProcess>
#include <QStringList>

namespace courier {
namespace {

constexpr int kNotStarted = 127;
/// How long a closing window waits for a composer that is still handing a mail over.
constexpr int kClosingWaitMs = 30000;

} // namespace

MailComposer::MailComposer() = default;

MailComposer::~MailComposer() {
  if (!m_process) return;
  m_process->disconnect();
  m_process->waitForFinished(kClosingWaitMs);
}

bool MailComposer::Send(const std::vector<std::string>& arguments, std::function<void(int result)> done) {
  if (Busy()) return false;
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  m_process = std::make_unique<QProcess>();
  m_done = std::move(done);
  m_process->setProcessChannelMode(QProcess::ForwardedChannels);
  QProcess* process = m_process.get();
  QObject::connect(process, &QProcess::errorOccurred, process, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) Finish(kNotStarted);
  });
  QObject::connect(process, &QProcess::finished, process, [this](int code, QProcess::ExitStatus status) {
    Finish(status == QProcess::NormalExit ? code : kNotStarted);
  });
  process->start("xdg-email", list);
  return true;
}

void MailComposer::Finish(int result) {
  if (!m_process) return;
  // The process object goes once its signal has returned; the composer is free again before
  // `done` runs, so that it may send the next mail.
  m_process.release()->deleteLater();
  std::function<void(int)> done = std::move(m_done);
  m_done = nullptr;
  if (done) done(result);
}

} // namespace courier
