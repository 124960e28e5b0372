/*
 * Ties the Store's begin, commit and abandon calls to the lifetime of one object.
 */
#include "platform/registry/Transaction.h"

#include "platform/registry/Store.h"
#include "platform/registry/WinReg.h"

namespace registry {

Transaction::Transaction() { Store::Instance().BeginTransaction(); }

Transaction::~Transaction() { Abandon(); }

LONG Transaction::Commit() {
  if (!m_open) {
    return ERROR_INVALID_PARAMETER;
  }
  // Cleared before the commit runs, so the destructor does not abandon afterwards, even when the
  // commit failed.
  m_open = false;
  return Store::Instance().CommitTransaction().code;
}

void Transaction::Abandon() {
  if (m_open) {
    m_open = false;
    Store::Instance().AbandonTransaction();
  }
}

}  // namespace registry
