#include "platform/registry/Store.h"

#include "platform/registry/Home.h"
#include "platform/registry/Names.h"
#include "platform/registry/RootFile.h"
#include "platform/registry/WinReg.h"

#include <new>

namespace registry {
namespace {

thread_local std::string t_lastError;

const std::vector<std::string> kClassesPrefix = {"Software", "Classes"};

// The names below the machine or user root that `key` stands for.
std::vector<std::string> Physical(Root root, const std::vector<std::string>& parts) {
  std::vector<std::string> path;
  if (root == Root::Classes) {
    path = kClassesPrefix;
  }
  path.insert(path.end(), parts.begin(), parts.end());
  return path;
}

std::vector<std::string> Joined(const std::vector<std::string>& a,
                                const std::vector<std::string>& b) {
  std::vector<std::string> path = a;
  path.insert(path.end(), b.begin(), b.end());
  return path;
}

const KeyNode* Walk(const KeyNode& root, const std::vector<std::string>& path, std::size_t count) {
  const KeyNode* node = &root;
  for (std::size_t i = 0; i < count && node != nullptr; ++i) {
    node = node->FindSubkey(path[i]);
  }
  return node;
}

KeyNode* Walk(KeyNode& root, const std::vector<std::string>& path, std::size_t count) {
  return const_cast<KeyNode*>(Walk(static_cast<const KeyNode&>(root), path, count));
}

// A missing subkey is "not found"; "deleted" is kept for the key behind a handle.
Result AsNotFound(Result result) {
  if (result.code == ERROR_KEY_DELETED) {
    result.code = ERROR_FILE_NOT_FOUND;
  }
  return result;
}

std::string DefaultMessage(LONG code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return "no such key or value";
    case ERROR_KEY_DELETED: return "the key was deleted";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_NO_MORE_ITEMS: return "no more items";
    case ERROR_OUTOFMEMORY: return "out of memory";
    default: return "registry error " + std::to_string(code);
  }
}

}  // namespace

Store& Store::Instance() {
  static Store store;
  return store;
}

Store::Store() = default;
Store::~Store() = default;

void Store::Reset() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_machine.reset();
  m_user.reset();
}

std::string Store::LastError() { return t_lastError; }

template <typename Body>
Result Store::Guarded(Body&& body) {
  Result result;
  try {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    result = body();
  } catch (const std::bad_alloc&) {
    result = Failure(ERROR_OUTOFMEMORY, "out of memory");
  }
  if (!result) {
    t_lastError = result.message.empty() ? DefaultMessage(result.code) : result.message;
  }
  return result;
}

RootFile& Store::File(Root root) {
  if (!m_machine || !m_user) {
    std::string home = ZolmHome();
    auto machine = std::make_unique<RootFile>("HKEY_LOCAL_MACHINE", home + "/machine.reg");
    auto user = std::make_unique<RootFile>("HKEY_CURRENT_USER", home + "/user.reg");
    m_machine = std::move(machine);
    m_user = std::move(user);
    if (m_transactionDepth > 0) {
      // Roots made inside a transaction (first use, or after Reset) join it, locked in the
      // one order every process uses, so that two transactions cannot wait for each other.
      m_machine->BeginBatch();
      m_user->BeginBatch();
    }
  }
  return root == Root::Machine ? *m_machine : *m_user;
}

void Store::BeginTransaction() {
  m_mutex.lock();
  if (m_transactionDepth++ > 0) {
    return;
  }
  m_transactionAbandoned = false;
  if (m_machine && m_user) {
    m_machine->BeginBatch();
    m_user->BeginBatch();
  }
}

Result Store::WriteBatches() {
  if (m_transactionAbandoned) {
    return Failure(ERROR_CANTWRITE, "a nested transaction was abandoned; nothing was written");
  }
  if (!m_machine || !m_user) {
    return {};
  }
  RootFile* roots[] = {m_machine.get(), m_user.get()};
  for (RootFile* root : roots) {
    if (!root->BatchIntact()) {
      return root->BatchIntact();
    }
  }
  // Both files are written out before either replaces its old one, so that a full disk
  // changes neither.
  for (RootFile* root : roots) {
    Result staged = root->StageBatch();
    if (!staged) {
      return staged;
    }
  }
  for (RootFile* root : roots) {
    Result published = root->PublishBatch();
    if (!published) {
      return published;
    }
  }
  return {};
}

void Store::EndBatches() {
  if (m_machine && m_user) {
    m_machine->EndBatch();
    m_user->EndBatch();
  }
}

Result Store::CommitTransaction() {
  Result result;
  if (--m_transactionDepth == 0) {
    try {
      result = WriteBatches();
    } catch (const std::bad_alloc&) {
      result = Failure(ERROR_OUTOFMEMORY, "out of memory");
    }
    EndBatches();
  }
  m_mutex.unlock();
  if (!result) {
    t_lastError = result.message.empty() ? DefaultMessage(result.code) : result.message;
  }
  return result;
}

