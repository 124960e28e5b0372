#pragma once
// The colours of the arranger's page and panel.

#include <QColor>

namespace arranger {

inline const QColor kPanelBackground(231, 234, 241);
inline const QColor kCaptionColour(54, 73, 111);
/// Texts of the labels and the lists.
inline const QColor kLabelText(92, 92, 92);
/// Texts of the buttons, enabled and disabled.
inline const QColor kButtonText(82, 82, 84);
inline const QColor kButtonTextDisabled(139, 141, 146);
/// The selected item of a list.
inline const QColor kListHighlight(0xD2, 0xD8, 0xE5);

} // namespace arranger
