#include "reporter/courier/ReportMail.h"

#include "platform/registry/FileIo.h"
#include "shared/files/FilePaths.h"


namespace courier {

std::string CustomerInformationText(const std::string& name, const std::string& email, const std::string& issue) {
  std::string text;
  for (const auto& [heading, value] : {std::pair{"Customer:", &name}, {"E-mail:", &email}, {"Issue:", &issue}})
    if (!value->empty()) text += std::string(heading) + "\n" + *value + "\n\n";
  return text.empty() ? text : text + "\n.eod\n";
}

std::string MailSubject(bool issueMode) { return issueMode ? "[Zolm-issue]" : "[Zolm-crash]"; }

std::string MailBody(const std::vector<ReportEntry>& entries) {
  std::string body;
  for (const ReportEntry& entry : entries) {
    if (entry.isCrashDump) continue;
    std::string bytes;
    if (!ReadReportFile(entry.path, bytes)) continue;
    body += "//\t" + std::string(65, '-') + "\n//\t" + entry.caption + "\n" + bytes + "\n";
  }
  return body;
}

std::vector<std::string> MailArguments(const std::vector<ReportEntry>& entries, bool issueMode,
                                       const std::string& recipient, const std::string& bodyFolder) {
  std::vector<std::string> arguments = {"--utf8", "--subject", MailSubject(issueMode)};
  const std::string body = MailBody(entries);
  if (body.size() < kMaxBodyArgumentBytes) {  // the limit counts the terminating zero
    arguments.insert(arguments.end(), {"--body", body});
  } else {
    const std::string path = bodyFolder + "/" + kMailBodyFile;
    if (registry::ReplaceFile(path, body)) arguments.insert(arguments.end(), {"--attach", path});
  }
  for (const ReportEntry& entry : entries)
    if (entry.isCrashDump && files::FileExists(entry.path)) arguments.insert(arguments.end(), {"--attach", entry.path});
  arguments.push_back(recipient);
  return arguments;
}

std::string MailErrorCaption(int code) { return "E-mail error " + std::to_string(code); }

std::string MailErrorText(const std::string& recipient) {
  return "Sorry, an error was encountered during e-mail transmission.\n\nPlease save the files and send to " +
         recipient + "\nby alternative means.";
}

} // namespace courier
