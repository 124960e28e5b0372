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
/// One argument's limit with its terminating zero. xdg-email hands the whole mail on as one
/// mailto: address, its texts percent-encoded, so that address must stay below it.
inline constexpr std::size_t kMaxArgumentBytes = 128 * 1024;
inline constexpr char kMailBodyFile[] = "Zolm_report_body.txt";
/// What ends a body that was cut to fit, before the whole body goes as an attached file.
inline constexpr char kCutBodyNote[] =
    "\n//\tThe report is too long for the mail's text and is cut here; the whole report is attached as "
    "Zolm_report_body.txt.\n";

/// The customer information text of the form's fields (each empty field left out with its
/// heading), ended by "\n.eod\n"; empty when every field is.
std::string CustomerInformationText(const std::string& name, const std::string& email, const std::string& issue);

/// "[Zolm-issue]" for a report without a crash dump, else "[Zolm-crash]".
std::string MailSubject(bool issueMode);

/// For each entry that is no crash dump and can be read, in order: "//\t" and 65 hyphens,
/// "//\t" and the caption, the file's bytes and a line end.
std::string MailBody(const std::vector<ReportEntry>& entries);

/// The arguments of xdg-email for the report: "--utf8", the subject, the body, each crash dump
/// that exists, then the recipient. When the mailto: address xdg-email makes of them would not
/// fit in one argument, the whole body is written to `bodyFolder` as kMailBodyFile and attached,
/// and the body is cut at a line end to fit, followed by kCutBodyNote.
std::vector<std::string> MailArguments(const std::vector<ReportEntry>& entries, bool issueMode,
                                       const std::string& recipient, const std::string& bodyFolder);

/// The length of the mailto: address xdg-email makes of `arguments` (without its terminating
/// zero): each text percent-encoded as xdg-email does (a line end as "%0D%0A"), an attached
/// path as given.
std::size_t MailtoLength(const std::vector<std::string>& arguments);

/// The text of the box shown when the mail program failed with `code`, and its caption.
std::string MailErrorCaption(int code);
std::string MailErrorText(const std::string& recipient);

} // namespace courier
