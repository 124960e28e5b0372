#pragma once
// The block pane's cursor pictures, drawn here: pencil (151), eraser (152), scissors (153),
// glue (154), audition (155) and the audition's blink (156). [UI thread]

#include <QCursor>

namespace views {

/// The cursor of picture `id`; the arrow for any other id.
QCursor ToolCursor(int id);

} // namespace views
