#pragma once
// ExchangeSettings: the program's side of a project exchange's settings. A loaded exchange
// asks for its transpose, tempo scale, click and thru settings to take effect; their setters
// take the document's core section, which comes before the song lock, so the requests are
// kept while the exchange runs under the lock and carried out, in order, once it is released.
// [UI thread]

#include "project/ProjectExchange.h"

#include <functional>
#include <vector>

namespace app {

class ExchangeSettings final : public project::IExchangeSettings {
 public:
  /// The document's transpose setter (the core transposes what it plays).
  void SetTranspose(song::CVelmoDoc& doc, std::int32_t semitones) override;
  /// The document's click setter with its own click settings.
  void ReapplyClickSettings(song::CVelmoDoc& doc) override;
  /// The document's thru setter with the three words.
  void SetThruSettings(song::CVelmoDoc& doc, const std::array<std::uint32_t, 3>& words) override;
  /// The play-tempo request of the document's plug-in manager, as a plug-in makes it, with the
  /// percentage and a second word 0.
  void SetTempoPercentage(song::CVelmoDoc& doc, std::uint32_t percent) override;

  /// Carries out the kept requests in the order they came, then forgets them. Call without
  /// the song lock held.
  void Apply();

 private:
  std::vector<std::function<void()>> m_requests;
};

} // namespace app
