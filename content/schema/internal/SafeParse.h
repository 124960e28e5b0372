#pragma once
// The one place where the binding turns bytes into a libxml2 tree.

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <string>

namespace schema::internal {

/// Keeps the first message of level error or worse that libxml2 reports, without its line end.
struct FirstError {
  std::string message;
  void Take(const xmlError* error);
};

/// The reason a document with a document type declaration is refused.
inline constexpr char kDocumentTypeRefused[] =
    "Document has a document type declaration (DOCTYPE), which is not accepted";

/// Parses `bytes` with the binding's safe options: well-formedness and namespaces only, no
/// DTD loading, no entity substitution, no network; no dictionary unless `interned` (see
/// XmlDocument::NodeStrings). Returns a document that the caller owns and frees. Throws
/// CNodeException(0, reason) with the parser's first error, or kDocumentTypeRefused for a
/// document that declares a document type (so no entity reference ever enters a tree).
xmlDocPtr ParseBytes(const std::string& bytes, const std::string& url, bool interned = false);

/// Reads a whole file. Throws CNodeException(0, reason) when it cannot be opened or read.
std::string ReadFileBytes(const std::string& path);

/// Writes `bytes` to `path` through a temporary file in the same folder that is renamed over
/// the target, so a failure never leaves a half-written file. Throws DomError
/// (STG_E_WRITEFAULT) when the file cannot be written.
void WriteFileAtomically(const std::string& path, const std::string& bytes);

} // namespace schema::internal
