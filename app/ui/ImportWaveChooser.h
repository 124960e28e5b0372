#pragma once
// The program's chooser of a wave file to import: the import dialog, which shows the format of
// the file under the cursor and previews it through the current song's audio engine. The
// track views run it for "Import Audio" and for a block created on an audio track. [UI thread]

#include <string>

class QWidget;

namespace app {

class CVelmoApp;

/// Runs the import dialog over `parent`; the chosen path, empty when the dialog was cancelled.
std::wstring ChooseImportWave(CVelmoApp& app, QWidget* parent);

} // namespace app
