// Saved files: the state of the content side written to a compound file and read back. The
// page is shown first; the main frame's placement and the host's state follow once that page
// has loaded, so that they are not undone by the page's own start.
#include "content/pages/CLeafwardenOb.h"

#include "content/navcontrol/WaitCursor.h"
#include "content/navigation/BstrText.h"
#include "content/pages/WindowWidgets.h"
#include "content/pages/saved/ManagerStream.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"

#include <filesystem>
#include <system_error>

namespace pages {

namespace {

using navigation::OwnedBstr;

constexpr wchar_t kHostStorageName[] = L"ZolmMain";
constexpr int kStopCommand = 128;
constexpr char kCouldNotWrite[] = "Could not write file.";
constexpr char kCouldNotRead[] = "Could not read file.";
constexpr char kErrorCaption[] = "Error";

// Puts the window's values in the order the file keeps. InfoOf reads by the same positions, such
// as 7 for controlId and 21 for showState, so both must change together, and a new order would
// misread files already saved. Position 6 belongs to the title pointer, which means nothing
// outside this process, and is 0.
std::array<std::int32_t, kWindowRecordFields> RecordOf(const WMWindowInfo& info) {
  return {info.kind,           info.left,           info.top,           info.right,          info.bottom,
          info.placement,      0,                   info.controlId,     info.horzDockWidth,  info.horzDockHeight,
          info.vertDockWidth,  info.vertDockHeight, info.floatWidth,    info.floatHeight,    info.rolledUp,
          info.expandedLeft,   info.expandedTop,    info.expandedRight, info.expandedBottom, info.dockingDisabled,
          info.createHidden,   info.showState};
}

// The inverse of RecordOf, except that r[6] is skipped: the title stays null here and
// ApplySavedLayout fills it in from the entry's text.
WMWindowInfo InfoOf(const std::array<std::int32_t, kWindowRecordFields>& r) {
  WMWindowInfo info{};
  info.kind = r[0];
  info.left = r[1];
  info.top = r[2];
  info.right = r[3];
  info.bottom = r[4];
  info.placement = r[5];
  info.controlId = r[7];
  info.horzDockWidth = r[8];
  info.horzDockHeight = r[9];
  info.vertDockWidth = r[10];
  info.vertDockHeight = r[11];
  info.floatWidth = r[12];
  info.floatHeight = r[13];
  info.rolledUp = r[14];
  info.expandedLeft = r[15];
  info.expandedTop = r[16];
  info.expandedRight = r[17];
  info.expandedBottom = r[18];
  info.dockingDisabled = r[19];
  info.createHidden = r[20];
  info.showState = r[21];
  return info;
}

/// The window's entry under `name`; none when the window gives no record.
std::optional<SavedWindowEntry> EntryOf(IWMWindow* window, const char* name) {
  // Zeroing the record first keeps `title` null when the window sets none, and the check before
  // CoTaskMemFree depends on that.
  WMWindowInfo info{};
  if (!window || FAILED(window->GetWindowInfo(&info))) return std::nullopt;
  SavedWindowEntry entry;
  entry.name = name;
  entry.record = RecordOf(info);
  if (info.title) {
    // The window hands its title out as task memory.
    entry.title = com::ToUtf8(info.title);
    CoTaskMemFree(info.title);
  }
  return entry;
}

/// A read-only file is replaced by saving, as any other, and the new file is writable.
void MakeWritable(const std::string& path) {
  // The overloads with an error code do not throw. A failure here is not reported by itself; it
  // shows only if replacing the file then fails too.
  std::error_code error;
  if (std::filesystem::exists(path, error))
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, error);
}

} // namespace

