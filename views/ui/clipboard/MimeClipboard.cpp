/*
 * Keeps a storage in a QMimeData as the bytes of its compound file and opens it again from there.
 * A process-wide name list behind a mutex turns a format name into an id and the id into a MIME
 * type, so a name must be registered before its id can write or read. Reading answers null when
 * the type is missing or the bytes do not open.
 */
#include "views/ui/clipboard/MimeClipboard.h"

#include "platform/storage/StorageApi.h"

#include <QMimeData>

#include <mutex>
#include <string>
#include <vector>

namespace views {

namespace {

/// The names registered in this process; a format's id is its place plus one.
struct FormatNames {
  std::mutex lock;
  std::vector<std::string> names;
};

FormatNames& Names() {
  static FormatNames names;
  return names;
}

} // namespace

QString MimeTypeOfFormat(std::uint32_t id) {
  FormatNames& formats = Names();
  std::lock_guard hold(formats.lock);
  // With three names registered, id 3 reads names[2], while ids 0 and 4 give an empty type, which
  // SetStorage and StorageOfMimeData both treat as failure.
  if (id == 0 || id > formats.names.size()) return {};
  QString name = QString::fromStdString(formats.names[id - 1]);
  name.replace(QLatin1Char(' '), QLatin1Char('-'));
  return QStringLiteral("application/x-zolm-") + name;
}

std::uint32_t MimeClipboard::RegisterFormat(std::string_view name) {
  FormatNames& formats = Names();
  std::lock_guard hold(formats.lock);
  for (std::size_t i = 0; i < formats.names.size(); ++i)
    if (formats.names[i] == name) return static_cast<std::uint32_t>(i + 1);
  // Names are appended and never removed or reordered, so an id stays valid until the process
  // ends.
  formats.names.emplace_back(name);
  return static_cast<std::uint32_t>(formats.names.size());
}

bool MimeClipboard::SetStorage(std::uint32_t format, IStorage* storage) {
  const QString type = MimeTypeOfFormat(format);
  std::vector<std::uint8_t> bytes;
  if (type.isEmpty() || !storage || FAILED(storage::SaveStorageToBytes(storage, bytes))) return false;
  m_data.setData(type, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                  static_cast<qsizetype>(bytes.size())));
  return true;
}

com::ComPtr<IStorage> MimeClipboard::GetStorage(std::uint32_t format) {
  return StorageOfMimeData(m_data, format);
}

com::ComPtr<IStorage> SongStorageOfMimeData(const QMimeData& data) {
  // RegisterFormat does not touch the QMimeData, so an empty one is enough here.
  QMimeData none;
  MimeClipboard formats(none);
  return StorageOfMimeData(data, song::CSongClipFormat(formats).Format());
}

com::ComPtr<IStorage> StorageOfMimeData(const QMimeData& data, std::uint32_t format) {
  const QString type = MimeTypeOfFormat(format);
  if (type.isEmpty() || !data.hasFormat(type)) return nullptr;
  const QByteArray bytes = data.data(type);
  if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) > kMaxClipBytes) return nullptr;
  IStorage* root = nullptr;
  if (FAILED(storage::OpenStorageOnBytes(
          {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())},
          STGM_READWRITE | STGM_SHARE_EXCLUSIVE, &root)))
    return nullptr;
  return com::ComPtr<IStorage>::Attach(root);
}

} // namespace views
