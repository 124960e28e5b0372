/*
 * Saves and loads songs for the file commands and keeps the document's file state in step with the
 * result. The save commands meet in SaveAs, which picks the song or project writer by type and
 * touches path, type, undo and the modified flag only once the writer has succeeded. The two
 * loaders read the whole input into memory, let CFileManager import it and then record the
 * reported values through TakeImport. The SMPTE word and sub-frames stored there are what a later
 * song export passes back to the writer.
 */
#include "song/project/SaveCommands.h"

#include "song/project/ProjectFile.h"
#include "song/project/StorageIo.h"

#include "song/CVelmoDoc.h"
#include "song/files/CFileManager.h"

#include "platform/com/WideText.h"
#include "platform/sys/MessageBox.h"

#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

namespace project {
namespace {

bool IsSongFileType(std::int32_t type) { return type == 1 || type == 2 || type == 3 || type == 6; }
bool IsProjectType(std::int32_t type) { return type == kProjectType || type == kProjectWithWaveType; }

/// Stores what an import reported and names the document.
void TakeImport(song::CVelmoDoc& doc, std::int32_t type, std::uint32_t smpte,
                std::uint32_t subFrames, const std::wstring& path, const CommandContext& ctx) {
  song::DocumentFileState& state = doc.FileState();
  state.fileType = type;
  state.smpteWord = smpte;
  state.smpteSubFrames = subFrames;
  state.pathName = path;
  if (ctx.shell) ctx.shell->AddToRecentFiles(path);
}

} // namespace

bool SaveSongFile(song::CVelmoDoc& doc, const std::wstring& path, std::int32_t type) {
  songfiles::CFileManager files(&doc);
  return files.ExportSong(std::filesystem::path(com::ToUtf8(path)), type, doc.FileState().smpteWord,
                          doc.FileState().smpteSubFrames);
}

// Collects the wave paths the document still refers to and names them as files to keep, both to
// the document's own temp-file list and, if there is one, to the project audio. Only the map's
// keys matter here.
void KeepReferencedTempFiles(song::CVelmoDoc& doc, ProjectAudio* audio) {
  std::map<std::wstring, std::wstring> paths;
  doc.CollectWaveFilePaths(paths, false);
  std::set<std::wstring> keep;
  for (const auto& [path, unused] : paths) {
    doc.FileState().tempFiles.Keep(path);
    keep.insert(path);
  }
  if (audio) audio->KeepReferencedTempFiles(keep);
}

bool SaveAs(song::CVelmoDoc& doc, const std::wstring& path, std::int32_t type,
            const CommandContext& ctx) {
  bool saved = false;
  // A type in neither group calls no writer, so saved stays false.
  if (IsSongFileType(type))
    saved = SaveSongFile(doc, path, type);
  else if (IsProjectType(type))
    saved = SaveProject(doc, path, type, ctx.song);
  // A failed write leaves the path, type, undo list and modified flag alone, so the document still
  // counts as unsaved.
  if (!saved) return false;
  if (type == kProjectType) KeepReferencedTempFiles(doc, ctx.audio);
  // OnFileSave passes the stored pathName itself as path, so this can be a self-assignment, which
  // leaves a std::wstring unchanged.
  doc.FileState().pathName = path;
  doc.FileState().fileType = type;
  if (ctx.shell) ctx.shell->AddToRecentFiles(path);
  doc.ClearUndo();
  doc.ClearModified();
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
  // Saving without a question needs both a type that has a writer and a path; a document with type
  // 1 but an empty path still goes to the file chooser.
  if ((IsSongFileType(type) || IsProjectType(type)) && !doc.FileState().pathName.empty())
    return SaveAs(doc, doc.FileState().pathName, type, ctx);
  return ChooseSaveFile(doc, ctx);
}

bool SaveModified(song::CVelmoDoc& doc, const CommandContext& ctx) {
  // True means the caller may go on. With no shell there is nobody to ask, so a modified document
  // passes too.
  if (!doc.IsModified() || !ctx.shell) return true;
  switch (ctx.shell->AskToSave(doc)) {
    // The save's own result is returned, so giving up in the file chooser also stops the caller.
    case sys::IDYES: return OnFileSave(doc, ctx);
    case sys::IDNO: return true;
    default: return false;
  }
}

bool SaveAllModified(const std::vector<song::CVelmoDoc*>& songs, const CommandContext& ctx) {
  // The first refusal ends the loop: documents saved before it stay saved, and later ones are not
  // asked about. Null entries are skipped.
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
  std::int32_t type = 0;
  std::uint32_t smpte = 0;
  std::uint32_t subFrames = 0;
  songfiles::CFileManager files(&doc);
  // On failure the recorded path, type and SMPTE values keep their old contents, and no message is
  // shown from here.
  if (!files.ImportSong(bytes, type, smpte, subFrames, false, nullptr)) return false;
  TakeImport(doc, type, smpte, subFrames, path, ctx);
  return true;
}

bool LoadHandedSong(song::CVelmoDoc& doc, IStream* stream, bool merge,
                    const songfiles::MergeOptions* options, const CommandContext& ctx) {
  std::vector<std::uint8_t> bytes;
  if (!stream || !ReadWholeStream(stream, bytes)) return false;
  std::int32_t type = 0;
  std::uint32_t smpte = 0;
  std::uint32_t subFrames = 0;
  songfiles::CFileManager files(&doc);
  if (!files.ImportSong(bytes, type, smpte, subFrames, merge, options)) return false;
  TakeImport(doc, type, smpte, subFrames, L"NerbFile", ctx);
  return true;
}

} // namespace project
