#include "views/ui/columns/TrackColumnFactory.h"

#include "views/model/columns/NameLogic.h"
#include "views/ui/columns/CSwitchColumn.h"

#include <functional>
#include <vector>

#include <strings.h>

namespace views {
namespace {

struct ColumnKind {
  std::string_view caption;
  int defaultWidth;
  std::function<std::unique_ptr<CTrkColumn>(int width)> make;
};

template <typename Logic>
std::unique_ptr<CTrkColumn> Plain(int width) {
  return std::make_unique<CTrkColumn>(std::make_unique<Logic>(), width);
}

std::unique_ptr<CTrkColumn> Switch(TrackSwitch which, int width) {
  return std::make_unique<CSwitchColumn>(which, width);
}

const std::vector<ColumnKind>& Kinds() {
  static const std::vector<ColumnKind> kinds = {
      {"Rec", 20, [](int width) { return Switch(TrackSwitch::Record, width); }},
      {"Name", 60, Plain<NameLogic>},
      {"Solo", 20, [](int width) { return Switch(TrackSwitch::Solo, width); }},
      {"Mute", 20, [](int width) { return Switch(TrackSwitch::Mute, width); }},
  };
  return kinds;
}

} // namespace

std::unique_ptr<CTrkColumn> CreateTrackColumn(std::string_view caption, int width) {
  for (const ColumnKind& kind : Kinds())
    if (kind.caption.size() == caption.size() && strncasecmp(kind.caption.data(), caption.data(), caption.size()) == 0)
      return kind.make(width > 0 ? width : kind.defaultWidth);
  return nullptr;
}

} // namespace views
