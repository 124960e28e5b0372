#pragma once
// The XML node object that components hand each other: a live element of a document of the
// binding, the document that owns it, and the lock under which the element may be read or
// changed. A component that keeps documents shared between threads (the catalogue store)
// hands out its own elements with its own lock, so callers read and change them one at a
// time with it; a node made by a caller for its own element has a lock of its own.

#include "content/schema/XmlDocument.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Unknown.h"

#include <memory>
#include <mutex>

namespace schema {

/// The lock that guards a node and its document.
using NodeLock = std::shared_ptr<std::recursive_mutex>;

/// A node of a document of the binding. The node stays valid while this object lives: the
/// object holds its document, which keeps nodes removed from its tree too. [any thread, but
/// read or change the node only while holding GetLock()]
struct IXmlNode : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{178ACB90-EC31-475B-9E4F-132458FFCD64}");

  /// The live node (an element, usually).
  virtual xmlNodePtr GetNode() = 0;
  /// The document that owns the node.
  virtual XmlDocumentPtr GetDocument() = 0;
  /// The lock to hold while reading or changing the node or its document.
  virtual std::recursive_mutex& GetLock() = 0;

protected:
  ~IXmlNode() = default;
};

inline constexpr IID IID_IXmlNode = IXmlNode::kIid;

/// A node object for `node` of `document`, guarded by `lock` (a new lock of its own when null).
/// Throws std::bad_alloc.
com::ComPtr<IXmlNode> MakeXmlNode(XmlDocumentPtr document, xmlNodePtr node,
                                  NodeLock lock = nullptr);

} // namespace schema
