/*
 * Takes shared or exclusive holds through the document and remembers whether each lock succeeded.
 */
#include "player/client/CMPGuards.h"

#include "platform/sys/CodePage.h"

namespace pluginclients {

CMPReadGuard::CMPReadGuard(COMPSDoc* doc) : m_doc(doc) {
  m_held = m_doc && m_doc->LockShared();
}

void CMPReadGuard::Release() {
  if (!m_held) return;
  // Cleared first, so a later call or the destructor cannot unlock twice.
  m_held = false;
  m_doc->UnlockShared();
}

// Asks the document, so it can stay true after Release while another hold exists.
bool CMPReadGuard::IsValid() const {
  return m_doc && (m_doc->SharedHolds() > 0 || m_doc->ExclusiveHolds() > 0);
}

CMPWriteGuard::CMPWriteGuard(COMPSDoc* doc, std::string_view undoName)
    : CMPWriteGuard(doc, sys::WideFromLegacy(undoName)) {}

CMPWriteGuard::CMPWriteGuard(COMPSDoc* doc, const std::wstring& undoName) : m_doc(doc) {
  m_held = m_doc && m_doc->LockExclusive(undoName.c_str());
}

} // namespace pluginclients
