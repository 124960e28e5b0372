#pragma once
// The OK and Cancel buttons of the lesson's dialogs, with their control ids (1 and 2) as
// object names, wired to the dialog's accept and reject. [UI thread]

class QDialog;
class QDialogButtonBox;

namespace lesson {

QDialogButtonBox* OkCancelButtons(QDialog* dialog);

} // namespace lesson
