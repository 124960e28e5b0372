#pragma once
// CSongLockGuard: holds a song's lock for a scope when there is a song. The shell's commands
// and the track views take it around every read or change of a song that may be missing; a
// guard without a song holds nothing.

#include "song/CVelmoDoc.h"

namespace app {

class CSongLockGuard {
 public:
  /// Takes `doc`'s lock in `mode` (0 shared, 1 exclusive) when `doc` is given. [any thread]
  CSongLockGuard(song::CVelmoDoc* doc, int mode) : m_doc(doc) {
    if (m_doc) {
      m_doc->Lock().Lock(mode);
      m_held = true;
    }
  }
  ~CSongLockGuard() { Unlock(); }
  CSongLockGuard(const CSongLockGuard&) = delete;
  CSongLockGuard& operator=(const CSongLockGuard&) = delete;

  bool IsLocked() const { return m_held; }
  /// Releases the hold now; 1 when one was held, 0 otherwise.
  int Unlock() {
    if (!m_held) return 0;
    m_held = false;
    m_doc->Lock().Unlock();
    return 1;
  }

 private:
  song::CVelmoDoc* m_doc;
  bool m_held = false;
};

} // namespace app
