/*
 * Holds the name order, lookup and removal for the in-memory tree, and fills the STATSTG that
 * describes an element. Lookup, equality and sorting all rest on UpperLess, so names that Find
 * treats as one also sort as equal.
 */
#include "platform/storage/internal/Element.h"

#include "platform/com/TaskMemory.h"

#include <cwctype>

namespace storage::internal {

namespace {

// Compound files compare names by their upper-case form; the C library's towupper covers the
// letters beyond ASCII only in a Unicode locale, which we do not impose on the program.
wchar_t Upper(wchar_t c) {
  if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - L'a' + L'A');
  if (c < 0x80) return c;
  return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
}

// Length decides before any letter does: "Song" (4) comes before "Wave-0" (6), and that before
// "Tone Map" (8).
bool UpperLess(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return a.size() < b.size();
  for (std::size_t i = 0; i < a.size(); ++i) {
    const wchar_t ua = Upper(a[i]);
    const wchar_t ub = Upper(b[i]);
    if (ua != ub) return ua < ub;
  }
  return false;
}

// Open handles may still share these elements after the unlinking, so the mark has to reach the
// whole subtree.
void MarkRemoved(Element& element) {
  element.removed = true;
  for (const auto& child : element.children) MarkRemoved(*child);
}

} // namespace

bool NamesEqual(std::wstring_view a, std::wstring_view b) {
  return !UpperLess(a, b) && !UpperLess(b, a);
}

std::shared_ptr<Element> Element::Find(std::wstring_view childName) const {
  for (const auto& child : children) {
    if (NamesEqual(child->name, childName)) return child;
  }
  return nullptr;
}

void Element::Remove(const std::shared_ptr<Element>& child) {
  // `child` must be a pointer held outside `children`: it keeps the element alive for the marking
  // that follows.
  std::erase(children, child);
  MarkRemoved(*child);
}

std::vector<std::shared_ptr<Element>> Element::SortedChildren() const {
  std::vector<std::shared_ptr<Element>> sorted = children;
  // Sorts a copy of the pointers, so `children` keeps its creation order.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return UpperLess(a->name, b->name); });
  return sorted;
}

HRESULT CheckName(LPCOLESTR name) {
  if (!name) return STG_E_INVALIDPOINTER;
  const std::wstring_view view(name);
  if (view.empty() || view.size() > kMaxNameLength) return STG_E_INVALIDNAME;
  if (view.find_first_of(L"/\\:!") != std::wstring_view::npos) return STG_E_INVALIDNAME;
  return S_OK;
}

HRESULT SetStatName(std::wstring_view name, DWORD statFlag, STATSTG* stat) {
  if (statFlag == STATFLAG_NONAME) return S_OK;
  // The caller owns this copy and frees it with CoTaskMemFree.
  stat->pwcsName = com::TaskMemString(name);
  return stat->pwcsName ? S_OK : STG_E_INSUFFICIENTMEMORY;
}

HRESULT FillStat(const Element& element, std::wstring_view name, DWORD mode, DWORD statFlag,
                 STATSTG* stat) {
  if (!stat) return STG_E_INVALIDPOINTER;
  *stat = STATSTG{};
  // The name is the one step that can fail, so it comes first and a failure leaves the other
  // fields zero.
  if (HRESULT hr = SetStatName(name, statFlag, stat); FAILED(hr)) return hr;
  stat->type = element.type;
  stat->cbSize = element.type == STGTY_STREAM ? element.bytes.size() : 0;
  stat->mtime = element.mtime;
  stat->ctime = element.ctime;
  stat->atime = element.atime;
  stat->grfMode = mode;
  stat->clsid = element.clsid;
  stat->grfStateBits = element.stateBits;
  return S_OK;
}

} // namespace storage::internal
