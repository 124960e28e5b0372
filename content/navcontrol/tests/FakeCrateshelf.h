/*
 * Answers the control's library calls from public containers that a test fills before the control
 * reads them. A GUID arrives as a BSTR, is turned into a QString and looked up in a set or map, so
 * the test can change an answer between two calls. Keyword and query calls wrap the test's data in
 * new COM objects, each with a cursor of its own, so one reader does not move another. Calls worth
 * checking leave a trace in the recording fields. Calls outside this small part answer E_NOTIMPL,
 * so a control that starts to use one gets a failure and not an invented answer.
 */
#pragma once
// The package library in its least form for the control's tests: which packages it holds and
// has installed, which are books, their summaries, the group list, one active classification
// of keyword objects, the keyword list and the packages a keyword query finds. It records the
// notifyee windows and the words of every keyword query.

#include "content/library/IKeyword.h"
#include "content/library/ILibraryPackage.h"
#include "content/library/IPackageResultList.h"
#include "content/library/StringList.h"
#include "content/navcontrol/BstrString.h"
#include "content/navigation/tests/FakeLibrary.h"
#include "content/navigation/tests/StubLibraryPackage.h"

#include <QMap>
#include <QSet>
#include <QStringList>

#include <vector>

namespace navcontrol::testing {

/// A package of a query result: a GUID, a title and a first page URL.
class FakePackage final : public navigation::testing::StubLibraryPackage {
 public:
  FakePackage(QString guid, QString title, QString firstPage)
      : m_guid(std::move(guid)), m_title(std::move(title)), m_firstPage(std::move(firstPage)) {}
  // The comma operator stores the text first and then yields S_OK; the one-line getters in these
  // fakes are built this way. By COM convention the caller frees the BSTR.
  HRESULT GetGUID(BSTR* value) override { return *value = NewBstr(m_guid), S_OK; }
  HRESULT GetPackageTitle(BSTR* value) override { return *value = NewBstr(m_title), S_OK; }
  HRESULT GetFirstPageURL(BSTR* value) override { return *value = NewBstr(m_firstPage), S_OK; }

 private:
  QString m_guid;
  QString m_title;
  QString m_firstPage;
};

/// A result list over packages made in the test.
class FakeResultList final : public com::ComObject<IPackageResultList> {
 public:
  explicit FakeResultList(std::vector<com::ComPtr<ILibraryPackage>> packages) : m_packages(std::move(packages)) {}
  HRESULT Reset() override { return m_cursor = 0, S_OK; }
  // With two packages the answers are 1, 1 and 0 for cursors 0, 1 and 2; an empty list answers 0
  // at once.
  HRESULT MoreAvailable(LONG* more) override { return *more = m_cursor < m_packages.size(), S_OK; }
  // The temporary pointer takes a reference of its own and Detach passes it to the caller, so the
  // list still holds its package after the caller releases.
  HRESULT CurrentItem(ILibraryPackage** package) override {
    // Past the end *package is not written, so the caller must look at the result first.
    if (m_cursor >= m_packages.size()) return E_FAIL;
    *package = com::ComPtr<ILibraryPackage>(m_packages[m_cursor]).Detach();
    return S_OK;
  }
  // The cursor may run past the end: MoreAvailable and CurrentItem compare with the size, so this
  // needs no check.
  HRESULT Next() override { return ++m_cursor, S_OK; }
  HRESULT GetCount(INT* count) override { return *count = static_cast<INT>(m_packages.size()), S_OK; }
  // Clears only this list's vector. The cursor stays where it is, and with size 0 each cursor
  // value counts as the end.
  HRESULT Empty() override { return m_packages.clear(), S_OK; }
  HRESULT ResetGuidIterator() override { return E_NOTIMPL; }
  HRESULT MoreGuidsAvailable(LONG*) override { return E_NOTIMPL; }
  HRESULT CurrentGuid(BSTR*) override { return E_NOTIMPL; }
  HRESULT NextGuid() override { return E_NOTIMPL; }
  HRESULT IsEmpty(LONG*) override { return E_NOTIMPL; }
  HRESULT AddPackage(BSTR) override { return E_NOTIMPL; }
  HRESULT SetName(BSTR) override { return E_NOTIMPL; }
  HRESULT GetName(BSTR*) override { return E_NOTIMPL; }
  HRESULT SetSortableName(BSTR) override { return E_NOTIMPL; }
  HRESULT GetSortableName(BSTR*) override { return E_NOTIMPL; }
  HRESULT GetOrdinal(INT*) override { return E_NOTIMPL; }
  HRESULT SetOrdinal(INT) override { return E_NOTIMPL; }
  HRESULT GetPackageAt(INT, ILibraryPackage**) override { return E_NOTIMPL; }
  HRESULT IsBookGroup(LONG*) override { return E_NOTIMPL; }
  HRESULT SetBookGroup(LONG) override { return E_NOTIMPL; }

