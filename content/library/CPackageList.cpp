#include "content/library/CPackageList.h"

#include "content/library/CListreaderProxy.h"
#include "content/library/LibraryText.h"
#include "content/library/SectionFile.h"
#include "content/library/internal/PackageListSax.h"
#include "platform/com/WideText.h"
#include "shared/settings/FileLocations.h"

#include <utility>

namespace library {

namespace {

/// The whole content of a stream from its seek pointer.
bool ReadWholeStream(IStream* stream, std::string& bytes) {
  char piece[4096];
  for (;;) {
    ULONG read = 0;
    const HRESULT hr = stream->Read(piece, sizeof piece, &read);
    if (FAILED(hr)) {
      return false;
    }
    bytes.append(piece, read);
    if (read == 0) {
      return true;
    }
  }
}

void WriteTexts(CArchive& ar, const std::vector<std::u16string>& texts) {
  ar.WriteCount(texts.size());
  for (const std::u16string& text : texts) {
    WriteString(ar, text);
  }
}

std::vector<std::u16string> ReadTexts(CArchive& ar) {
  std::vector<std::u16string> texts;
  const std::uint32_t count = ReadCount(ar, 1);
  for (std::uint32_t i = 0; i < count; ++i) {
    texts.push_back(ReadString(ar));
  }
  return texts;
}

} // namespace

bool CPackageList::ImportPackageListXml() {
  if (m_packageListPath.empty()) {
    m_packageListPath = settings::GetPackageListPath();
  }
  if (!m_packageStore) {
    return false;
  }
  com::ComPtr<IStream> stream;
  const std::wstring path = com::FromUtf8(m_packageListPath);
  if (FAILED(m_packageStore->ReadDataFile(path.c_str(), stream.Put())) || !stream) {
    return false;
  }
  std::string bytes;
  if (!ReadWholeStream(stream.Get(), bytes)) {
    return false;
  }
  for (const auto& [guid, record] : m_installed.InOrder()) {
    m_installed.Find(*guid)->seen = false;
  }
  if (!internal::ParsePackageListXml(bytes, *this)) {
    return false;
  }
  std::vector<std::u16string> gone;
  for (const auto& [guid, record] : m_installed.InOrder()) {
    if (!record->seen) {
      gone.push_back(*guid);
    }
  }
  for (const std::u16string& guid : gone) {
    m_installed.Remove(guid);
  }
  UpdateCatalogueOnly();
  return true;
}

void CPackageList::StartElement(
    const std::u16string& localName,
    const std::vector<std::pair<std::u16string, std::u16string>>& attributes) {
  if (localName == u"NerbPackageEntry") {
    for (const auto& [name, value] : attributes) {
      if (name == u"guid") {
        m_currentGuid = value;
        if (CPackage* record = m_installed.Find(value)) {
          record->seen = true;
        }
      } else if (name == u"installedPath") {
        m_currentInstalledPath = value;
      }
    }
    return;
  }
  if (localName != u"NerbCMLFile") {
    return;
  }
  for (const auto& [name, value] : attributes) {
    if (name != u"file") {
      continue;
    }
    m_currentConfigurationFile = value;
    if (m_installed.Contains(m_currentGuid) && !HasChanged(m_currentGuid)) {
      continue;
    }
    CPackage record;
    record.seen = true;
    record.packageStore = m_packageStore;
    record.configurationFile = m_currentConfigurationFile;
    record.guid = m_currentGuid;
    record.installedPath = m_currentInstalledPath;
    // The size is taken now, so that the next import finds the package unchanged; a record
    // left at 0 until the next load would be indexed again at every pass.
    bool reached = false;
    record.installedSize = ReportedInstalledSize(record.installedPath, reached);
    record.summary = m_catalogue.GetSummaryString(m_currentGuid);
    m_installed.Set(m_currentGuid, std::move(record));
    m_added.push_back(m_currentGuid);
    m_currentGuid.clear();
    m_currentConfigurationFile.clear();
    m_currentInstalledPath.clear();
  }
}

void CPackageList::UpdateCatalogueOnly() {
  std::vector<std::u16string> guids = m_catalogue.GuidList();
  auto catalogueOnly = std::make_shared<std::vector<std::u16string>>();
  catalogueOnly->reserve(guids.size());
  m_summaries.Reserve(guids.size());
  for (std::u16string& guid : guids) {
    if (m_installed.Contains(guid)) {
      m_summaries.Remove(guid);
      continue;
    }
    // The GUID is copied only for the newly seen list; the catalogue-only list takes it.
    if (m_summaries.Insert(guid, Summary{{}, true})) {
      m_newlySeen.push_back(guid);
    }
    catalogueOnly->push_back(std::move(guid));
  }
  m_catalogueOnly = std::move(catalogueOnly);
}

const std::u16string* CPackageList::SetSummary(const std::u16string& guid, std::u16string summary) {
  Summary* entry = m_summaries.Find(guid);
  if (entry == nullptr) {
    return nullptr;
  }
  if (entry->toCome) {
    entry->text = std::move(summary);
    entry->toCome = false;
  }
  return &entry->text;
}

std::optional<std::u16string> CPackageList::CatalogueOnlySummary(const std::u16string& guid) const {
  const Summary* entry = m_summaries.Find(guid);
  if (entry == nullptr) {
    return std::nullopt;
  }
  return entry->toCome ? m_catalogue.GetSummaryString(guid) : entry->text;
}

void CPackageList::FlushAdded() {
  m_indexed.insert(m_indexed.end(), m_added.begin(), m_added.end());
  m_added.clear();
}

bool CPackageList::GetAdded(std::size_t i, CPackage& record) const {
  if (i >= m_added.size()) {
    return false;
  }
  const CPackage* found = m_installed.Find(m_added[i]);
  if (found == nullptr) {
    return false;
  }
  record = *found;
  return true;
}

bool CPackageList::IsKnown(const std::u16string& guid) const {
  return m_installed.Contains(guid) || m_summaries.Contains(guid);
}

bool CPackageList::HasChanged(const std::u16string& guid) const {
  const CPackage* record = m_installed.Find(guid);
  if (record == nullptr) {
    return true;
  }
  bool reached = false;
  const std::uint32_t size = ReportedInstalledSize(record->installedPath, reached);
  return reached && size != record->installedSize;
}

void CPackageList::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteTexts(ar, m_indexed);
    const auto installed = m_installed.InOrder();
    ar.WriteCount(installed.size());
    for (const auto& [guid, record] : installed) {
      WriteString(ar, *guid);
      record->Write(ar);
    }
    WriteTexts(ar, *m_catalogueOnly);
    const auto summaries = m_summaries.InOrder();
    ar.WriteCount(summaries.size());
    for (const auto& [guid, summary] : summaries) {
      WriteString(ar, *guid);
      WriteString(ar, summary->text);
    }
    return;
  }
  m_indexed = ReadTexts(ar);
  const std::uint32_t count = ReadCount(ar, 6);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::u16string guid = ReadString(ar);
    CPackage record;
    record.Read(ar);
    m_installed.Set(guid, std::move(record));
  }
  m_catalogueOnly = std::make_shared<const std::vector<std::u16string>>(ReadTexts(ar));
  const std::uint32_t summaries = ReadCount(ar, 2);
  for (std::uint32_t i = 0; i < summaries; ++i) {
    std::u16string guid = ReadString(ar);
    std::u16string text = ReadString(ar);
    // A summary still to come stays so: the catalogue is asked for it.
    if (Summary* entry = m_summaries.Find(guid)) {
      entry->text = std::move(text);
    } else {
      m_summaries.Set(guid, Summary{std::move(text), false});
    }
  }
}

bool CPackageList::Load(const std::string& path) {
  m_indexed.clear();
  m_installed.Clear();
  m_added.clear();
  return ReadSectionFile(path, [this](CArchive& ar) { Serialize(ar); }) == SectionRead::Done;
}

bool CPackageList::Save(const std::string& path) {
  // Only a newly seen package's summary can be still to come.
  for (const std::u16string& guid : m_newlySeen) {
    const Summary* entry = m_summaries.Find(guid);
    if (entry != nullptr && entry->toCome) {
      SetSummary(guid, m_catalogue.GetSummaryString(guid));
    }
  }
  m_newlySeen.clear();
  return WriteSectionFile(path, [this](CArchive& ar) { Serialize(ar); });
}

} // namespace library
