#pragma once
// What a window that hosts track columns inside the parameter view offers them on a click: the
// view's next free folder number, which the "Type" column's "Folder" item gives a track. The
// parameter grid and the current-track panel implement it; a click in any other window gives
// no folder number. [UI thread]

#include <cstdint>

namespace views {

class IColumnHostWindow {
 public:
  virtual ~IColumnHostWindow() = default;
  /// The smallest folder number no top-level row of the parameter view has (0: none left).
  virtual std::int32_t NextFreeFolderNumber() const = 0;
};

} // namespace views
