/*
 * Sorts keywords into classifications by code, creating a classification the first time its code
 * is used. The hash map owns the classifications, while m_order remembers the codes in order of
 * creation for GetCount and GetCodeAt; ClassificationOf extends both together. Public methods take
 * the lock and the private ones rely on it being held, since the mutex is not recursive.
 */
#include "content/library/CClassificationIndex.h"

#include "content/library/SectionFile.h"

namespace library {

CClassification& CClassificationIndex::ClassificationOf(const std::u16string& code) {
  std::unique_ptr<CClassification>* found = m_classifications.Find(code);
  if (found == nullptr) {
    m_classifications.Set(code, std::make_unique<CClassification>(code));
    m_order.push_back(code);
    // Looked up again because the earlier result was null. The returned reference is to the object
    // owned by the unique_ptr, not to the map's slot.
    found = m_classifications.Find(code);
  }
  return **found;
}

void CClassificationIndex::AddKeyword(const std::u16string& code,
                                      com::ComPtr<CKeywordObject> keyword) {
  if (!keyword) {
    // A null keyword returns before anything is touched, so it neither creates a classification
    // nor marks the index changed.
    return;
  }
  std::lock_guard lock(m_lock);
  CClassification& classification = ClassificationOf(code);
  // A copy, because the keyword is moved from below while its text is still needed as the key.
  const std::u16string text = keyword->Record().Text();
  if (com::ComPtr<CKeywordObject> present = classification.Lookup(text)) {
    // When the filed object is the very one passed in, there is nothing to merge.
    if (present.Get() != keyword.Get()) {
      MergeKeyword(present->Record(), keyword.Get());
    }
  } else {
    classification.Replace(text, std::move(keyword));
  }
  m_changed = true;
}

void CClassificationIndex::AddKeyword(const std::u16string& code, PlaceKeyword& keyword) {
  std::lock_guard lock(m_lock);
  CClassification& classification = ClassificationOf(code);
  if (com::ComPtr<CKeywordObject> present = classification.Lookup(keyword.Text())) {
    if (!keyword.IsObject(present.Get())) {
      present->Record().MergePlace(keyword.Place());
    }
  } else {
    classification.Replace(std::u16string(keyword.Text()), keyword.Object());
  }
  m_changed = true;
}

int CClassificationIndex::GetCount() const {
  std::lock_guard lock(m_lock);
  return static_cast<int>(m_order.size());
}

std::u16string CClassificationIndex::GetCodeAt(int n) const {
  std::lock_guard lock(m_lock);
  // With three codes, 0 to 2 are valid; -1 and 3 give an empty string. The sign is tested before
  // the cast, which would turn -1 into a huge index.
  return n >= 0 && n < static_cast<int>(m_order.size()) ? m_order[static_cast<std::size_t>(n)]
                                                          : std::u16string();
}

void CClassificationIndex::Clear() {
  std::lock_guard lock(m_lock);
  m_classifications.Clear();
  m_order.clear();
  m_changed = true;
}

bool CClassificationIndex::IsChanged() const {
  std::lock_guard lock(m_lock);
  return m_changed;
}

void CClassificationIndex::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    const auto order = m_classifications.InOrder();
    WriteU32(ar, static_cast<std::uint32_t>(order.size()));
    for (const auto& [code, classification] : order) {
      (*classification)->Serialize(ar);
    }
    // The creation order is stored separately because the records above follow the map's walking
    // order, from which it cannot be recovered.
    ar.WriteCount(m_order.size());
    for (const std::u16string& code : m_order) {
      WriteString(ar, code);
    }
    return;
  }
  const std::uint32_t count = ReadU32Count(ar, 5);
  for (std::uint32_t i = 0; i < count; ++i) {
    auto classification = std::make_unique<CClassification>();
    classification->Serialize(ar);
    // The code is copied out before the map takes over the object that holds it.
    const std::u16string code = classification->GetCode();
    m_classifications.Set(code, std::move(classification));
  }
  std::vector<std::u16string> order;
  const std::uint32_t codes = ReadCount(ar, 1);
  for (std::uint32_t i = 0; i < codes; ++i) {
    order.push_back(ReadString(ar));
  }
  // The member is replaced only once every code has been read; a read that throws earlier leaves
  // it as Load cleared it.
  m_order = std::move(order);
}

void CClassificationIndex::Load(const std::string& path) {
  std::lock_guard lock(m_lock);
  m_classifications.Clear();
  m_order.clear();
  ReadSectionFile(path, [this](CArchive& ar) { Serialize(ar); });
  m_changed = false;
}

bool CClassificationIndex::Save(const std::string& path) {
  std::lock_guard lock(m_lock);
  return SaveChangedSection(path, m_changed, [this](CArchive& ar) { Serialize(ar); });
}

} // namespace library
