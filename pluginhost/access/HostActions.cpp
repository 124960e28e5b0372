// The named host actions. An action on the song holds the song's lock exclusive for its
// length and runs only when the player has a song.
#include "pluginhost/CPluginManager.h"
#include "pluginhost/PluginApplication.h"
#include "pluginhost/access/HostServices.h"
#include "pluginhost/access/ManagerInterfaces.h"
#include "player/TaskMemory.h"
#include "song/CVelmoDoc.h"
#include "song/files/CSetupCopier.h"

namespace pluginhost::access {

namespace {

/// Runs `action` on the song under its exclusive lock; `missing` without a song.
template <class Action>
HRESULT UnderSongLock(CPluginManager& manager, HRESULT missing, Action action) {
  // The missing song is dealt with first, so each action chooses whether that is an error. The
  // `missing` result is used for nothing else.
  song::CVelmoDoc* doc = manager.Document();
  if (!doc) return missing;
  // The exclusive lock would wait for the caller's own shared hold.
  if (manager.Interfaces().SongData().HoldsOnlyShared()) return E_FAIL;
  // The hold lasts until the action's result has been computed. A thread that already has the song
  // exclusive passes the test above and takes the lock once more.
  song::SongLockHold hold(doc->Lock(), song::CSongLock::Exclusive);
  return action(*doc);
}

// `withoutFrame` is the answer when the command did not run, which lets each caller decide whether
// that counts as a failure.
HRESULT Frame(FrameCommand command, HRESULT withoutFrame) {
  return GetPluginApplication().RunFrameCommand(command) ? S_OK : withoutFrame;
}

} // namespace

HRESULT CHostActions::LoadSongFromStream(IStream* stream, DWORD flag) {
  // Capturing by reference is fine here because the action runs before UnderSongLock returns.
  return UnderSongLock(m_manager, E_FAIL, [&](song::CVelmoDoc& doc) {
    return GetPluginApplication().LoadSongFromStream(doc, stream, flag);
  });
}

HRESULT CHostActions::ClearUndoHistory() {
  song::CVelmoDoc* doc = m_manager.Document();
  if (!doc) return E_FAIL;
  doc->ClearUndo();
  return S_OK;
}

HRESULT CHostActions::ClearAllTracks() {
  return UnderSongLock(m_manager, E_FAIL, [](song::CVelmoDoc& doc) {
    doc.DeleteAllTracks(false);
    return S_OK;
  });
}

// The command's outcome is dropped, so the caller gets S_OK whether or not there was a window to
// close.
HRESULT CHostActions::CloseMainWindow() {
  GetPluginApplication().RunFrameCommand(FrameCommand::Close);
  return S_OK;
}

HRESULT CHostActions::CopySetupInformation(DWORD first, DWORD destination, DWORD count) {
  // Without a song there is nothing to copy, and that counts as success, unlike in the load and
  // clear actions.
  return UnderSongLock(m_manager, S_OK, [&](song::CVelmoDoc& doc) {
    songfiles::CopySetupInformation(doc, static_cast<std::int32_t>(first),
                                    static_cast<std::int32_t>(destination),
                                    static_cast<std::int32_t>(count));
    return S_OK;
  });
}

// This stays outside UnderSongLock because the locking is done further down, but it repeats the
// same refusal of a shared hold. No song again means S_OK.
HRESULT CHostActions::TransferProjectStorage(IStorage* storage, DWORD a, DWORD b) {
  song::CVelmoDoc* doc = m_manager.Document();
  if (!doc) return S_OK;
  // The application takes the song lock exclusive itself, which would wait for the caller's
  // own shared hold.
  if (m_manager.Interfaces().SongData().HoldsOnlyShared()) return E_FAIL;
  return GetPluginApplication().TransferProjectStorage(*doc, storage, a, b);
}

HRESULT CHostActions::GetMixerPlugin(IUnknown** mixer) {
  if (!mixer) return E_POINTER;
  *mixer = nullptr;
  const CPluginTable* entry = m_manager.Plugins().FindByClsid(kMixerPluginClsid);
  if (!entry || !entry->Plugin()) return E_FAIL;
  // QueryInterface gives the caller a reference of its own, which the caller must release.
  return entry->Plugin()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(mixer));
}

HRESULT CHostActions::OpenMidiSettings() {
  // S_OK is passed for the missing frame as well, so a settings dialog that could not be opened is
  // not reported.
  Frame(FrameCommand::MidiDevices, S_OK);
  return S_OK;
}

HRESULT CHostActions::OpenAudioSettings() {
  Frame(FrameCommand::AudioDevices, S_OK);
  return S_OK;
}

HRESULT CHostActions::GetDefaultMidiDevices(DWORD* outputPort) {
  if (!outputPort) return E_POINTER;
  *outputPort = GetPluginApplication().DefaultMidiOutputPort();
  return S_OK;
}

HRESULT CHostActions::RemoveProjectParameters() {
  m_manager.ProjectParameters().RemoveAll();
  return S_OK;
}

HRESULT CHostActions::GetCommandLine(LPOLESTR* text) {
  if (!text) return E_FAIL;
  *text = nullptr;
  std::wstring line = GetPluginApplication().CommandLine();
  // One quote is removed at each end, independently: "one two" in quotes becomes one two. The
  // second emptiness test is needed because a line of a single quote is already empty after the
  // first removal, and back() on an empty string is undefined. A line with nothing left gives
  // E_FAIL.
  if (!line.empty() && line.front() == L'"') line.erase(0, 1);
  if (!line.empty() && line.back() == L'"') line.pop_back();
  if (line.empty()) return E_FAIL;
  *text = player::TaskStrDup(line);
  return *text ? S_OK : E_OUTOFMEMORY;
}

HRESULT CHostSongFile::SaveSong(IStorage* storage) {
  if (!storage) return E_POINTER;
  return UnderSongLock(m_manager, E_FAIL, [&](song::CVelmoDoc& doc) {
    return GetPluginApplication().SaveSongFile(doc, storage);
  });
}

HRESULT CHostSongFile::LoadSong(IStorage* storage) {
  // The pointer is tested before the lock is taken, so a null storage never makes the caller wait
  // for the song.
  if (!storage) return E_POINTER;
  return UnderSongLock(m_manager, E_FAIL, [&](song::CVelmoDoc& doc) {
    return GetPluginApplication().LoadSongFile(doc, storage);
  });
}

// Here, as for the metronome, a command that did not run is reported as E_FAIL.
HRESULT CHostActions::ResetAudioDevice() { return Frame(FrameCommand::ResetAudioDevice, E_FAIL); }

HRESULT CHostActions::OpenMetronome() { return Frame(FrameCommand::Metronome, E_FAIL); }

} // namespace pluginhost::access
