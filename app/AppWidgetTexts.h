#pragma once
// The program's string table as the common widgets read it: tool tips by control id and the
// program's title as the caption of their message boxes.

#include "widgets/WidgetTexts.h"

namespace app {

/// The program's texts for the common widgets; lives as long as the program. [UI thread]
const widgets::IWidgetTexts& AppWidgetTexts();

} // namespace app
