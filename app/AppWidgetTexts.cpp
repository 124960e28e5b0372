/*
 * Hands the common widgets one shared read-only adapter, built on first use, that answers their
 * requests from AppString and AppTitle.
 */
#include "app/AppWidgetTexts.h"

#include "app/AppStrings.h"

namespace app {
namespace {

class ProgramTexts final : public widgets::IWidgetTexts {
 public:
  std::string Text(std::uint32_t id) const override { return std::string(AppString(id)); }
  std::string MessageCaption() const override { return AppTitle(); }
};

} // namespace

const widgets::IWidgetTexts& AppWidgetTexts() {
  static const ProgramTexts texts;
  return texts;
}

} // namespace app
