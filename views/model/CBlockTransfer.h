#pragma once
// CBlockTransfer: the block pane's transfer of whole blocks. It is the song's block transfer
// with each block's colour word in its extension stream; a block read from a stream without
// one (as the song's own transfer writes it) takes the default colour. The header's length,
// start and base-track fields carry the drag's grab offset, base tick and the grabbed block's
// track index. [UI thread]

#include "song/CSongTransfer.h"

#include <cstdint>
#include <vector>

namespace views {

inline constexpr std::uint32_t kDefaultBlockColour = 0xCDCDCD;

class CBlockTransfer final : public song::CSongTransfer {
 public:
  using CSongTransfer::CSongTransfer;
  /// The colour of each block read, in order.
  const std::vector<std::uint32_t>& Colours() const { return m_colours; }

 protected:
  void SerializeExtData(CArchive& ar, std::size_t index, IUnknown* extData) override;

 private:
  std::vector<std::uint32_t> m_colours;
};

} // namespace views
