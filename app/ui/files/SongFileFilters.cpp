#include "app/ui/files/SongFileFilters.h"

#include <QFileInfo>

namespace app {

namespace {

// The program's filter string: description and patterns alternate, "|" ends each part.
constexpr const char* kFilterString =
    "Tarn & SMF & Kv & ZWS file (*.cws *.mid *.zws)|*.CWS; *.MID; *.ZWS|Tarn file (*.cws)|*.CWS|"
    "SMF & Kv file (*.mid)|*.MID|Lumenfold file (*.zws)|*.ZWS|All files(*.*)|*.*||";

} // namespace

QStringList SongFileFilters() {
  const QStringList parts = QString::fromLatin1(kFilterString).split('|', Qt::SkipEmptyParts);
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      const QString trimmed = pattern.trimmed();
      patterns << trimmed.toLower();
      if (trimmed.toUpper() != trimmed.toLower()) patterns << trimmed.toUpper();
    }
    // QFileDialog reads the patterns from the last parentheses; the description stays as the
    // string has it (HideNameFilterDetails shows only it).
    filters << parts[i] + " (" + patterns.join(' ') + ")";
  }
  return filters;
}

int SongFilterIndex(const QString& shownFilter) {
  const QStringList filters = SongFileFilters();
  for (qsizetype i = 0; i < filters.size(); ++i)
    if (filters[i] == shownFilter || filters[i].left(filters[i].lastIndexOf(" (")) == shownFilter)
      return static_cast<int>(i);
  return 0;
}

int FilterIndexForPath(const QString& path) {
  const QString extension = QFileInfo(path).suffix().toLower();
  if (extension == "cws") return 1;
  if (extension == "mid") return 2;
  if (extension == "zws") return 3;
  return 0;
}

} // namespace app
