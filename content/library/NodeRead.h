#pragma once
// Reading the element behind a catalogue node handed out as IUnknown, under the node's
// document lock.

#include "content/schema/IXmlNode.h"
#include "platform/com/ComPtr.h"

#include <mutex>
#include <type_traits>

namespace library {

/// The node's XML interface, or null for a null node or one without it.
inline com::ComPtr<schema::IXmlNode> AsXmlNode(IUnknown* node) {
  com::ComPtr<schema::IXmlNode> xml;
  if (node != nullptr) {
    node->QueryInterface(schema::IID_IXmlNode, xml.PutVoid());
  }
  return xml;
}

/// Runs `read` on the element of `node` under its lock; `fallback` when there is no node or
/// the read throws (the DOM raises DomError and CNodeException, which share no base).
template <class F, class R = std::invoke_result_t<F, xmlNodePtr>>
R ReadNode(IUnknown* node, F&& read, R fallback = R()) {
  com::ComPtr<schema::IXmlNode> xml = AsXmlNode(node);
  if (!xml) {
    return fallback;
  }
  try {
    std::lock_guard lock(xml->GetLock());
    return read(xml->GetNode());
  } catch (...) {
    return fallback;
  }
}

} // namespace library
