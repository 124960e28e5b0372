#pragma once
// What the document and page manager serves the page plug-ins of its host: the action codes a
// component's configuration declares (IPMLInfo), the walk over component records and their
// parameter tables (IPagePluginList, with the iterator handed over by IPageObject::LoadPagePlugin),
// and the page events of its connection point (IPagePluginListEventSink). [UI thread]

#include "content/pages/ComponentRecord.h"
#include "platform/com/Bstr.h"
#include "platform/com/Unknown.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pages {

/// The strings of one IPMLInfo::GetPageInfo answer and the read position in them.
struct PageInfoList {
  std::vector<std::string> strings;
  std::size_t next = 0;
};

} // namespace pages

struct IPMLInfo : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{D1783785-85B6-445A-8C35-29AC789A1D44}");
  /// The action codes the configuration of `component` declares; E_FAIL (and null) without a
  /// navigation manager or a configuration. The caller frees the block with FreePageInfo.
  virtual HRESULT GetPageInfo(GUID component, pages::PageInfoList** block) = 0;
  /// The next string of `block`; E_FAIL and null at its end or for a null block.
  virtual HRESULT GetInfoString(pages::PageInfoList* block, BSTR* text) = 0;
  /// Frees `block`; E_FAIL for null.
  virtual HRESULT FreePageInfo(pages::PageInfoList* block) = 0;

 protected:
  ~IPMLInfo() = default;
};

/// Every method but CreateIterator takes the address of the caller's iterator handle. Answers
/// that report a truth are 1 for yes and 0 for no.
struct IPagePluginList : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{09C277C7-ED91-47BC-87A8-348A0D9AE1AD}");
  /// A new iterator over the current page's components (null when memory runs out).
  virtual HRESULT CreateIterator(pages::CPagePluginIterator** iterator) = 0;
  /// Deletes the iterator (the handle itself is left as it is). S_OK.
  virtual HRESULT DestroyIterator(pages::CPagePluginIterator** iterator) = 0;
  /// 1 at the end (outputs untouched); else resets both cursors, gives the record's two object
  /// references (no reference added) and the cursors of the second and the first table; 0.
  virtual HRESULT GetCurrent(pages::CPagePluginIterator** iterator, IUnknown** first, IUnknown** second,
                             pages::ParameterCursor** secondCursor, pages::ParameterCursor** firstCursor) = 0;
  /// Moves to the next record; 1 when that is the end.
  virtual HRESULT MoveNext(pages::CPagePluginIterator** iterator) = 0;
  virtual HRESULT IsDone(pages::CPagePluginIterator** iterator) = 0;
  /// Whether `cursor` stands at its table's end; 1 for a cursor of another iterator.
  virtual HRESULT IsCursorDone(pages::CPagePluginIterator** iterator, pages::ParameterCursor* cursor) = 0;
  /// The value of `name` in the current record's second table: 0 and a copy; 1 when missing.
  virtual HRESULT FindSecondName(pages::CPagePluginIterator** iterator, LPCOLESTR name, BSTR* value) = 0;
  /// The same in the first table (the component's parameters).
  virtual HRESULT FindFirstName(pages::CPagePluginIterator** iterator, LPCOLESTR name, BSTR* value) = 0;
  /// Copies of the name and value the cursor stands on. S_OK; E_FAIL at the table's end or for
  /// a cursor of another iterator.
  virtual HRESULT GetEntryStrings(pages::CPagePluginIterator** iterator, pages::ParameterCursor** cursor, BSTR* name,
                                  BSTR* value) = 0;
  /// Moves the cursor to the next entry in name order; 1 when it reached the end (and for a
  /// cursor of another iterator).
  virtual HRESULT NextEntry(pages::CPagePluginIterator** iterator, pages::ParameterCursor** cursor) = 0;

 protected:
  ~IPagePluginList() = default;
};

/// Page events: 0 a navigation is about to start (a non-zero answer cancels it), 1 the main
/// window is closing, 2 a page has loaded, 3 a page has loaded while a saved file waits.
struct IPagePluginListEventSink : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{87B153D2-256F-43D1-997E-B16BA202D2AC}");
  virtual HRESULT OnPagePluginListEvent(int code) = 0;

 protected:
  ~IPagePluginListEventSink() = default;
};
