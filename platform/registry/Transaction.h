#pragma once
// Many registry writes as one: while a Transaction is open, the calls of this thread change
// the store in memory only; Commit replaces each changed store file once, and a transaction
// abandoned (or destroyed without Commit) leaves the files as they were.
//
// The transaction locks both store files at its start and reads each once, so a thousand
// writes cost one parse and one rename instead of a thousand. Other processes keep reading
// the old files until the commit renames the new ones over them: a reader sees the old file
// or the new one, never a mix. (A commit that changes both the machine's and the user's file
// renames them one after the other; both are written out before either rename.)
//
// Thread: a transaction belongs to the thread that began it and must end there. Other
// threads' registry calls wait until it ends, so keep it short and never wait in it for a
// thread that may call the registry. Other processes' writers wait for its file locks.
// Transactions nest: an inner one joins the outer, and abandoning the inner makes the outer's
// commit fail. Reading ZOLM_HOME afresh (ResetStore) inside a transaction drops its changes
// so far; it goes on with the new files.

#include "platform/com/WinTypes.h"

namespace registry {

/// One transaction of this process's store, begun by the constructor.
class Transaction {
 public:
  Transaction();
  /// Abandons the transaction unless it was committed.
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  /// Writes every change made since the transaction began, each store file once. Returns
  /// ERROR_SUCCESS, or the failure with the files unchanged (LastError() says why): a store
  /// file that could not be locked, read or written, a change that failed part way, or an
  /// abandoned nested transaction. ERROR_INVALID_PARAMETER once the transaction has ended.
  LONG Commit();

  /// Drops every change made since the transaction began; the files stay as they were.
  void Abandon();

 private:
  bool m_open = true;
};

}  // namespace registry
