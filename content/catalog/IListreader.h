#pragma once
// The catalogue store's interfaces and class identifiers, for the components that use it.

#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"
#include "platform/com/Variant.h"

/// Takes the GUIDs that IListreader::ReadGuids hands over, one call a GUID. [the caller's
/// thread, under the store's lock: it must not call the store]
struct IGuidReceiver {
  /// One GUID: `length` UTF-16 units without a terminator, valid only during the call. A
  /// failure ends the reading, which returns it.
  virtual HRESULT TakeGuid(const char16_t* units, ULONG length) = 0;

protected:
  ~IGuidReceiver() = default;
};

/// The package catalogue kept in numbered files: package and summary elements by GUID, the
/// catalogue-level elements, the package tree and the maps between package IDs and GUIDs.
/// Every instance of a process shares one store. Nodes go in and out as IXmlNode objects
/// (content/schema/IXmlNode.h); nodes handed out are the store's own elements, to be read and
/// changed only while holding their GetLock(). [any thread]
struct IListreader : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{DC123C38-DE92-4671-BA18-C8DCF97A2F57}");

  // The four scripting slots of the dual interface. Nothing scripts the store: E_NOTIMPL.
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, DWORD locale, void** typeInfo) = 0;
  virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, DWORD locale,
                                LONG* dispIds) = 0;
  virtual HRESULT Invoke(LONG dispId, REFIID iid, DWORD locale, WORD flags, void* params,
                         VARIANT* result, void* exception, UINT* argumentError) = 0;

  /// Writes every changed document and index file. S_OK, or the first failure of a write
  /// (what could not be written stays marked as changed and is tried again next time).
  virtual HRESULT FlushFileChanges() = 0;
  /// Stores a deep copy of the element of `node` (an IXmlNode) where it belongs: a Package or
  /// PackageSummary by its GUID attribute in its numbered pair, the PackageTree in the tree
  /// file, any other element in the main file in place of its earlier version.
  /// E_NOINTERFACE for a null or non-XML argument; S_OK also when a package element without
  /// GUID is skipped; E_POINTER when a root element the node needs is missing.
  virtual HRESULT WriteNode(IUnknown* node) = 0;
  /// Makes the package of `guid` current, loading its pair of files; with `create` non-zero a
  /// package the store does not know is entered. S_OK or E_FAIL.
  virtual HRESULT LoadPackageFiles(BSTR guid, LONG create) = 0;
  /// The GUID of the package ID. E_POINTER for a null `guid`; E_FAIL when unknown.
  virtual HRESULT GetPackageGUIDFromID(BSTR packID, BSTR* guid) = 0;
  /// The package ID of the GUID. E_POINTER for a null `packID`; E_FAIL when unknown.
  virtual HRESULT GetPackageIDFromGUID(BSTR guid, BSTR* packID) = 0;
  /// The root element of the main file. E_POINTER, E_FAIL.
  virtual HRESULT GetTopNode(IUnknown** node) = 0;
  /// The first catalogue-level element of the qualified name `nodeName` ("Nerb:ComponentList";
  /// "Nerb:PackageTree" comes from the tree file). E_FAIL when there is none or the name is no
  /// qualified name; E_POINTER.
  virtual HRESULT GetTopLevelChild(BSTR nodeName, IUnknown** node) = 0;
  /// The Package element of `guid` (made current). E_FAIL, E_POINTER.
  virtual HRESULT GetPackageNode(BSTR guid, IUnknown** node) = 0;
  /// The PackageSummary element of `guid` (made current). E_FAIL, E_POINTER.
  virtual HRESULT GetPackageSummaryNode(BSTR guid, IUnknown** node) = 0;
  /// 1 when the main document, the indexes or the current pair wait to be written.
  virtual HRESULT IsDirty(LONG* dirty) = 0;
  /// Sets `index` to 0 for GetNextPackage. E_POINTER.
  virtual HRESULT GetPackageStart(ULONG* index) = 0;
  /// The package at `index` of the listing order and index + 1; S_FALSE at the end.
  virtual HRESULT GetNextPackage(BSTR* packageID, BSTR* packageGUID, ULONG* index) = 0;
  /// 1 when the GUID has a file number. E_POINTER.
  virtual HRESULT PackageExists(BSTR packageGUID, LONG* exists) = 0;
  /// Every package GUID in listing order as VT_ARRAY | VT_VARIANT of texts. E_FAIL for null.
  virtual HRESULT GetGuidList(VARIANT* guidList) = 0;
  /// Sorts an array of GUID texts by file number (input order within a number), dropping the
  /// GUIDs the store does not know. E_FAIL for null.
  virtual HRESULT SortGuidList(VARIANT* guidList) = 0;
  /// The file number of the GUID. E_FAIL for a null pointer or an unknown GUID.
  virtual HRESULT GetFilenumForGuid(BSTR guid, int* fileNumber) = 0;
  /// The number of packages listed. E_POINTER.
  virtual HRESULT PackageCount(ULONG* count) = 0;
  /// Makes `guid` current and returns both of its elements (null out pointers are skipped;
  /// a missing element gives null). E_FAIL, E_POINTER when both are null.
  virtual HRESULT GetPackageAndSummaryNodes(BSTR guid, IUnknown** packageNode,
                                            IUnknown** summaryNode) = 0;
  /// Hands every package GUID to `receiver` in listing order (the list GetGuidList gives)
  /// without building an array of them; the receiver's first failure ends it and is
  /// returned. E_POINTER for null.
  virtual HRESULT ReadGuids(IGuidReceiver* receiver) = 0;

protected:
  ~IListreader() = default;
};

/// The registered second class's interface; it has no members beyond the scripting slots.
struct IPackageListParser : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{F9A06890-56CD-40CD-8091-2E84B364BBA3}");

  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, DWORD locale, void** typeInfo) = 0;
  virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, DWORD locale,
                                LONG* dispIds) = 0;
  virtual HRESULT Invoke(LONG dispId, REFIID iid, DWORD locale, WORD flags, void* params,
                         VARIANT* result, void* exception, UINT* argumentError) = 0;

protected:
  ~IPackageListParser() = default;
};

inline constexpr IID IID_IListreader = IListreader::kIid;
inline constexpr IID IID_IPackageListParser = IPackageListParser::kIid;

namespace catalog {

/// Class of the catalogue store, ProgID "Listreader.CatalogParser.1".
inline constexpr CLSID kClsidCatalogParser = com::GuidLiteral("{45B9BC5A-6598-47FD-A7BC-60C256993AD9}");
/// Class of the package list parser, ProgID "Listreader.PackageListParser.1".
inline constexpr CLSID kClsidPackageListParser = com::GuidLiteral("{1D553035-4137-4753-BC99-19188EED1AD7}");

} // namespace catalog
