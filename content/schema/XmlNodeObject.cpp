/*
 * Implements IXmlNode as a small object that pairs a node with its document and a lock.
 */
#include "content/schema/IXmlNode.h"

#include "platform/com/ComObject.h"

namespace schema {
namespace {

class XmlNodeObject final : public com::ComObject<IXmlNode> {
public:
  XmlNodeObject(XmlDocumentPtr document, xmlNodePtr node, NodeLock lock)
      : m_document(std::move(document)), m_node(node),
        m_lock(lock ? std::move(lock) : std::make_shared<std::recursive_mutex>()) {}

  xmlNodePtr GetNode() override { return m_node; }
  XmlDocumentPtr GetDocument() override { return m_document; }
  std::recursive_mutex& GetLock() override { return *m_lock; }

private:
  XmlDocumentPtr m_document;
  // Not owned: the counted reference in m_document keeps the tree behind it alive.
  xmlNodePtr m_node;
  NodeLock m_lock;
};

} // namespace

com::ComPtr<IXmlNode> MakeXmlNode(XmlDocumentPtr document, xmlNodePtr node, NodeLock lock) {
  return com::ComPtr<IXmlNode>(
      com::MakeObject<XmlNodeObject>(std::move(document), node, std::move(lock)).Get());
}

} // namespace schema
