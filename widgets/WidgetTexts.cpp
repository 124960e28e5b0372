/*
 * One stateless object, built on first use and shared by reference, answers every request with an
 * empty string.
 */
#include "widgets/WidgetTexts.h"

namespace widgets {
namespace {

class EmptyTexts final : public IWidgetTexts {
 public:
  std::string Text(std::uint32_t) const override { return {}; }
  std::string MessageCaption() const override { return {}; }
};

} // namespace

const IWidgetTexts& NoWidgetTexts() {
  static const EmptyTexts texts;
  return texts;
}

} // namespace widgets
