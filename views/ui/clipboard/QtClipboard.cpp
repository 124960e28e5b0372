/*
 * Puts the song's storages on the application's clipboard and reads them back, leaving format ids
 * and byte layout to MimeClipboard, so clipboard and drag data read alike.
 */
#include "views/ui/clipboard/QtClipboard.h"

#include "views/ui/clipboard/MimeClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace views {

std::uint32_t QtClipboard::RegisterFormat(std::string_view name) {
  QMimeData none;
  return MimeClipboard(none).RegisterFormat(name);
}

bool QtClipboard::SetStorage(std::uint32_t format, IStorage* storage) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  auto data = std::make_unique<QMimeData>();
  if (!clipboard || !MimeClipboard(*data).SetStorage(format, storage)) return false;
  // The clipboard takes ownership, hence the release; on the failure path above, the unique_ptr
  // frees the data and the clipboard keeps its contents.
  clipboard->setMimeData(data.release());
  return true;
}

com::ComPtr<IStorage> QtClipboard::GetStorage(std::uint32_t format) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data) return nullptr;
  return StorageOfMimeData(*data, format);
}

} // namespace views