 private:
  std::vector<com::ComPtr<ILibraryPackage>> m_packages;
  std::size_t m_cursor = 0;
};

/// One keyword of the active classification: its stored name and its places (URL, title).
struct FakeKeyword {
  QString name;
  // The order within a pair matters: GetNextAssoc hands out first as the URL and second as the
  // title.
  std::vector<std::pair<QString, QString>> places;
};

/// A keyword object over places made in the test.
class FakeKeywordObject final : public com::ComObject<IKeyword> {
 public:
  explicit FakeKeywordObject(std::vector<std::pair<QString, QString>> places) : m_places(std::move(places)) {}
  HRESULT ResetIterator() override { return m_position = 0, S_OK; }
  HRESULT MoreAvailable(LONG* more) override { return *more = m_position < m_places.size(), S_OK; }
  // URL and title must come from the same place, so the position moves on only in the second read.
  // After a failure it is unchanged.
  HRESULT GetNextAssoc(BSTR* url, BSTR* title) override {
    if (m_position >= m_places.size()) return E_FAIL;
    *url = NewBstr(m_places[m_position].first);
    *title = NewBstr(m_places[m_position++].second);
    return S_OK;
  }
  HRESULT GetKeyword(BSTR*) override { return E_NOTIMPL; }
  HRESULT SetKeyword(BSTR) override { return E_NOTIMPL; }
  HRESULT GetPackageCount(LONG*) override { return E_NOTIMPL; }
  HRESULT GetNextAssocIndices(LONG*, LONG*) override { return E_NOTIMPL; }
  HRESULT Add(IKeyword*) override { return E_NOTIMPL; }
  HRESULT AddPackage(BSTR, BSTR) override { return E_NOTIMPL; }
  HRESULT AddPackageIndices(LONG, LONG) override { return E_NOTIMPL; }
  HRESULT FindURL(BSTR, BSTR*) override { return E_NOTIMPL; }
  HRESULT HasUrl(BSTR, LONG*) override { return E_NOTIMPL; }
  HRESULT Trace() override { return S_OK; }

 private:
  std::vector<std::pair<QString, QString>> m_places;
  std::size_t m_position = 0;
};

/// The marker the library puts behind the GUID of an uninstalled package.
inline const QString kUninstalledMarker = QStringLiteral("(uninstalled)");

class FakeCrateshelf final : public navigation::testing::FakeLibrary {
 public:
  QSet<QString> held;       ///< PackageExists
  QSet<QString> installed;  ///< IsInstalled
  QSet<QString> books;      ///< IsBook
  QMap<QString, QString> summaries;
  // The positions carry meaning: IsValidClassificationKeyword accepts names from index 2 on, so
  // these two must stay in front and a test appends its classifications.
  QStringList groups{QStringLiteral("All Contents"), QStringLiteral("Installed Only")};
  QString classificationCode;  ///< empty: no active classification
  // Served whether or not classificationCode is set; a test that wants an active classification
  // fills both.
  std::vector<FakeKeyword> classification;
  QStringList keywords;
  // Handed out for every query, whatever its words, so a test sets the expected hits itself and
  // checks the words in queries.
  std::vector<com::ComPtr<ILibraryPackage>> matches;
  QStringList queries;         ///< the words of each keyword query, joined by '|'
  QStringList activated;       ///< SetActiveClassificationKeyword names
  std::vector<sys::HWND> notifyees;
  int keywordListReads = 0;

