/*
 * Turns filter strings with "|" separators into name filters for QFileDialog, and maps a filter's
 * position to a song type or a path to a position. Those positions tie the code together:
 * SaveTypeOfFilter and FilterIndexForPath rely on the order of entries in the two strings.
 */
#include "app/ui/files/SongFileFilters.h"

#include <QFileInfo>

namespace app {

namespace {

// The program's filter string: description and patterns alternate, "|" ends each part.
constexpr const char* kFilterString =
    "Tarn & SMF & Kv & ZWS file (*.cws *.mid *.zws)|*.CWS; *.MID; *.ZWS|Tarn file (*.cws)|*.CWS|"
    "SMF & Kv file (*.mid)|*.MID|Lumenfold file (*.zws)|*.ZWS|All files(*.*)|*.*||";

constexpr const char* kSaveFilterString =
    "Tarn file (*.cws)|*.cws|Tarn file with Wave(*.cws)|*.cws|SMF format0 file (*.mid)|*.mid|"
    "SMF format1 file (*.mid)|*.mid|Kv file (*.mid)|*.mid|Orvo seq player file (*.mid)|*.mid||";

QStringList FiltersOf(const char* filterString) {
  // Skipping empty parts drops what the closing "||" would leave, so descriptions and patterns
  // stay paired.
  const QStringList parts = QString::fromLatin1(filterString).split('|', Qt::SkipEmptyParts);
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      const QString trimmed = pattern.trimmed();
      patterns << trimmed.toLower();
      // Both cases are listed for file systems that tell them apart: "*.MID" gives "*.mid *.MID".
      // "*.*" has no letters and is added once.
      if (trimmed.toUpper() != trimmed.toLower()) patterns << trimmed.toUpper();
    }
    // QFileDialog reads the patterns from the last parentheses; the description stays as the
    // string has it (HideNameFilterDetails shows only it).
    filters << parts[i] + " (" + patterns.join(' ') + ")";
  }
  return filters;
}

} // namespace

QStringList SongFileFilters() { return FiltersOf(kFilterString); }

QStringList SaveFileFilters() { return FiltersOf(kSaveFilterString); }

int SaveTypeOfFilter(int index) {
  // The order is that of the save filters: index 1, the project with Wave, gives 8. An index
  // outside the table gives 0, which DocumentShell takes as no choice.
  static constexpr int kTypes[] = {7, 8, 1, 2, 3, 6};
  return index >= 0 && index < 6 ? kTypes[index] : 0;
}

// The dialog may report a filter whole or without its pattern list, so both forms are compared.
// Cutting at the last " (" turns "Tarn file (*.cws) (*.cws *.CWS)" into "Tarn file (*.cws)". With
// no match the first filter is assumed.
int ShownFilterIndex(const QStringList& filters, const QString& shownFilter) {
  for (qsizetype i = 0; i < filters.size(); ++i)
    if (filters[i] == shownFilter || filters[i].left(filters[i].lastIndexOf(" (")) == shownFilter)
      return static_cast<int>(i);
  return 0;
}

int FilterIndexForPath(const QString& path) {
  // Lower-casing makes "SONG.MID" select filter 2. An empty path or another extension falls to 0,
  // the combined filter.
  const QString extension = QFileInfo(path).suffix().toLower();
  if (extension == "cws") return 1;
  if (extension == "mid") return 2;
  if (extension == "zws") return 3;
  return 0;
}

} // namespace app
