/*
 * Turns the XML bytes of a manifest into plain strings, so that callers need no schema classes.
 * Parsing loads the document, checks the root element's name and namespace, and only then copies
 * the file names, digests and catalogue names. One process-wide mutex covers all of this work.
 * Whenever the result is false, the manifest is empty and the error text says why.
 */
#include "content/store/PackageManifest.h"

#include "content/schema/CContentSchemaDocument.h"
#include "content/schema/CNodeException.h"
#include "content/schema/DomError.h"
#include "content/schema/NerbSchema.h"

#include <cstring>
#include <mutex>

namespace store {

namespace {

std::mutex& SchemaLock() {
  static std::mutex lock;
  return lock;
}

/// Reads the manifest's lists, each in one pass over its members; throws what the binding
/// throws.
void ReadManifest(const schema::CPackageManifestType& root, PackageManifest& manifest) {
  manifest.hasFileList = root.GetPackageFileListCount() > 0;
  for (int list = 0; list < root.GetPackageFileListCount(); ++list) {
    const schema::CPackageFileListType files = root.GetPackageFileListAt(list);
    for (xmlNodePtr member : files.ElementChildren(schema::kNerbNamespace, "PackageFile")) {
      const schema::CPackageFileType file(files, member);
      ManifestFile entry;
      if (file.HasFileName()) entry.fileName = file.GetFileName().ToString();
      if (file.HasCryptographicHash()) entry.hash = file.GetCryptographicHash().ToString();
      // Pushed even when both fields are absent, so that an incomplete PackageFile stays visible
      // to whoever walks the list.
      manifest.files.push_back(std::move(entry));
    }
  }
  for (int list = 0; list < root.GetInitialPackageCatalogListCount(); ++list) {
    const schema::CInitialPackageCatalogListType catalogs = root.GetInitialPackageCatalogListAt(list);
    for (int i = 0; i < catalogs.GetInitialPackageCatalogCount(); ++i) {
      const schema::CInitialPackageCatalogType catalog = catalogs.GetInitialPackageCatalogAt(i);
      // A catalogue without a FileName is dropped, since this vector of bare strings has no way to
      // mark a missing name.
      if (catalog.HasFileName()) manifest.initialCatalogs.push_back(catalog.GetFileName().ToString());
    }
  }
}

} // namespace

bool ParsePackageManifest(std::span<const std::uint8_t> bytes, PackageManifest& manifest,
                          std::string& error) {
  manifest = {};
  // Declared outside the try block, so the document and its nodes are destroyed while the lock is
  // still held.
  std::lock_guard<std::mutex> guard(SchemaLock());
  try {
    schema::CContentSchemaDocument document;
    const schema::XmlDocumentPtr xml = document.LoadFromMemory(
        std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), kManifestMember);
    const schema::CPackageManifestType root(xml);
    const xmlNodePtr element = root.GetNode();
    if (!element || std::strcmp(reinterpret_cast<const char*>(element->name), "PackageManifest") != 0 ||
        !element->ns ||
        std::strcmp(reinterpret_cast<const char*>(element->ns->href), schema::kNerbNamespace) != 0) {
      error = "the manifest's document element is no PackageManifest";
      return false;
    }
    ReadManifest(root, manifest);
    return true;
  } catch (const schema::CNodeException& e) {
    error = "the manifest cannot be read: " + e.GetMessage();
  } catch (const std::bad_alloc&) {
    // Running out of memory says nothing about the manifest, so it goes on to the caller. This
    // handler must stand before the one for std::exception, which would match it too.
    throw;
  } catch (const std::exception& e) {
    error = std::string("the manifest cannot be read: ") + e.what();
  }
  // A throw halfway through ReadManifest can leave entries behind.
  manifest = {};
  return false;
}

} // namespace store
