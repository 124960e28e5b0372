#pragma once
// MimeClipboard: the song's clipboard formats in a QMimeData. A format is a private MIME type
// named after it; its data are the bytes of the storage's compound file. What a foreign
// program or a broken drag offers is read bounded: data larger than the limit, or bytes that
// are no compound file, give no storage. [UI thread]

#include "song/IClipboard.h"

#include <QString>

#include <cstddef>

class QMimeData;

namespace views {

/// The most bytes a clipboard format may hold.
inline constexpr std::size_t kMaxClipBytes = 64u << 20;

/// The MIME type of format `id` of RegisterFormat; empty for an unknown id.
QString MimeTypeOfFormat(std::uint32_t id);

/// The storage that `data` holds in format `id`, or null (absent, too large, no compound file).
com::ComPtr<IStorage> StorageOfMimeData(const QMimeData& data, std::uint32_t id);

/// The storage that `data` holds in the song's clipboard format, or null.
com::ComPtr<IStorage> SongStorageOfMimeData(const QMimeData& data);

class MimeClipboard final : public song::IClipboard {
 public:
  /// Reads and writes `data` (kept by the caller).
  explicit MimeClipboard(QMimeData& data) : m_data(data) {}

  std::uint32_t RegisterFormat(std::string_view name) override;
  bool SetStorage(std::uint32_t format, IStorage* storage) override;
  com::ComPtr<IStorage> GetStorage(std::uint32_t format) override;

 private:
  QMimeData& m_data;
};

} // namespace views
