#pragma once
// The OK (id 1) and Cancel (id 2) buttons of the dialogs, wired to their accept and reject.
// [UI thread]

class QDialog;
class QDialogButtonBox;

namespace engineui {

/// A button box for `dialog` (its parent) with OK and Cancel calling accept() and reject().
QDialogButtonBox* OkCancelButtons(QDialog& dialog);

} // namespace engineui