// Collects the manager's stream, the host's storage and the tabs in one compound file in memory,
// turns that into bytes and puts them in the target's place. No host, or a cancelled dialog, ends
// it without a message.
void CLeafwardenOb::SaveFile(int kind, const std::optional<std::string>& path) {
  const com::ComPtr<IHostCommands> host = HostCommands();
  if (!host) return;
  std::optional<std::string> target = path;
  if (!target && m_services.chooseSavedFile)
    target = m_services.chooseSavedFile(MainFrameWidget(m_mainWindow.Get()), SavedFileDialog::Save);
  if (!target) return;
  // Made only after the dialog has closed, so that it covers the writing and not the user's
  // choosing.
  navcontrol::WaitCursor wait;
  // The file is built in memory and replaces the old one only when all of it is written.
  com::ComPtr<IStream> memory;
  com::ComPtr<IStorage> file;
  std::vector<std::uint8_t> bytes;
  // The second call runs only if the first succeeded, so it never gets a missing stream.
  bool saved = SUCCEEDED(storage::CreateMemoryStream(memory.Put())) &&
               SUCCEEDED(storage::StgCreateDocfileOnStream(
                   memory.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, file.Put()));
  if (saved) {
    WriteManagerStream(file.Get());
    WriteHostStorage(file.Get(), kind);
    if (m_tabManager) m_tabManager->Save(file.Get());
    // The bytes are taken after the last part has been written; a part added below this line would
    // not reach the file.
    saved = SUCCEEDED(storage::SaveStorageToBytes(file.Get(), bytes));
    // The old file's permissions are touched only once the complete new content exists, so a
    // failure while building leaves a read-only file as it was.
    if (saved) MakeWritable(*target);
    saved = saved && SUCCEEDED(storage::ReplaceFileContent(*target, bytes));
  }
  if (!saved) ShowMessage(LocalizeText(kCouldNotWrite), LocalizeText(kErrorCaption));
}

// The navigator must be added before the main frame, because ParseManagerStream looks for it only
// in front. A part that is not there is left out: without a page the address stays empty, and a
// window that gives no record has no entry.
void CLeafwardenOb::WriteManagerStream(IStorage* storage) {
  ManagerStreamContent content;
  OwnedBstr url;
  if (m_navigationManager && SUCCEEDED(m_navigationManager->GetLocationURL(url.Out())) && url.Get())
    content.url = url.Text();
  if (m_navigatorWindow)
    if (auto entry = EntryOf(m_navigatorWindow.Get(), kNavigatorEntryName)) content.windows.push_back(*entry);
  if (m_mainWindow)
    if (auto entry = EntryOf(m_mainWindow.Get(), kMainEntryName)) content.windows.push_back(*entry);
  // The namespace is needed: inside the class the plain name finds this member, and the lookup
  // stops there.
  pages::WriteManagerStream(storage, content);
}

// The host writes into a storage of its own, so the names it chooses cannot clash with the
// manager's stream or the tabs' data.
void CLeafwardenOb::WriteHostStorage(IStorage* storage, int kind) {
  const com::ComPtr<IHostCommands> host = HostCommands();
  com::ComPtr<IStorage> hostStorage;
  if (!host || FAILED(storage->CreateStorage(kHostStorageName, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                             0, hostStorage.Put())) ||
      !hostStorage)
    return;
  host->SaveHostState(hostStorage.Get(), kind);
}

// Forgets a file still waiting for its page, so that its layout is not applied when a later page
// finishes. m_savedFileLoading is left as it is.
void CLeafwardenOb::DropSavedFileLoad() {
  m_savedFile = nullptr;
  m_savedLayoutPending = false;
  m_savedPageUrl.clear();
}

