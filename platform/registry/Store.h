#pragma once
// The process-wide registry store: the machine and user roots, each persisted in its own
// file under ZolmHome() ("machine.reg", "user.reg"), and the classes root as the merged view
// of their "Software\Classes" keys. Keys are named by paths, so a key deleted elsewhere shows
// as ERROR_KEY_DELETED instead of a dangling node.
//
// Thread: every member may be called from any thread; one mutex guards the trees. A thread
// with an open Transaction holds that mutex until the transaction ends, so the other
// threads' calls wait for it and never see its changes half-made.

#include "platform/registry/KeyNode.h"
#include "platform/registry/Result.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace registry {

class RootFile;
class Transaction;

/// The three roots a path may start from.
enum class Root { Machine, User, Classes };

/// A key: its root and its names below the root.
struct KeyPath {
  Root root = Root::Machine;
  std::vector<std::string> parts;
};

/// How much DeleteKey removes.
enum class DeleteMode {
  Leaf,      ///< the key, which must have no subkeys (ERROR_ACCESS_DENIED otherwise)
  Tree,      ///< the key and everything below it
  Contents,  ///< the key's subkeys and values; the key stays
};

/// The registry store of this process.
class Store {
 public:
  /// The one store. [any thread]
  static Store& Instance();

  Store();
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  /// Forgets the roots; the next call reads ZOLM_HOME again and loads the files afresh.
  /// Tests call it after pointing ZOLM_HOME at a new folder. Open keys stay valid.
  void Reset();

  /// Creates `sub` below the existing key `base` (missing keys on the way too);
  /// `*created` tells whether the last key was new. ERROR_KEY_DELETED when `base` is gone.
  Result CreateKey(const KeyPath& base, const std::vector<std::string>& sub, bool* created);

  /// ERROR_SUCCESS when `sub` exists below `base`, ERROR_FILE_NOT_FOUND when not,
  /// ERROR_KEY_DELETED when `base` is gone.
  Result OpenKey(const KeyPath& base, const std::vector<std::string>& sub);

  /// The value `name` of `key` ("" the default value) into `*value`; ERROR_FILE_NOT_FOUND
  /// when there is none. In the classes root the user's key, when it exists, holds the values.
  Result QueryValue(const KeyPath& key, std::string_view name, Value* value);

  /// Sets the value `name` of `key` to `data` of type `type`; the file is written only when
  /// the value changes.
  Result SetValue(const KeyPath& key, std::string_view name, DWORD type, std::vector<BYTE> data);

  /// The name of subkey `index` (sorted by upper-case name; in the classes root the union of
  /// both views) or ERROR_NO_MORE_ITEMS.
  Result SubkeyName(const KeyPath& key, std::size_t index, std::string* name);

  /// Value `index` of `key` in creation order, or ERROR_NO_MORE_ITEMS.
  Result ValueAt(const KeyPath& key, std::size_t index, Value* value);

  /// Deletes `sub` below `base` as `mode` says; in the classes root from both views.
  /// ERROR_ACCESS_DENIED for a predefined root itself.
  Result DeleteKey(const KeyPath& base, const std::vector<std::string>& sub, DeleteMode mode);

  /// Deletes the value `name` of `key` (in the classes root from both views);
  /// ERROR_FILE_NOT_FOUND when there is none.
  Result DeleteValue(const KeyPath& key, std::string_view name);

  /// The message of the last failed call on this thread (file and line for a broken file).
  static std::string LastError();

 private:
  friend class Transaction;

  // The transaction of the calling thread (Transaction.h says what it does). Begin takes the
  // mutex and keeps it; commit and abandon give it back. A transaction begun while one is open
  // on this thread joins it.
  void BeginTransaction();
  Result CommitTransaction();
  void AbandonTransaction();
  Result WriteBatches();
  void EndBatches();

  template <typename Body>
  Result Guarded(Body&& body);

  RootFile& File(Root root);
  Result Lookup(const KeyPath& key, std::vector<const KeyNode*>* nodes);
  Root WriteSide(const std::vector<std::string>& parts);
  Result ModifyKey(Root side, const std::vector<std::string>& parts,
                   const std::function<LONG(KeyNode&, bool*)>& change);

  std::recursive_mutex m_mutex;
  std::unique_ptr<RootFile> m_machine;
  std::unique_ptr<RootFile> m_user;
  int m_transactionDepth = 0;
  bool m_transactionAbandoned = false;
};

}  // namespace registry
