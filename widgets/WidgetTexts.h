#pragma once
// The program's own texts that the common widgets show: a control's tool tip by its id and the
// caption of the message boxes a widget shows. The widgets sit below the program and cannot
// read its string table, so whoever makes a widget that shows such a text hands it the
// program's table through this interface (the application implements it). [UI thread]

#include <cstdint>
#include <string>

namespace widgets {

class IWidgetTexts {
 public:
  /// The text of string `id`; empty for an id the program does not know.
  virtual std::string Text(std::uint32_t id) const = 0;
  /// The caption of every message box a widget shows (the program's title).
  virtual std::string MessageCaption() const = 0;

 protected:
  ~IWidgetTexts() = default;
};

/// The texts of a widget whose maker has none of the program's (a window shown alone): every
/// text and the caption empty. [UI thread]
const IWidgetTexts& NoWidgetTexts();

} // namespace widgets
