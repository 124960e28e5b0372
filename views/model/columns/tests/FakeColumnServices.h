#pragma once
// Application services for the column tests: a port order, an audio setup with a record of the
// properties set on its input object, tone maps and plug-ins, all set by the test.

#include "views/model/columns/ColumnServices.h"

#include <map>
#include <optional>

namespace views::test {

class FakeColumnServices final : public ColumnServices {
 public:
  struct PropertySet {
    std::uint32_t channel;
    std::uint32_t code;
    std::uint32_t first;
    std::uint32_t second;
    bool operator==(const PropertySet&) const = default;
  };

  std::map<std::int32_t, std::int32_t> portOrder;  ///< device number -> place
  std::optional<SongAudioSetup> audio;
  std::vector<PropertySet> propertiesSet;

  std::int32_t LookupPortOrder(std::int32_t deviceIndex) const override {
    const auto found = portOrder.find(deviceIndex);
    return found == portOrder.end() ? -1 : found->second;
  }
  bool GetAudioSetup(const song::CVelmoDoc&, SongAudioSetup& out) const override {
    if (audio) out = *audio;
    return audio.has_value();
  }
  void SetAudioInputProperty(song::CVelmoDoc&, std::uint32_t channel, std::uint32_t code, std::uint32_t first,
                             std::uint32_t second) override {
    propertiesSet.push_back({channel, code, first, second});
  }
};

} // namespace views::test
