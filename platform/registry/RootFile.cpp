#include "platform/registry/RootFile.h"

#include "platform/registry/RegText.h"
#include "platform/registry/WinReg.h"

#include <unistd.h>

namespace registry {

RootFile::RootFile(std::string rootName, std::string path)
    : m_rootName(std::move(rootName)), m_path(std::move(path)) {}

Result RootFile::Load() {
  std::string bytes;
  FileIdentity identity;
  Result read = ReadWholeFile(m_path, &bytes, &identity);
  if (!read) {
    m_loaded = false;
    return read;
  }
  KeyNode tree;
  RegTextError error;
  m_identity = identity;
  m_loaded = true;
  if (identity.exists && !ParseRegText(bytes, m_rootName, &tree, &error)) {
    m_tree.Clear();
    m_broken = Failure(ERROR_BADDB, m_path + " line " + std::to_string(error.line) + ": " +
                                        error.message + "; fix or remove the file");
    return m_broken;
  }
  m_tree = std::move(tree);
  m_broken = Result{};
  return {};
}

RootFile::~RootFile() { EndBatch(); }

Result RootFile::Refresh() {
  if (m_batchLock) {
    return m_batchState;
  }
  if (m_loaded && IdentityOf(m_path) == m_identity) {
    return m_broken;
  }
  return Load();
}

Result RootFile::Modify(const Change& change) {
  if (m_batchLock) {
    if (!m_batchState || !m_poison) {
      return m_batchState ? m_poison : m_batchState;
    }
    bool changed = false;
    LONG code = ERROR_SUCCESS;
    try {
      code = change(m_tree, &changed);
    } catch (...) {
      m_poison = Failure(ERROR_OUTOFMEMORY, m_path + ": a change failed part way");
      throw;
    }
    if (code != ERROR_SUCCESS && changed) {
      m_poison = Failure(code, m_path + ": a change failed part way");
    }
    m_dirty = m_dirty || changed;
    return Result{code, {}};
  }
  FileLock lock;
  Result locked = lock.Acquire(m_path);
  if (!locked) {
    return locked;
  }
  // Always re-read under the lock: the identity check could miss a rewrite that reused the
  // inode within one timestamp tick, and a lost update is worse than one more parse.
  Result loaded = Load();
  if (!loaded) {
    return loaded;
  }
  bool changed = false;
  LONG code = change(m_tree, &changed);
  if (code != ERROR_SUCCESS || !changed) {
    // A change that failed half-way is undone by reading the file again on next use.
    m_loaded = m_loaded && !(code != ERROR_SUCCESS && changed);
    return Result{code, {}};
  }
  Result written = ReplaceFile(m_path, WriteRegText(m_tree, m_rootName));
  if (!written) {
    // The tree holds a change the file does not: read the file again on next use.
    m_loaded = false;
    return written;
  }
  m_identity = IdentityOf(m_path);
  return {};
}

Result RootFile::BeginBatch() {
  EndBatch();
  m_batchLock = std::make_unique<FileLock>();
  m_batchState = m_batchLock->Acquire(m_path);
  if (m_batchState) {
    // Read once under the lock; nobody else can change the file until the batch ends.
    m_batchState = Load();
  }
  return m_batchState;
}

Result RootFile::StageBatch() {
  if (!m_batchLock || !m_dirty || !m_batchState) {
    return {};
  }
  return WriteTemporary(m_path, WriteRegText(m_tree, m_rootName), &m_staged);
}

Result RootFile::PublishBatch() {
  if (m_staged.empty()) {
    return {};
  }
  std::string staged = std::move(m_staged);
  m_staged.clear();
  Result published = PublishTemporary(staged, m_path);
  if (published) {
    m_dirty = false;
    m_identity = IdentityOf(m_path);
  }
  return published;
}

void RootFile::EndBatch() {
  if (!m_staged.empty()) {
    ::unlink(m_staged.c_str());
    m_staged.clear();
  }
  if (m_dirty || !m_poison) {
    m_loaded = false;
  }
  m_dirty = false;
  m_poison = Result{};
  m_batchState = Result{};
  m_batchLock.reset();
}

}  // namespace registry
