#pragma once
// The XML work of the catalogue store over the binding's documents: loading and saving through
// streams, the initial documents, XPath with the prefix "Nerb" bound, finding elements by name
// or by GUID attribute, and deep copies between documents.

#include "content/schema/XmlDocument.h"
#include "content/store/IPackageStore.h"
#include "platform/com/Stream.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace catalog::internal {

/// The content namespace, bound to the prefix "Nerb" in every document of the store.
inline constexpr char kNerb[] = "urn:schemas-corvane:nerb";

/// The documents the store starts afresh.
enum class InitialDocument { EmptyCatalog, InitialTree, EmptyPackageList, EmptySummaryList };

/// A new document holding the initial text of `kind`. Throws schema::DomError on no memory.
schema::XmlDocumentPtr NewDocument(InitialDocument kind);

/// Parses the whole stream (from its seek pointer). Throws schema::CNodeException when the
/// bytes are no well-formed document, schema::DomError when the stream cannot be read.
/// The store's documents, new and loaded, intern their strings: nodes enter them only as
/// copies and leave them only as copies or through MoveInto.
schema::XmlDocumentPtr LoadDocument(IStream* stream, const std::string& name);

/// The document as a new memory stream at position 0. Throws schema::DomError.
HRESULT SaveDocument(const schema::XmlDocument& document, IStream** stream);

/// What makes the text SaveDocument makes of `document` when a batch writes it, on the
/// batch's thread: it holds the document until then and lets it go there. Nothing else may
/// reach the document meanwhile.
store::DataFileMaker DocumentText(schema::XmlDocumentPtr document);

/// The nodes that `path` selects, the prefix Nerb bound. Throws schema::DomError for a path
/// that does not compile.
std::vector<xmlNodePtr> Select(const schema::XmlDocument& document, const char* path);

/// Whether `node` is the element {urn:schemas-corvane:nerb}`localName`.
bool IsNerbElement(const xmlNode* node, std::string_view localName);

/// The document's root element when it is Nerb:`localName`, else null.
xmlNodePtr NerbRoot(const schema::XmlDocument& document, std::string_view localName);

/// The first element child of `parent` in namespace `ns` (null: none) named `localName`.
xmlNodePtr FirstChildNamed(const xmlNode* parent, const xmlChar* ns, const xmlChar* localName);

/// The Nerb:`localName` child of `parent` whose GUID attribute equals `guid` exactly, searched
/// from the child after `after` (when that is a child of `parent`) to the last and then from
/// the first: a file holds each GUID once, so a walk that asks for a file's packages in their
/// order finds each at the first child it compares. Without `after` the first such child.
/// `after` must be a live node or null.
xmlNodePtr ChildWithGuid(const xmlNode* parent, std::string_view localName, const std::string& guid,
                         const xmlNode* after = nullptr);

/// The attribute `name` (no namespace) of `element`, or none.
std::optional<std::string> Attribute(const xmlNode* element, const char* name);

/// The attribute `name` (no namespace) of `element`: the text it holds in place when its value
/// is one text node (no copy made, valid while the element is unchanged), else a copy that
/// `copied` holds. None when the element has no such attribute.
std::optional<std::string_view> AttributeText(const xmlNode* element, const char* name,
                                              std::optional<std::string>& copied);

/// A deep copy of `element` made in `target` (not linked into its tree yet); it declares the
/// namespaces it uses that are not in scope. Throws schema::DomError on no memory.
xmlNodePtr CopyInto(const xmlNode* element, schema::XmlDocument& target);

/// Unlinks `node` from its tree; the document keeps it, so objects holding it stay valid.
void Detach(schema::XmlDocument& document, xmlNodePtr node);

} // namespace catalog::internal
