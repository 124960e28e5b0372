#pragma once
// QtClipboard: the song's clipboard over the application's QClipboard. Offering a storage
// replaces what the clipboard held with the format's data. [UI thread]

#include "song/IClipboard.h"

namespace views {

class QtClipboard final : public song::IClipboard {
 public:
  std::uint32_t RegisterFormat(std::string_view name) override;
  bool SetStorage(std::uint32_t format, IStorage* storage) override;
  com::ComPtr<IStorage> GetStorage(std::uint32_t format) override;
};

} // namespace views