// Opens the file, loads the tabs at once and starts navigation to the saved page. The file stays
// open in m_savedFile until ApplySavedLayout, which runs when that page has loaded, or directly if
// no page was saved.
void CLeafwardenOb::LoadSavedFile(int kind, const std::optional<std::string>& path) {
  if (m_savedFileLoading) DropSavedFileLoad();
  if (!m_navigationManager) {
    // Before start-up there is nothing to navigate with, so the request is kept for later. There
    // is room for one: a second call replaces the first.
    m_pendingOpen = PendingOpen{path, kind};
    return;
  }
  m_savedFileLoading = true;
  const com::ComPtr<IHostCommands> host = HostCommands();
  if (!host) return;
  std::optional<std::string> source = path;
  // Noted before the dialog fills `source`, since afterwards a path from the user and one from the
  // caller look alike.
  const bool chosen = !source;
  if (chosen && m_services.chooseSavedFile)
    source = m_services.chooseSavedFile(MainFrameWidget(m_mainWindow.Get()), SavedFileDialog::Open);
  if (!source) return;
  BOOL proceed = FALSE;
  // The host can refuse, and a failed call counts as a refusal. It is asked before the tabs or the
  // page are touched.
  if (FAILED(host->CanLoadFile(&proceed)) || !proceed) {
    m_savedFileLoading = false;
    return;
  }
  navcontrol::WaitCursor wait;
  // An earlier file is released before the open: storages are held with exclusive sharing, so
  // opening the same path again while it is held would fail.
  m_savedFile = nullptr;
  const std::wstring widePath = com::FromUtf8(*source);
  if (FAILED(StgOpenStorage(widePath.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                            m_savedFile.Put())) ||
      !m_savedFile) {
    m_savedFile = nullptr;
    // A file named by the caller that does not open fails silently.
    if (chosen) ShowMessage(LocalizeText(kCouldNotRead), LocalizeText(kErrorCaption));
    return;
  }
  if (m_tabManager) m_tabManager->Load(m_savedFile.Get());
  m_savedLayoutPending = false;
  if (const std::optional<SavedLayout> layout = ReadManagerStream(m_savedFile.Get()); layout && !layout->url.empty()) {
    // What is still loading is stopped first. The address and the pending flag are set before
    // Navigate, so that an event raised during that call already finds them.
    m_navigationManager->ExecCommand(kStopCommand, nullptr);
    m_savedPageUrl = layout->url;
    m_savedLayoutPending = true;
    m_navigationManager->Navigate(OwnedBstr(layout->url).Get());
  }
  // With an empty address or no manager stream, no page load will come to trigger the layout, so
  // it is applied now.
  if (!m_savedLayoutPending) ApplySavedLayout();
}

// Reads the stream again from the open file, then restores the frame, the host's state and the
// docked plug-ins, in that order.
void CLeafwardenOb::ApplySavedLayout() {
  // A finished load has cleared m_savedFile, so a repeated call ends here and does not move the
  // frame again.
  if (!m_savedFile) {
    m_savedFileLoading = false;
    return;
  }
  if (const std::optional<SavedLayout> layout = ReadManagerStream(m_savedFile.Get()); layout && layout->mainWindow) {
    if (!m_mainWindow) {
      m_savedFileLoading = false;
      return;
    }
    WMWindowInfo info = InfoOf(layout->mainWindow->record);
    // `info.title` only borrows this string, so `title` has to live until SetWindowInfo has
    // returned.
    const OwnedBstr title(layout->mainWindow->title);
    info.title = title.Get();
    m_mainWindow->SetWindowInfo(&info);
  }
  com::ComPtr<IStorage> hostStorage;
  const com::ComPtr<IHostCommands> host = HostCommands();
  if (SUCCEEDED(m_savedFile->OpenStorage(kHostStorageName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                         hostStorage.Put())) &&
      hostStorage && host)
    host->LoadHostState(hostStorage.Get());
  // The inner storage goes before the file that contains it. Both are closed before plug-ins load,
  // which ends the exclusive hold on the file.
  hostStorage = nullptr;
  m_savedFile = nullptr;
  const com::ComPtr<IPageObject> pages = HostPart<IPageObject>();
  const com::ComPtr<IPagePluginManager> plugins = HostPart<IPagePluginManager>();
  if (pages && plugins) {
    const std::vector<ComponentRecord> docked = ForceDockedComponents();
    for (std::size_t i = 0; i < docked.size(); ++i) {
      BOOL open = TRUE;
      // Asked after the host's state is back, so plug-ins it reopened are not loaded twice. A
      // failed query skips the plug-in as well.
      if (SUCCEEDED(plugins->IsPagePluginOpen(docked[i].clsid, &open)) && !open) LoadPagePlugin(docked, i);
    }
  }
  m_savedFileLoading = false;
}

} // namespace pages
