#pragma once
// CRepeatDlg: the track view's "Repeat" dialog. It proposes the span of the selected blocks
// (or the rest of the measure at the song position) and, on OK, repeats the blocks of the
// range as one undo step named by its label; nothing in the range keeps it open with a
// message. [UI thread]

#include "song/CVelmoDoc.h"
#include "widgets/CSpinValueDlg.h"

namespace views {

class CRepeatDlg final : public widgets::CSpinValueDlg {
 public:
  /// `position` is the song position the proposal starts from without a selection; `texts`
  /// (the program's, which outlive the dialog) give its message boxes their caption.
  CRepeatDlg(song::CVelmoDoc& song, pluginclients::COMPSDoc* blockDoc, std::string label,
             std::int32_t position, const widgets::IWidgetTexts& texts, QWidget* parent = nullptr);

 protected:
  HRESULT RepeatOperation0(LONG from, LONG to, LONG insert) override;

 private:
  song::CVelmoDoc& m_song;
};

} // namespace views
