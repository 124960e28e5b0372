// Arbitrary bytes offered as clipboard or drag data in the song's clipboard format, opened as a
// storage, tested by the block pane (CanAcceptData) and dropped into a song. Nothing may crash,
// and a refused drop must leave the song's blocks and history as they were.
#include "pluginhost/ManagerFactory.h"
#include "song/CVelmoDoc.h"
#include "views/ui/CTrkBlkView.h"
#include "views/ui/clipboard/CSongDataSource.h"
#include "views/ui/clipboard/MimeClipboard.h"

#include <QApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

struct Rig {
  pluginhost::ScopedManagerFactory managers;
  song::CVelmoDoc doc;
  std::unique_ptr<views::CTrkBlkView> view;
};

Rig* g_rig = nullptr;

/// The song's blocks as text, with the number of undo steps.
std::string Layout(song::CVelmoDoc& doc) {
  std::string out = std::to_string(doc.UndoStepCount());
  for (song::Position t = doc.GetFirstTrackPosition(); t; t = t->next)
    for (song::Position b = doc.GetTrack(t)->Blocks().GetHeadPosition(); b; b = b->next) {
      const song::SongBlockInfo& info = doc.GetTrack(t)->Blocks().GetAt(b)->Info();
      out += " " + std::to_string(info.start) + "-" + std::to_string(info.end) + "/" +
             std::to_string(doc.GetEventCount(t, b));
    }
  return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QTemporaryDir home;
  setenv("ZOLM_HOME", home.path().toLocal8Bit().constData(), 1);
  static QApplication application(*argc, *argv);
  // Never destroyed: at exit the window handles' registry may already be gone.
  Rig& rig = *new Rig;
  {
    song::SongLockHold hold(rig.doc.Lock(), song::CSongLock::Exclusive);
    rig.doc.DeleteAllTracks(false);
    rig.doc.BeginUndo("Setup");
    for (int i = 1; i <= 4; ++i) {
      song::SongTrackInfo info;
      info.index = i;
      rig.doc.InsertTrack(info, true, 0);
    }
    rig.doc.EndUndo(true);
    rig.doc.ClearUndoHistory();
  }
  rig.view = std::make_unique<views::CTrkBlkView>(rig.doc, nullptr);
  rig.view->resize(800, 400);
  rig.view->OnInitialUpdate();
  g_rig = &rig;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QMimeData mime;
  views::MimeClipboard offered(mime);
  const std::uint32_t format = song::CSongClipFormat(offered).Format();
  mime.setData(views::MimeTypeOfFormat(format),
               QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  const com::ComPtr<IStorage> storage = views::SongStorageOfMimeData(mime);
  views::CTrkBlkPane& pane = *g_rig->view->Pane();
  pane.CanAcceptData(storage.Get());
  const std::string before = Layout(g_rig->doc);
  // A paste on the rows it names, then a drop from elsewhere at a row of the pane's.
  for (const DWORD effect : {DWORD{0}, DWORD{2}}) {
    if (pane.Drop(storage.Get(), effect, 960, effect ? 1 : -1)) {
      g_rig->doc.Undo();
      g_rig->doc.ClearUndoHistory();
    } else if (Layout(g_rig->doc) != before) {
      std::abort();  // a refused drop changed the song
    }
  }
  return 0;
}
