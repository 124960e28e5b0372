#include "reporter/courier/ReportMail.h"

#include "platform/registry/FileIo.h"
#include "shared/files/FilePaths.h"

#include <string_view>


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

namespace {

/// The length of `byte` in xdg-email's percent-encoding.
std::size_t EncodedLength(unsigned char byte) {
  if (byte == '\n') return 6;
  const bool letterOrDigit = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
  if (letterOrDigit || byte == '@' || byte == '.' || byte == '-' || byte == '\\' || byte == '/') return 1;
  return 3;
}

std::size_t EncodedLength(std::string_view text) {
  // xdg-email reads each text through a command substitution, which drops its final line ends.
  while (text.ends_with('\n')) text.remove_suffix(1);
  std::size_t length = 0;
  for (const unsigned char byte : text) length += EncodedLength(byte);
  return length;
}

/// The longest start of `body` whose encoding takes at most `budget` bytes, cut behind a line
/// end when there is one, else before a character that does not fit.
std::string_view CutToFit(std::string_view body, std::size_t budget) {
  std::size_t used = 0, end = 0, lastLine = 0;
  while (end < body.size() && used + EncodedLength(static_cast<unsigned char>(body[end])) <= budget) {
    used += EncodedLength(static_cast<unsigned char>(body[end]));
    if (body[end++] == '\n') lastLine = end;
  }
  if (end == body.size()) return body;
  if (lastLine > 0) return body.substr(0, lastLine);
  while (end > 0 && (static_cast<unsigned char>(body[end]) & 0xC0) == 0x80) --end;  // not inside a character
  return body.substr(0, end);
}

} // namespace

std::size_t MailtoLength(const std::vector<std::string>& arguments) {
  // "mailto:" the recipient "?", then "name=value&" for each option, the last "&" dropped.
  std::size_t length = std::string_view("mailto:?").size();
  bool options = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--utf8") continue;
    if (argument.starts_with("--") && i + 1 < arguments.size()) {
      length += argument.size() - 2 + 1 + EncodedLength(arguments[++i]) + 1;
      options = true;
    } else {
      length += EncodedLength(argument);
    }
  }
  return options ? length - 1 : length;
}

std::vector<std::string> MailArguments(const std::vector<ReportEntry>& entries, bool issueMode,
                                       const std::string& recipient, const std::string& bodyFolder) {
  std::vector<std::string> arguments = {"--utf8", "--subject", MailSubject(issueMode)};
  // xdg-email refuses an empty body as a syntax error, which reads as a cancelled mail.
  const std::string body = MailBody(entries);
  if (!body.empty()) arguments.insert(arguments.end(), {"--body", body});
  for (const ReportEntry& entry : entries)
    if (entry.isCrashDump && files::FileExists(entry.path)) arguments.insert(arguments.end(), {"--attach", entry.path});
  arguments.push_back(recipient);
  if (MailtoLength(arguments) < kMaxArgumentBytes) return arguments;

  // The whole body goes as a file; the text keeps what fits of it and says so.
  constexpr std::size_t kBodyAt = 4;
  arguments[kBodyAt].clear();
  const std::string path = bodyFolder + "/" + kMailBodyFile;
  if (registry::ReplaceFile(path, body)) arguments.insert(arguments.end() - 1, {"--attach", path});
  const std::size_t fixed = MailtoLength(arguments) + EncodedLength(kCutBodyNote);
  const std::size_t budget = fixed < kMaxArgumentBytes ? kMaxArgumentBytes - 1 - fixed : 0;
  arguments[kBodyAt] = std::string(CutToFit(body, budget)) + kCutBodyNote;
  return arguments;
}

std::string MailErrorCaption(int code) { return "E-mail error " + std::to_string(code); }

std::string MailErrorText(const std::string& recipient) {
  return "Sorry, an error was encountered during e-mail transmission.\n\nPlease save the files and send to " +
         recipient + "\nby alternative means.";
}

} // namespace courier
