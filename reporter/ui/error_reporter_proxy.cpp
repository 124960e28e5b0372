/*
 * Drives an error report from the collected dumps to a mail or a saved folder. Initialising starts
 * the collection with a page event that leads on from the loading page. Entering the report state
 * copies the collected entries into a list and posts their contents to the page, and mailing and
 * saving both work from that list. Both first put the customer information file at its front, so
 * what the form holds at that moment goes along.
 */
#include "reporter/ui/error_reporter_proxy.h"

#include "platform/registry/FileIo.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/CommonAppData.h"
#include "platform/sys/ModulePath.h"
#include "platform/sys/TempPath.h"
#include "reporter/courier/CourierFiles.h"
#include "reporter/courier/ReportMail.h"
#include "reporter/ui/MailComposer.h"
#include "reporter/ui/TestHooks.h"
#include "shared/filesui/FolderDialogs.h"

namespace courier {
namespace {

constexpr char kSupportMailAddress[] = ZOLM_SUPPORT_MAIL_ADDRESS;

std::string ReportFolder() {
  const sys::PathResult folder = sys::UserTempFolder();
  return folder ? folder.path : std::string();
}

} // namespace

// S_FALSE with a null name tells the view to load nothing, so the loading page stays until the
// collection's event navigates away.
HRESULT error_reporter_proxy::start_page(BSTR* pageName) {
  if (pageName) *pageName = nullptr;
  return S_FALSE;
}

HRESULT error_reporter_proxy::initialise() {
  const CCourierFileLists& files = CourierFiles();
  // Without a crash dump the user is reporting an issue, not a crash. The flag picks the page here
  // and is used again for the mail arguments.
  m_issueMode = files.crashDumps.empty();
  const sys::PathResult data = sys::CommonAppDataFolder();
  CollectionInput input{files.crashDumps, files.dataDumps, ReportFolder(), sys::FolderOf(sys::ProgramPath()),
                        data ? data.path : std::string(), &CreateSysInfoByProgId};
  // The collection needs the host to post to, so the view must set it before this call; without
  // one nothing starts.
  if (Host())
    m_collection.Start(std::move(input), *Host(),
                       PageEvent::Navigate(m_issueMode ? "report_issue.html" : "error_detected.html"));
  return S_OK;
}

HRESULT error_reporter_proxy::enter_state(int index) {
  EnterState(index, 3);
  if (State() == kStateReport) ShowReportFiles();
  return S_OK;
}

// The page's scripts choose the numbers; an unknown one is ignored and still gives S_OK.
HRESULT error_reporter_proxy::trigger(int event) {
  switch (event) {
    case 0: EmailSupport(); break;
    case 1: SaveReportFiles(); break;
    case 2: Post(PageEvent::Navigate("report_issue.html")); break;
    case -1: Post(PageEvent::QuitEvent()); break;
    default: break;
  }
  return S_OK;
}

void error_reporter_proxy::ShowReportFiles() {
  // Replaces the whole list, so entering the state again drops a customer information entry added
  // earlier.
  m_reportFiles = m_collection.Entries();
  const int height = DumpBlockHeight(m_reportFiles.size());
  for (std::size_t i = 0; i < m_reportFiles.size(); ++i) {
    const ReportEntry& entry = m_reportFiles[i];
    // The block goes first because the texts that follow address it as "dump0", "dump1" and so on.
    // A file that can't be read keeps its block and caption but gets no text.
    Post(PageEvent::Html("dumps_here", DumpBlockHtml(i, entry.caption, height), 1));
    const std::string dump = "dump" + std::to_string(i);
    std::string bytes;
    if (!ReadReportFile(entry.path, bytes)) continue;
    if (entry.isCrashDump) {
      for (const std::string& line : CrashDumpLines(bytes)) Post(PageEvent::Text(dump, line, 1));
    } else {
      Post(PageEvent::Text(dump, bytes, 0));
    }
  }
}

void error_reporter_proxy::WriteCustomerInformationFile() {
  if (!Host()) return;
  const std::string text = CustomerInformationText(Host()->InputValue("name_input"), Host()->InputValue("email_input"),
                                                   Host()->InputValue("issue_input"));
  // With no text nothing is written and the list stays as it is.
  if (text.empty()) return;
  const std::string path = ReportFolder() + "/" + kCustomerInformationFile;
  registry::ReplaceFile(path, text);
  // Saving and then mailing writes the file twice: it stays one entry of the list.
  std::erase_if(m_reportFiles, [&](const ReportEntry& entry) { return entry.path == path; });
  m_reportFiles.insert(m_reportFiles.begin(), ReportEntry{false, path, kCustomerInformationCaption});
}

void error_reporter_proxy::EmailSupport() {
  if (m_mail.Busy()) return;
  // Clearing must come before the customer information is written, so that this file is still
  // mailed when the dumps are left out.
  if (!Host() || !Host()->IsChecked("add_dumps")) m_reportFiles.clear();
  WriteCustomerInformationFile();
  m_mail.Send(MailArguments(m_reportFiles, m_issueMode, kSupportMailAddress, ReportFolder()),
              [this](int result) { OnMailDone(result); });
}

// Result 1 ends quietly, with neither page nor box; the report page just stays.
void error_reporter_proxy::OnMailDone(int result) {
  if (result == 0) {
    Post(PageEvent::Navigate("thankyou.html"));
  } else if (result != 1) {
    sys::MessageBox(0, MailErrorText(kSupportMailAddress), MailErrorCaption(result), sys::MB_OK | sys::MB_ICONWARNING);
  }
}

void error_reporter_proxy::SaveReportFiles() {
  // Written before the folder is chosen, so the file and its list entry remain even when the
  // choice is cancelled.
  WriteCustomerInformationFile();
  const std::string folder = filesui::BrowseForFolder(
      HostWindow(), "Please select a folder to save the error report files in:", TestSaveFolderChooser());
  if (folder.empty()) return;
  std::vector<std::string> paths;
  for (const ReportEntry& entry : m_reportFiles)
    if (files::FileExists(entry.path)) paths.push_back(entry.path);
  filesui::CopyProgressDialog progress(HostWindow());
  files::CopyFilesToFolder(paths, folder, "Copying error report data...", &progress);
}

} // namespace courier
