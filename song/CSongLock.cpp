#include "song/CSongLock.h"

namespace song {

void CSongLock::LockExclusive() {
  m_writer.lock();  // a second writer thread waits here; the owner passes at once
  if (m_writerCount.fetch_add(1) + 1 == 0) {
    m_free.Wait();  // until every reader has left
    m_state.store(HeldExclusive);
  }
}

void CSongLock::Lock(int mode) {
  if (mode == Exclusive) {
    LockExclusive();
    return;
  }
  if (m_state.load() == HeldExclusive && m_writer.try_lock()) {
    // Only the owning writer gets the mutex without waiting: its shared request becomes one
    // more exclusive hold.
    m_writer.unlock();
    LockExclusive();
    return;
  }
  if (m_readerCount.fetch_add(1) + 1 == 0) {
    m_free.Wait();  // until a writer has released completely
    m_state.store(HeldShared);
    m_readersMayPass.Set();
  } else {
    m_readersMayPass.Wait();
  }
}

void CSongLock::Unlock() {
  std::lock_guard section(m_release);
  switch (m_state.load()) {
    case HeldExclusive:
      if (m_writerCount.fetch_sub(1) - 1 < 0) {
        m_state.store(Free);
        m_free.Set();
      }
      m_writer.unlock();
      break;
    case HeldShared:
      if (m_readerCount.fetch_sub(1) - 1 < 0) {
        m_state.store(Free);
        m_readersMayPass.Reset();
        m_free.Set();
      }
      break;
    default:
      break;
  }
}

bool CSongLock::IsWriteLockedByCaller() {
  if (m_state.load() != HeldExclusive || !m_writer.try_lock()) return false;
  m_writer.unlock();
  return true;
}

bool CSongLock::IsReadable() {
  return m_state.load() == HeldShared || IsWriteLockedByCaller();
}

} // namespace song
