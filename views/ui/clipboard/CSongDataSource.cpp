/*
 * Writes a storage into the held QMimeData through a clipboard adapter.
 */
#include "views/ui/clipboard/CSongDataSource.h"

#include "views/ui/clipboard/MimeClipboard.h"

namespace views {

bool CSongDataSource::CacheStorage(IStorage* storage) {
  // Take moves the data out, so later calls fail here.
  if (!m_data) return false;
  MimeClipboard clipboard(*m_data);
  return song::CSongClipFormat(clipboard).CacheStorage(storage);
}

} // namespace views