void Store::AbandonTransaction() {
  if (--m_transactionDepth == 0) {
    EndBatches();
  } else {
    m_transactionAbandoned = true;
  }
  m_mutex.unlock();
}

Result Store::Lookup(const KeyPath& key, std::vector<const KeyNode*>* nodes) {
  nodes->clear();
  std::vector<Root> sides;
  if (key.root == Root::Classes) {
    sides = {Root::User, Root::Machine};
  } else {
    sides = {key.root};
  }
  std::vector<std::string> path = Physical(key.root, key.parts);
  for (Root side : sides) {
    RootFile& file = File(side);
    Result fresh = file.Refresh();
    if (!fresh) {
      return fresh;
    }
    if (const KeyNode* node = Walk(file.Tree(), path, path.size())) {
      nodes->push_back(node);
    }
  }
  // The classes root is there even before anything registered a class.
  bool exists = !nodes->empty() || (key.root == Root::Classes && key.parts.empty());
  return exists ? Result{} : Result{ERROR_KEY_DELETED, {}};
}

Root Store::WriteSide(const std::vector<std::string>& parts) {
  std::vector<std::string> path = Physical(Root::Classes, parts);
  const KeyNode& user = File(Root::User).Tree();
  const KeyNode& machine = File(Root::Machine).Tree();
  // The deepest key of the path that exists decides: the user's only when the machine
  // lacks it.
  for (std::size_t n = path.size(); n > 0; --n) {
    bool inUser = Walk(user, path, n) != nullptr;
    bool inMachine = Walk(machine, path, n) != nullptr;
    if (inUser || inMachine) {
      return inUser && !inMachine ? Root::User : Root::Machine;
    }
  }
  return Root::Machine;
}

Result Store::ModifyKey(Root side, const std::vector<std::string>& path,
                        const std::function<LONG(KeyNode&, bool*)>& change) {
  return File(side).Modify([&](KeyNode& root, bool* changed) -> LONG {
    KeyNode* node = Walk(root, path, path.size());
    return node == nullptr ? ERROR_KEY_DELETED : change(*node, changed);
  });
}

Result Store::CreateKey(const KeyPath& base, const std::vector<std::string>& sub, bool* created) {
  return Guarded([&]() -> Result {
    std::vector<const KeyNode*> nodes;
    Result found = Lookup(base, &nodes);
    if (!found) {
      return found;
    }
    std::vector<std::string> full = Joined(base.parts, sub);
    Root side = base.root == Root::Classes ? WriteSide(full) : base.root;
    std::vector<std::string> path = Physical(base.root, full);
    if (path.size() > kMaxKeyDepth) {
      return Failure(ERROR_INVALID_PARAMETER, "the key would lie deeper than " +
                                                  std::to_string(kMaxKeyDepth) + " levels");
    }
    std::size_t prefix = base.root == Root::Classes ? kClassesPrefix.size() : 0;
    std::size_t baseDepth = prefix + base.parts.size();
    *created = false;
    return File(side).Modify([&](KeyNode& root, bool* changed) -> LONG {
      KeyNode* node = &root;
      for (std::size_t i = 0; i < path.size(); ++i) {
        if (i >= prefix && i < baseDepth) {
          node = node->FindSubkey(path[i]);
          if (node == nullptr) {
            return ERROR_KEY_DELETED;
          }
          continue;
        }
        bool made = false;
        node = &node->AddSubkey(path[i], &made);
        *changed = *changed || made;
        *created = made;
      }
      return ERROR_SUCCESS;
    });
  });
}

Result Store::OpenKey(const KeyPath& base, const std::vector<std::string>& sub) {
  return Guarded([&]() -> Result {
    std::vector<const KeyNode*> nodes;
    Result found = Lookup(base, &nodes);
    if (!found || sub.empty()) {
      return found;
    }
    return AsNotFound(Lookup(KeyPath{base.root, Joined(base.parts, sub)}, &nodes));
  });
}

Result Store::QueryValue(const KeyPath& key, std::string_view name, Value* value) {
  return Guarded([&]() -> Result {
    std::vector<const KeyNode*> nodes;
    Result found = Lookup(key, &nodes);
    if (!found) {
      return found;
    }
    const Value* stored = nodes.empty() ? nullptr : nodes.front()->FindValue(name);
    if (stored == nullptr) {
      return Result{ERROR_FILE_NOT_FOUND, {}};
    }
    *value = *stored;
    return {};
  });
}

Result Store::SetValue(const KeyPath& key, std::string_view name, DWORD type,
                       std::vector<BYTE> data) {
  return Guarded([&]() -> Result {
    std::vector<const KeyNode*> nodes;
    Result found = Lookup(key, &nodes);
    if (!found) {
      return found;
    }
    Root side = key.root == Root::Classes ? WriteSide(key.parts) : key.root;
    return ModifyKey(side, Physical(key.root, key.parts), [&](KeyNode& node, bool* changed) {
      const Value* old = node.FindValue(name);
      if (old == nullptr || old->type != type || old->data != data) {
        node.SetValue(name, type, data);
        *changed = true;
      }
      return ERROR_SUCCESS;
    });
  });
}

