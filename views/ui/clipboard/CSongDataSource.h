#pragma once
// CSongDataSource: song data offered to the clipboard or a drag, as a QMimeData that holds the
// storage in the song's clipboard format. [UI thread]

#include "platform/com/Storage.h"

#include <QMimeData>

#include <memory>

namespace views {

class CSongDataSource {
 public:
  CSongDataSource() : m_data(std::make_unique<QMimeData>()) {}
  /// Puts `storage` into the data in the song's clipboard format; false when it cannot.
  bool CacheStorage(IStorage* storage);
  /// The data, for the clipboard or a drag to take.
  std::unique_ptr<QMimeData> Take() { return std::move(m_data); }

 private:
  std::unique_ptr<QMimeData> m_data;
};

} // namespace views
