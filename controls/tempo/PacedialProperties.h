#pragma once
// The tempo and transpose control's "Properties" command: a modal property sheet titled
// "Pacedial Control Properties" with the control's one page, "Pacedial Property Page". The
// control has no properties of its own to set, so the page says so and nothing is applied.
// [UI thread]

class QWidget;

namespace tempo {

/// The object name of the sheet, by which its owner's tests find it.
inline constexpr char kPacedialPropertiesName[] = "PacedialProperties";

/// Shows the sheet over `owner` until the user closes it.
void ShowPacedialProperties(QWidget* owner);

} // namespace tempo
