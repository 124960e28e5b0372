/*
 * Carries out the commands that save and open songs, choosing by file type between a song file and
 * a project. A save passes down in steps: SaveModified asks the user, OnFileSave reuses the known
 * path or has one chosen, and SaveAs writes and then updates each written song. The two loaders
 * turn a file or a stream into bytes and share one import. Path, type and recent files change only
 * after success, and the bool answers tell the caller whether to go on.
 */
#include "project/SaveCommands.h"

#include "project/ProjectFile.h"
#include "project/StorageIo.h"

#include "audiofiles/WaveDuration.h"
#include "song/CVelmoDoc.h"
#include "song/files/CFileManager.h"

#include "platform/com/WideText.h"
#include "platform/sys/MessageBox.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

namespace project {
namespace {

// This group and the next do not overlap. A type in neither, such as 0, is not written by SaveAs
// and sends OnFileSave to ChooseSaveFile.
bool IsSongFileType(std::int32_t type) { return type == 1 || type == 2 || type == 3 || type == 6; }
bool IsProjectType(std::int32_t type) { return type == kProjectType || type == kProjectWithWaveType; }

/// Imports a song file's bytes into `doc` (zws wave events get their files' lengths), stores
/// what the import reported and names the document `path`; false leaves the song unchanged.
bool ImportInto(song::CVelmoDoc& doc, const std::vector<std::uint8_t>& bytes, bool merge,
                const songfiles::MergeOptions* options, const std::wstring& path, const CommandContext& ctx) {
  std::int32_t type = 0;
  std::uint32_t smpte = 0;
  std::uint32_t subFrames = 0;
  songfiles::CFileManager files(&doc);
  files.SetWaveDuration(audiofiles::GetWaveDuration);
  if (!files.ImportSong(bytes, type, smpte, subFrames, merge, options)) return false;
  song::DocumentFileState& state = doc.FileState();
  state.fileType = type;
  state.smpteWord = smpte;
  state.smpteSubFrames = subFrames;
  state.pathName = path;
  if (ctx.shell) ctx.shell->AddToRecentFiles(path);
  return true;
}

/// The songs a project save at `path` writes: with `doc` every open song of the project `doc`
/// came from when it is saved there again, else `doc` alone.
std::vector<song::CVelmoDoc*> SongsOfProject(song::CVelmoDoc& doc, const std::wstring& path,
                                             const CommandContext& ctx) {
  const song::DocumentFileState& own = doc.FileState();
  if (own.pathName != path || !IsProjectType(own.fileType)) return {&doc};
  std::vector<song::CVelmoDoc*> songs;
  for (song::CVelmoDoc* open : ctx.openSongs)
    if (open == &doc || (open && open->FileState().pathName == path && IsProjectType(open->FileState().fileType)))
      songs.push_back(open);
  // `doc` is written even when openSongs does not list it, and then goes last. Otherwise the order
  // of openSongs becomes the order of the song storages.
  if (std::find(songs.begin(), songs.end(), &doc) == songs.end()) songs.push_back(&doc);
  return songs;
}

/// A written song takes the file's path and type and starts a clean history.
void TakeSave(song::CVelmoDoc& doc, const std::wstring& path, std::int32_t type, const CommandContext& ctx) {
  // A type 7 project stores no audio, so the temporary copies its songs play must outlast the
  // cleanup. Type 8 carries its own copies, and the temporary ones stay registered.
  if (type == kProjectType) KeepReferencedTempFiles(doc, ctx.audio);
  doc.FileState().pathName = path;
  doc.FileState().fileType = type;
  doc.ClearUndo();
  doc.ClearModified();
}

} // namespace

bool SaveSongFile(song::CVelmoDoc& doc, const std::wstring& path, std::int32_t type) {
  songfiles::CFileManager files(&doc);
  return files.ExportSong(std::filesystem::path(com::ToUtf8(path)), type, doc.FileState().smpteWord,
                          doc.FileState().smpteSubFrames);
}

void KeepReferencedTempFiles(song::CVelmoDoc& doc, ProjectAudio* audio) {
  std::map<std::wstring, std::wstring> paths;
  doc.CollectWaveFilePaths(paths, false);
  std::set<std::wstring> keep;
  for (const auto& [path, unused] : paths) {
    // The document and ProjectAudio each keep a register of temporary files, so a path has to be
    // released in both.
    doc.FileState().tempFiles.Keep(path);
    keep.insert(path);
  }
  if (audio) audio->KeepReferencedTempFiles(keep);
}

bool SaveAs(song::CVelmoDoc& doc, const std::wstring& path, std::int32_t type,
            const CommandContext& ctx) {
  std::vector<song::CVelmoDoc*> written{&doc};
  bool saved = false;
  if (IsSongFileType(type)) {
    saved = SaveSongFile(doc, path, type);
  } else if (IsProjectType(type)) {
    written = SongsOfProject(doc, path, ctx);
    saved = SaveProject(written, path, type, ctx.song);
  }
  if (!saved) return false;
  // After a project save this takes in every song written, not just `doc`, so each of them starts
  // clean.
  for (song::CVelmoDoc* song : written) TakeSave(*song, path, type, ctx);
  if (ctx.shell) ctx.shell->AddToRecentFiles(path);
  if (ctx.shell) ctx.shell->UpdateFileMenus();
  return true;
}

bool ChooseSaveFile(song::CVelmoDoc& doc, const CommandContext& ctx) {
  std::wstring path;
  std::int32_t type = 0;
  if (!ctx.shell || !ctx.shell->ChooseSaveFile(doc, path, type)) return false;
  return SaveAs(doc, path, type, ctx);
}

bool OnFileSave(song::CVelmoDoc& doc, const CommandContext& ctx) {
  const std::int32_t type = doc.FileState().fileType;
  // The path handed on is the document's own string, so SongsOfProject finds it equal and gathers
  // the project's other open songs.
  if ((IsSongFileType(type) || IsProjectType(type)) && !doc.FileState().pathName.empty())
    return SaveAs(doc, doc.FileState().pathName, type, ctx);
  return ChooseSaveFile(doc, ctx);
}

bool SaveModified(song::CVelmoDoc& doc, const CommandContext& ctx) {
  if (!doc.IsModified() || !ctx.shell) return true;
  switch (ctx.shell->AskToSave(doc)) {
    // A save that fails or is given up answers false, so the caller can stop before unsaved
    // changes are lost.
    case sys::IDYES: return OnFileSave(doc, ctx);
    case sys::IDNO: return true;
    default: return false;
  }
}

bool SaveAllModified(const std::vector<song::CVelmoDoc*>& songs, const CommandContext& ctx) {
  // Each song is asked for its state only when its turn comes. When two listed open songs share a
  // project, saving the first there also clears the second, which then brings no question.
  for (song::CVelmoDoc* doc : songs)
    if (doc && !SaveModified(*doc, ctx)) return false;
  return true;
}

bool LoadDefaultFile(song::CVelmoDoc& doc, const std::wstring& path, const CommandContext& ctx) {
  std::ifstream in(std::filesystem::path(com::ToUtf8(path)), std::ios::binary);
  if (!in) {
    if (ctx.shell) ctx.shell->ShowOpenError(path);
    return false;
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) {
    if (ctx.shell) ctx.shell->ShowOpenError(path);
    return false;
  }
  // A failed import shows no message from here; ShowOpenError is for a file that cannot be read.
  return ImportInto(doc, bytes, false, nullptr, path, ctx);
}

bool LoadHandedSong(song::CVelmoDoc& doc, IStream* stream, bool merge,
                    const songfiles::MergeOptions* options, const CommandContext& ctx) {
  std::vector<std::uint8_t> bytes;
  if (!stream || !ReadWholeStream(stream, bytes)) return false;
  // A stream brings no path, so the document is given a fixed name.
  return ImportInto(doc, bytes, merge, options, L"NerbFile", ctx);
}

} // namespace project
