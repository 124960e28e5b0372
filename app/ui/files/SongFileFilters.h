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

/// The index of a filter as a dialog shows it (with or without its patterns); 0 when unknown.
int SongFilterIndex(const QString& shownFilter);

/// The filter index (0-based) a path's extension preselects, compared without regard to case:
/// ".cws" 1, ".mid" 2, ".zws" 3, anything else 0.
int FilterIndexForPath(const QString& path);

} // namespace app
