#pragma once
// A section of our 4/4 style laid as one style block over the arranger's accompaniment tracks,
// inside an edit step, with the arrangement marked present: the arrangement the playback
// tests play.

#include "plugins/arranger/document/CAutoAccompDocument.h"
#include "plugins/arranger/styles/CStyleFile.h"

#include <string>

namespace arrangertest {

/// The style file of our 4/4 style, as the build writes it.
inline std::string PopStylePath() { return std::string(ZOLM_BIN_DIR) + "/arranger/Style/Vusk/vusk-pop-44.stx"; }

/// Lays section `section` ("Main A" is 0) of the 4/4 style over [top, end); the block, or null.
inline arranger::CStyleBlk* LayStyleSection(arranger::CAutoAccompDocument& doc, int section, DWORD top, DWORD end) {
  arranger::CStyleFile file;
  if (!file.Load(PopStylePath(), doc.GetEditor().GetTimeBase())) return nullptr;
  DWORD tracks[16] = {}, ports[16] = {};
  for (DWORD channel = 0; channel < 16; ++channel) {
    tracks[channel] = doc.GetEditor().GetChTrk(channel);
    ports[channel] = doc.GetEditor().GetChPort(channel);
  }
  auto block = doc.NewStyle();
  if (!block->LoadSection(&file, section, top, end, doc.GetEditor().GetTimeBase(), tracks, ports, 1.0)) return nullptr;
  block->SetShown(true);
  arranger::CStyleBlk* raw = block.get();
  doc.SetArrangementPresent(true);
  if (!doc.BeginEdit(L"Style block new preparation")) return nullptr;
  doc.AddStyle(top, std::move(block));
  doc.EndEdit();
  return raw;
}

} // namespace arrangertest