Result Store::SubkeyName(const KeyPath& key, std::size_t index, std::string* name) {
  return Guarded([&]() -> Result {
    std::vector<const KeyNode*> nodes;
    Result found = Lookup(key, &nodes);
    if (!found) {
      return found;
    }
    // Walk the sorted lists side by side; a name in both counts once, in the user's case.
    std::vector<std::size_t> at(nodes.size(), 0);
    for (std::size_t n = 0;; ++n) {
      const std::string* next = nullptr;
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto& subkeys = nodes[i]->Subkeys();
        if (at[i] < subkeys.size() &&
            (next == nullptr || CompareNames(subkeys[at[i]]->Name(), *next) < 0)) {
          next = &subkeys[at[i]]->Name();
        }
      }
      if (next == nullptr) {
        return Result{ERROR_NO_MORE_ITEMS, {}};
      }
      if (n == index) {
        *name = *next;
        return {};
      }
      std::string current = *next;
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto& subkeys = nodes[i]->Subkeys();
        if (at[i] < subkeys.size() && CompareNames(subkeys[at[i]]->Name(), current) == 0) {
          ++at[i];
        }
      }
    }
  });
}

Result Store::ValueAt(const KeyPath& key, std::size_t index, Value* value) {
  return Guarded([&]() -> Result {
    std::vector<const KeyNode*> nodes;
    Result found = Lookup(key, &nodes);
    if (!found) {
      return found;
    }
    if (nodes.empty() || index >= nodes.front()->Values().size()) {
      return Result{ERROR_NO_MORE_ITEMS, {}};
    }
    *value = nodes.front()->Values()[index];
    return {};
  });
}

Result Store::DeleteKey(const KeyPath& base, const std::vector<std::string>& sub,
                        DeleteMode mode) {
  return Guarded([&]() -> Result {
    std::vector<const KeyNode*> nodes;
    Result found = Lookup(base, &nodes);
    if (!found) {
      return found;
    }
    KeyPath target{base.root, Joined(base.parts, sub)};
    if (target.parts.empty()) {
      return Failure(ERROR_ACCESS_DENIED, "a predefined root cannot be deleted or cleared");
    }
    found = AsNotFound(Lookup(target, &nodes));
    if (!found) {
      return found;
    }
    if (mode == DeleteMode::Leaf) {
      for (const KeyNode* node : nodes) {
        if (!node->Subkeys().empty()) {
          return Failure(ERROR_ACCESS_DENIED, "the key has subkeys");
        }
      }
    }
    std::vector<std::string> path = Physical(target.root, target.parts);
    std::vector<std::string> parent(path.begin(), path.end() - 1);
    std::vector<Root> sides = base.root == Root::Classes
                                  ? std::vector<Root>{Root::User, Root::Machine}
                                  : std::vector<Root>{base.root};
    for (Root side : sides) {
      if (Walk(File(side).Tree(), path, path.size()) == nullptr) {
        continue;
      }
      Result done = File(side).Modify([&](KeyNode& root, bool* changed) -> LONG {
        KeyNode* node = Walk(root, parent, parent.size());
        KeyNode* victim = node == nullptr ? nullptr : node->FindSubkey(path.back());
        if (victim == nullptr) {
          return ERROR_SUCCESS;
        }
        if (mode == DeleteMode::Leaf && !victim->Subkeys().empty()) {
          return ERROR_ACCESS_DENIED;
        }
        if (mode == DeleteMode::Contents) {
          *changed = !victim->Subkeys().empty() || !victim->Values().empty();
          victim->Clear();
        } else {
          *changed = node->RemoveSubkey(path.back());
        }
        return ERROR_SUCCESS;
      });
      if (!done) {
        return done;
      }
    }
    return {};
  });
}

Result Store::DeleteValue(const KeyPath& key, std::string_view name) {
  return Guarded([&]() -> Result {
    std::vector<const KeyNode*> nodes;
    Result found = Lookup(key, &nodes);
    if (!found) {
      return found;
    }
    std::vector<std::string> path = Physical(key.root, key.parts);
    std::vector<Root> sides = key.root == Root::Classes
                                  ? std::vector<Root>{Root::User, Root::Machine}
                                  : std::vector<Root>{key.root};
    bool removed = false;
    for (Root side : sides) {
      const KeyNode* node = Walk(File(side).Tree(), path, path.size());
      if (node == nullptr || node->FindValue(name) == nullptr) {
        continue;
      }
      Result done = ModifyKey(side, path, [&](KeyNode& target, bool* changed) {
        *changed = target.RemoveValue(name);
        removed = removed || *changed;
        return ERROR_SUCCESS;
      });
      if (!done) {
        return done;
      }
    }
    return removed ? Result{} : Result{ERROR_FILE_NOT_FOUND, {}};
  });
}

}  // namespace registry
