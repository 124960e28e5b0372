/*
 * Carries one colour word per block through the transfer's extension stream, in either direction
 * depending on the archive.
 */
#include "views/model/CBlockTransfer.h"

#include "platform/archive/CArchive.h"
#include "platform/com/ComPtr.h"
#include "song/CExtData.h"

namespace views {

void CBlockTransfer::SerializeExtData(CArchive& ar, std::size_t index, IUnknown* extData) {
  std::uint32_t colour = kDefaultBlockColour;
  if (ar.IsStoring()) {
    com::ComPtr<song::IBlockExtData> data;
    if (extData && SUCCEEDED(extData->QueryInterface(song::IBlockExtData::kIid, data.PutVoid())))
      data->GetData(&colour);
    // A word is written even when the block has no extension data or lacks the interface; it is
    // then the default colour.
    ar << colour;
    return;
  }
  // The first block starts a new list, so colours of an earlier read do not remain. Every block
  // read appends exactly one colour, which keeps the list in step with the block order.
  if (index == 0) m_colours.clear();
  if (ar.BytesLeft() >= sizeof colour) ar >> colour;
  m_colours.push_back(colour);
}

} // namespace views
