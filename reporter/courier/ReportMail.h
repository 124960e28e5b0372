#pragma once
// The report as a mail and as a customer information file: the subject, the body of the text
// files behind their "//\t" headers, the crash dumps as attachments, and the arguments of the
// desktop's mail composer (xdg-email), which opens the user's own mail program with it.
// [UI thread]

#include "reporter/courier/ReportEntry.h"

#include <string>
#include <vector>

namespace courier {

inline constexpr char kCustomerInformationFile[] = "Zolm_customer_information.txt";
inline constexpr char kCustomerInformationCaption[] = "Customer Information";
/// One argument's limit with its terminating zero: a longer body goes as an attached file.
inline constexpr std::size_t kMaxBodyArgumentBytes = 128 * 1024;
inline constexpr char kMailBodyFile[] = "Zolm_report_body.txt";

/// The customer information text of the form's fields (each empty field left out with its
/// heading), ended by "\n.eod\n"; empty when every field is.
std::string CustomerInformationText(const std::string& name, const std::string& email, const std::string& issue);

/// "[Zolm-issue]" for a report without a crash dump, else "[Zolm-crash]".
std::string MailSubject(bool issueMode);

/// For each entry that is no crash dump and can be read, in order: "//\t" and 65 hyphens,
/// "//\t" and the caption, the file's bytes and a line end.
std::string MailBody(const std::vector<ReportEntry>& entries);

/// The arguments of xdg-email for the report: "--utf8", the subject, the body (or, past
/// kMaxBodyArgumentBytes, the body written to `bodyFolder` and attached), each crash dump
/// that exists, then the recipient.
std::vector<std::string> MailArguments(const std::vector<ReportEntry>& entries, bool issueMode,
                                       const std::string& recipient, const std::string& bodyFolder);

/// The text of the box shown when the mail program failed with `code`, and its caption.
std::string MailErrorCaption(int code);
std::string MailErrorText(const std::string& recipient);

} // namespace courier
