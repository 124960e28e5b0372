#pragma once
// The song file types the file dialogs offer, from the program's filter string: all song files,
// project files, Standard MIDI Files, chunked song files and all files, in that order.

#include <QString>
#include <QStringList>

namespace app {

/// The filters as QFileDialog name filters, in the string's order. Each keeps the string's
/// description and matches its patterns in either case (the names come from systems that
/// ignore case).
QStringList SongFileFilters();

/// The save dialog's filters: project, project with wave, Standard MIDI File format 0 and 1,
/// Kv file and sequence player file.
QStringList SaveFileFilters();
/// The song file type a save filter (0-based) writes: 7, 8, 1, 2, 3, 6; 0 for another index.
int SaveTypeOfFilter(int index);

/// The index in `filters` of a filter as a dialog shows it (with or without its patterns); 0
/// when it is none of them.
int ShownFilterIndex(const QStringList& filters, const QString& shownFilter);

/// The filter index (0-based) a path's extension preselects, compared without regard to case:
/// ".cws" 1, ".mid" 2, ".zws" 3, anything else 0.
int FilterIndexForPath(const QString& path);

} // namespace app
