// The editor's style state: the style file object and the song's starting meter, by which the
// panel picks the default style.
#include "plugins/arranger/editor/CEditor.h"

#include "plugins/arranger/catalogue/StyleTexts.h"
#include "plugins/arranger/styles/CStyleFile.h"

#include <new>

namespace arranger {

CStyleFile* CEditor::CreateStyleFile() {
  m_styleFile.reset(new (std::nothrow) CStyleFile);
  return m_styleFile.get();
}

void CEditor::DeleteStyleFile() { m_styleFile.reset(); }

void CEditor::UpdateSongMeter() {
  DWORD track = 0, block = 0;
  _MPBLOCKINFO info{};
  if (!m_link.song || !GetMasterBlock(&track, &block, &info)) return;
  std::string taken;
  bool anyMeter = false;
  {
    SharedSongLock lock(m_link.song);
    ForEachEvent(track, block, MPEVENT_LONG_MASK, [&](DWORD, const tagMPEVENT& event) {
      if (event.eStatus != MPMETA || !event.pData || event.dwSize < 3 || event.pData[0] != 0x58) return true;
      anyMeter = true;
      _EDT_MEAS at{};
      if (event.rtTime != 0 || info.rtStart != 0) TimeToMeas(info.rtStart + event.rtTime, &at);
      const std::string meter = MeterText(event.pData[1], DenominatorOf(event.pData[2]));
      const bool atStart = at.measure == 1 || (at.measure == 2 && at.beat == 1 && at.tick == 0);
      if (!atStart && !taken.empty()) return false; // a later change: the start's meter stands
      taken = meter;
      return true;
    });
  }
  m_songMeter = anyMeter && !taken.empty() ? taken : "04/04";
}

} // namespace arranger
