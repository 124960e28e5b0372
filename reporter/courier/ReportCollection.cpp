/*
 * Collects the report in Run, on one thread: it posts a placeholder per step to the page, records
 * the dumps, then asks the system information object for four texts and writes each to the report
 * folder. That thread alone fills m_entries, without a lock, so the UI thread may read them only
 * once the finish event, posted after the last entry, has been executed. Stop reaches the walk
 * through m_stop, which is read before each description step and before the finish event.
 */
#include "reporter/courier/ReportCollection.h"

#include "content/navigation/BstrText.h"
#include "platform/com/ClassIds.h"
#include "platform/com/ComRuntime.h"
#include "platform/registry/FileIo.h"
#include "reporter/probe/ISysInfo.h"

namespace courier {
namespace {

constexpr char kEndMarker[] = "\n\n.eod\n";

/// One description file: its name, caption, whether a missing component still leaves an
/// empty file, and the call that gives its text.
struct DescriptionStep {
  const char* message;
  const char* fileName;
  const char* caption;
  bool emptyFileWithoutComponent;
  std::function<HRESULT(ISysInfo&, BSTR*)> call;
};

} // namespace

com::ComPtr<ISysInfo> CreateSysInfoByProgId() {
  CLSID clsid{};
  com::ComPtr<ISysInfo> info;
  const std::wstring progId = com::FromUtf8(probe::kSysInfoProgId);
  // An unregistered ProgID or a failed creation leaves `info` null; callers test the pointer and
  // get no error code.
  if (SUCCEEDED(CLSIDFromProgID(progId.c_str(), &clsid))) com::CreateInstance(clsid, info, CLSCTX_ALL);
  return info;
}

ReportCollection::~ReportCollection() { Stop(); }

bool ReportCollection::Start(CollectionInput input, PageEventSink& sink, PageEvent finish) {
  // A thread that has finished stays joinable until it is joined, so a second Start is refused
  // until Stop has been called, even when the first collection is long done.
  if (m_thread.joinable()) return false;
  m_stop = false;
  m_thread = std::thread([this, input = std::move(input), &sink, finish = std::move(finish)]() mutable {
    Run(std::move(input), sink, std::move(finish));
  });
  return true;
}

void ReportCollection::Stop() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

void ReportCollection::Run(CollectionInput input, PageEventSink& sink, PageEvent finish) {
  const bool comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  // The 4 is the number of entries in `descriptions` below and must change with it. One crash dump
  // and two data dumps make 7 steps: progress0 is the crash dump, progress1 and progress2 the data
  // dumps, progress3 to progress6 the descriptions.
  const std::size_t steps = input.crashDumps.size() + input.dataDumps.size() + 4;
  for (std::size_t i = 0; i < steps; ++i)
    sink.Post(PageEvent::Html("progression", "<span class=\"todo\" id=\"progress" + std::to_string(i) + "\"></span>", 1));
  std::size_t done = 0;
  const auto show = [&](const std::string& message) { sink.Post(PageEvent::Text("loading_message", message, 0)); };
  const auto markDone = [&] { sink.Post(PageEvent::Class("progress" + std::to_string(done++), "done")); };

  for (std::size_t i = 0; i < input.crashDumps.size(); ++i) {
    show("Processing crash dump " + std::to_string(i) + "...");
    m_entries.push_back({true, input.crashDumps[i], kCrashDumpCaption});
    markDone();
  }
  for (const std::string& path : input.dataDumps) {
    show("Processing data dump " + path.substr(path.rfind('/') + 1) + "...");
    m_entries.push_back({false, path, DataDumpCaption(path)});
    markDone();
  }

  const std::string programFolder = input.programFolder, dataFolder = input.dataFolder;
  const auto files = [](const std::string& folder) {
    return [folder](ISysInfo& info, BSTR* text) {
      navigation::OwnedBstr search("*.*"), root(folder), format("%R - %S bytes  %V\n");
      return info.GetFileInformation(search.Get(), root.Get(), 1, format.Get(), text);
    };
  };
  const DescriptionStep descriptions[] = {
      {"Collecting system description...", kSystemInformationFile, "System Information", false,
       [](ISysInfo& info, BSTR* text) {
         navigation::OwnedBstr format("%O\n%P\n%C\n%R\n%D\n");
         return info.GetSystemInformation(format.Get(), text);
       }},
      {"Auditing application registry...", kRegistryFile, "Program Registry", true,
       [](ISysInfo& info, BSTR* text) {
         navigation::OwnedBstr key("HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvane\\Zolm"), format("%R = \"%V\" (%T)\n");
         return info.GetRegistryInformation(key.Get(), 1, format.Get(), text);
       }},
      {"Auditing application program files...", kProgramFilesFile, "Program File List", true, files(programFolder)},
      {"Auditing application data files...", kDataFilesFile, "Data File List", false, files(dataFolder)},
  };
  for (const DescriptionStep& step : descriptions) {
    if (m_stop) break;
    show(step.message);
    const std::string path = input.reportFolder + "/" + step.fileName;
    // Only the data file step depends on its folder being named. The comparison goes through
    // std::string because two char pointers would be compared by address.
    const bool haveFolder = step.fileName != std::string(kDataFilesFile) || !dataFolder.empty();
    com::ComPtr<ISysInfo> info = haveFolder && input.createSysInfo ? input.createSysInfo() : nullptr;
    if (!info) {
      if (haveFolder && step.emptyFileWithoutComponent) registry::ReplaceFile(path, "");
    } else {
      navigation::OwnedBstr text;
      std::string content;
      // A call that succeeds with no text still yields the end marker, so its file is listed; a
      // failed call leaves `content` empty.
      if (SUCCEEDED(step.call(*info, text.Out()))) content = text.Text() + kEndMarker;
      // The file is replaced by renaming a finished temporary file, never written through a
      // link; a failed call leaves it empty and the report without it.
      if (registry::ReplaceFile(path, content) && !content.empty())
        m_entries.push_back({false, path, step.caption});
    }
    markDone();
  }
  if (!m_stop) sink.Post(std::move(finish));
  // Balances only a successful CoInitializeEx. Each `info` went out of scope at the end of its
  // loop pass, so its object is released before COM ends on this thread.
  if (comStarted) CoUninitialize();
}

} // namespace courier
