/*
 * Fills the dialog's three positions with a proposed range, then turns the outcome of the repeat
 * into the HRESULT its base class expects. A result that is neither done nor failed becomes a
 * message box and S_FALSE.
 */
#include "views/ui/CRepeatDlg.h"

#include "platform/sys/MessageBox.h"
#include "views/model/BlockRepeat.h"
#include "widgets/WidgetTexts.h"

namespace views {

namespace {

const char* MessageText(std::uint32_t id) {
  return id == kStrNoSelectedBlockInRange ? "Unable to find a selected block in the specified range"
                                          : "Unable to find a block in the specified range";
}

} // namespace

CRepeatDlg::CRepeatDlg(song::CVelmoDoc& song, pluginclients::COMPSDoc* blockDoc, std::string label,
                       std::int32_t position, const widgets::IWidgetTexts& texts, QWidget* parent)
    : CSpinValueDlg(blockDoc, std::move(label), 0, texts, parent), m_song(song) {
  RepeatRange proposal;
  {
    // The shared lock covers just the reading of the song; the block ends it before the fields are
    // filled.
    song::SongLockHold hold(m_song.Lock(), song::CSongLock::Shared);
    proposal = ProposeRepeatRange(m_song, position);
  }
  // The three positions are written by index, so with fewer of them the proposal is dropped.
  if (Positions()->Count() < 3) return;
  Positions()->SetPosition(kFrom, proposal.from);
  Positions()->SetPosition(kTo, proposal.to);
  Positions()->SetPosition(kInsert, proposal.insert);
}

HRESULT CRepeatDlg::RepeatOperation0(LONG from, LONG to, LONG insert) {
  // Read before the repeat runs, so the message fits the selection the user started with.
  const bool selection = !m_song.BlockSelection().empty();
  const RepeatResult result =
      RepeatBlocks(m_song, Text(), {from, to, insert, static_cast<std::int32_t>(Repeats())});
  if (result == RepeatResult::kFailed) return E_FAIL;
  if (result == RepeatResult::kDone) return S_OK;
  const std::uint32_t id = RepeatMessage(result, selection);
  sys::MessageBox(id, MessageText(id), Texts().MessageCaption(), sys::MB_OK);
  return S_FALSE;
}

} // namespace views
