#include "reporter/ui/MailComposer.h"

#include <QProcess>
#include <QStringList>

namespace courier {

int SendMail(const std::vector<std::string>& arguments) {
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  QProcess composer;
  composer.setProcessChannelMode(QProcess::ForwardedChannels);
  composer.start("xdg-email", list);
  if (!composer.waitForStarted() || !composer.waitForFinished(-1)) return 127;
  return composer.exitStatus() == QProcess::NormalExit ? composer.exitCode() : 127;
}

} // namespace courier
