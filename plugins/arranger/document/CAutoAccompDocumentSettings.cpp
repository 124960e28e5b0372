// The document's persistence: the settings record through IPersistStream.
#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/MemoryBytes.h"
#include "platform/archive/StreamBytes.h"
#include "plugins/arranger/document/CAutoAccompDocument.h"

namespace arranger {

HRESULT CAutoAccompDocument::GetClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = kClsidAutoAccompDocument;
  return S_OK;
}

HRESULT CAutoAccompDocument::Save(IStream* stream, BOOL) {
  if (!stream) return E_POINTER;
  archive::StreamSink sink(stream);
  const auto result = archive::Guard([&] {
    CArchive ar(sink);
    m_settings.Serialize(ar);
    ar.Close();
  });
  return result ? S_OK : E_FAIL;
}

HRESULT CAutoAccompDocument::Load(IStream* stream) {
  if (!stream) return E_POINTER;
  archive::StreamSource source(stream);
  CAaDocSettings read = m_settings;
  const auto result = archive::Guard([&] {
    CArchive ar(source);
    read.Serialize(ar);
    ar.Close();
  });
  if (!result) return E_FAIL;
  std::lock_guard guard(m_styles.Lock());
  m_settings = read;
  return S_OK;
}

HRESULT CAutoAccompDocument::GetSizeMax(ULONGLONG* size) {
  if (!size) return E_POINTER;
  archive::MemorySink sink;
  const auto result = archive::Guard([&] {
    CArchive ar(sink);
    m_settings.Serialize(ar);
    ar.Close();
  });
  if (!result) return E_FAIL;
  *size = sink.Bytes().size();
  return S_OK;
}

} // namespace arranger