  HRESULT AddNotifyee(sys::HWND window) override { return notifyees.push_back(window), S_OK; }
  HRESULT RemoveNotifyee(sys::HWND window) override {
    // Removes each equal entry, so a window added twice is gone after one call; an unknown window
    // is no error.
    std::erase(notifyees, window);
    return S_OK;
  }
  HRESULT PackageExists(BSTR guid, LONG* exists) override { return *exists = held.contains(FromBstr(guid)), S_OK; }
  HRESULT IsInstalled(BSTR guid, LONG* value) override { return *value = installed.contains(FromBstr(guid)), S_OK; }
  HRESULT IsBook(BSTR guid, LONG* value) override { return *value = books.contains(FromBstr(guid)), S_OK; }
  HRESULT GetSummaryString(BSTR guid, BSTR* summary) override {
    // A GUID without a summary gives an empty text and still S_OK.
    return *summary = NewBstr(summaries.value(FromBstr(guid))), S_OK;
  }
  HRESULT GetUninstalledPackageURL(BSTR* url) override { return *url = NewBstr(kUninstalledMarker), S_OK; }
  HRESULT GetGroupCount(LONG* count) override { return *count = static_cast<LONG>(groups.size()), S_OK; }
  HRESULT GetGroupAt(LONG index, BSTR* group) override {
    if (index < 0 || index >= groups.size()) return E_FAIL;
    return *group = NewBstr(groups[index]), S_OK;
  }
  // indexOf gives -1 for an unknown name, 0 for "All Contents" and 1 for "Installed Only", all
  // refused; a group appended third has index 2 and is accepted.
  HRESULT IsValidClassificationKeyword(BSTR keyword, LONG* found) override {
    *found = groups.indexOf(FromBstr(keyword)) >= 2;
    return S_OK;
  }
  HRESULT SetActiveClassificationKeyword(BSTR keyword, LONG* found) override {
    // Only records the name: it is not checked against groups, and classificationCode stays as the
    // test set it.
    activated.push_back(FromBstr(keyword));
    return *found = 1, S_OK;
  }
  HRESULT GetActiveClassificationCode(BSTR* code) override {
    if (classificationCode.isEmpty()) return E_FAIL;
    return *code = NewBstr(classificationCode), S_OK;
  }
  HRESULT GetActiveClassificationKeywordCount(LONG* count) override {
    return *count = static_cast<LONG>(classification.size()), S_OK;
  }
  HRESULT GetActiveClassificationKeywordAt(LONG index, BSTR* name, IKeyword** keyword) override {
    // The index must lie between 0 and the count less one: at() throws std::out_of_range
    // otherwise, and the cast turns -1 into a huge index.
    const FakeKeyword& entry = classification.at(static_cast<std::size_t>(index));
    *name = NewBstr(entry.name);
    *keyword = com::MakeObject<FakeKeywordObject>(entry.places).Detach();
    return S_OK;
  }
  HRESULT GetKeywordCount(LONG* count) override { return *count = static_cast<LONG>(keywords.size()), S_OK; }
  HRESULT GetKeywordList(IStringList** list) override {
    // Counted on each call, so a test can tell a list kept by the control from one read again.
    ++keywordListReads;
    std::vector<std::u16string> texts;
    for (const QString& keyword : keywords) texts.push_back(keyword.toStdU16String());
    return library::StringList::CreateFrom(texts, list);
  }
  // The flags and the sort order are neither applied nor recorded; only the words are.
  HRESULT GetPackagesMatchingKeywordList(LONG all, LONG sortOrder, LONG ascending, LONG sheets, LONG books,
                                         IStringList* words, IPackageResultList** result) override {
    QStringList texts;
    for (const std::u16string& word : library::ReadRemainingStrings(words)) texts.push_back(QString::fromStdU16String(word));
    // The words "moon" and "light" are stored as "moon|light". A query without words still adds an
    // entry, so the length of queries is the number of queries.
    queries.push_back(texts.join(u'|'));
    *result = com::MakeObject<FakeResultList>(matches).Detach();
    return S_OK;
  }
};

/// A query result package.
inline com::ComPtr<ILibraryPackage> ResultPackage(const QString& guid, const QString& title, const QString& firstPage) {
  // The object made here lives to the end of the full expression, long enough for the returned
  // pointer to take its own reference.
  return com::ComPtr<ILibraryPackage>(com::MakeObject<FakePackage>(guid, title, firstPage).Get());
}

} // namespace navcontrol::testing
