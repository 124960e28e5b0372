// The package objects of the package library object: the cache by GUID, the populator that
// fills them from the catalogue, the bookkeeping and the index, and the book lookups.

#include "content/library/CrateshelfAccess.h"

#include "content/library/LibraryPackage.h"
#include "content/library/LibraryText.h"
#include "content/library/NodeRead.h"
#include "content/library/OwnedBstr.h"
#include "content/library/PackageTexts.h"
#include "content/library/StringList.h"
#include "content/navigation/StoreDocuments.h"
#include "content/navigation/XPathSteps.h"
#include "content/schema/CSchemaNode.h"
#include "content/schema/XPathSelect.h"
#include "platform/com/Border.h"

namespace library {

namespace {

/// The deepest group level at which a package's book is looked for.
constexpr int kMaxBookGroupDepth = 11;

// The temporary string lives until SetProperty returns, so the package must not keep the pointer
// itself.
HRESULT SetText(ILibraryPackage* package, INT key, std::u16string_view value) {
  return package->SetProperty(key, OwnedBstr(value).Get());
}

// Flags are stored as the texts "1" and "0", in the same property store as other values.
HRESULT SetFlag(ILibraryPackage* package, INT key, bool value) {
  return SetText(package, key, value ? u"1" : u"0");
}

/// `pattern` with each "%s" replaced by `argument` and "%%" by "%". The pattern comes from the
/// downloaded server configuration, so it is never used as a printf format.
std::u16string FillTemplate(std::u16string_view pattern, std::u16string_view argument) {
  // With argument "7", "a%sb%%" becomes "a7b%". A '%' at the very end or before another character
  // is copied unchanged.
  std::u16string filled;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u's') {
      // The argument goes straight to the output and is not scanned, so a "%s" inside it stays as
      // text.
      filled += argument;
      ++i;
    } else if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u'%') {
      filled += u'%';
      ++i;
    } else {
      filled += pattern[i];
    }
  }
  return filled;
}

std::u16string GuidOf(ILibraryPackage* package) {
  OwnedBstr guid;
  package->GetGUID(guid.Put());
  return guid.Text();
}

} // namespace

// Looks in the cache, makes the package without the lock when it is absent, then looks again while
// inserting. Unknown GUIDs are cached as null, so a repeated request fails without asking the
// catalogue until NotifyPackageAddedToCatalog drops the entry.
HRESULT CrateshelfAccess::GetLibraryPackage(BSTR guid, ILibraryPackage** libraryPackage) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || libraryPackage == nullptr) {
    return E_FAIL;
  }
  *libraryPackage = nullptr;
  const std::u16string key = FromBstr(guid);
  {
    std::lock_guard lock(m_cacheLock);
    if (const auto found = m_packages.find(key); found != m_packages.end()) {
      *libraryPackage = com::ComPtr<ILibraryPackage>(found->second).Detach();
      return *libraryPackage ? S_OK : E_FAIL;
    }
  }
  return com::CallAtBorder([&] {
    // Stays null when the catalogue does not know the GUID, and is cached like that.
    com::ComPtr<ILibraryPackage> made;
    // Filled outside the cache lock: population calls back into this object.
    if (parts->catalogue.PackageExists(key)) {
      made = com::ComPtr<ILibraryPackage>(com::MakeObject<LibraryPackage>().Get());
      made->Initialise(this, guid);
    }
    // Declared after `made`, so the lock is let go before an object that lost the race is
    // released.
    std::lock_guard lock(m_cacheLock);
    // A caller that filled the same GUID meanwhile wins, so every caller shares one object.
    const auto [entry, added] = m_packages.emplace(key, made);
    *libraryPackage = com::ComPtr<ILibraryPackage>(entry->second).Detach();
    return *libraryPackage ? S_OK : E_FAIL;
  });
}

// Only warms the cache, so the answer is S_OK even when the object is not ready or single packages
// fail.
HRESULT CrateshelfAccess::HintToObtainPackages(IStringList* guids) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || guids == nullptr) {
    return S_OK;
  }
  com::CallAtBorder([&] {
    std::vector<std::u16string> texts = ReadRemainingStrings(guids);
    VARIANT list = MakeStringArray(texts, VT_ARRAY | VT_VARIANT);
    // If sorting fails, the loop below works through the GUIDs in the order they were given.
    if (SUCCEEDED(parts->catalogue.SortGuidList(&list)) && (list.vt & VT_ARRAY) != 0) {
      texts = ReadVariantTexts(list.parray);
    }
    VariantClear(&list);
    for (const std::u16string& guid : texts) {
      com::ComPtr<ILibraryPackage> package;
      // The result is ignored so that one missing package does not stop the rest. The local
      // reference ends with each turn; the cache keeps its own.
      GetLibraryPackage(OwnedBstr(guid).Get(), package.Put());
    }
  });
  return S_OK;
}

// Tells "not purchased" from "could not find out": a package without an installed entry or with an
// unreadable configuration gives false with S_OK, while a failed package code lookup gives an
// error.
HRESULT CrateshelfAccess::PurchaseTest(Parts& parts, const std::u16string& guid, bool& purchased) {
  purchased = false;
  std::lock_guard lock(parts.bookkeepingLock);
  std::string folder;
  std::string configuration;
  const std::string text = Utf8(guid);
  // Compared with S_OK, so other success codes such as S_FALSE also count as no entry.
  if (parts.bookkeeping.GetPackageEntry(text, folder, configuration) != S_OK || folder.empty() ||
      configuration.empty()) {
    return S_OK;
  }
  std::string code;
  // Only the result counts here; the code itself is not used further.
  const HRESULT hr = parts.bookkeeping.GetPackageIDFromGuid(text, code);
  if (FAILED(hr)) {
    return hr;
  }
  const schema::XmlDocumentPtr document =
      navigation::ReadDataDocument(parts.bookkeeping.PackageStore(), configuration);
  if (document) {
    const std::optional<std::string> mode =
        navigation::AttributeOf(xmlDocGetRootElement(document->Get()), "Mode");
    // Must match exactly, case included; a missing Mode attribute means not purchased.
    purchased = mode && *mode == "Purchased";
  }
  return S_OK;
}

HRESULT CrateshelfAccess::PopulatePurchasedStatus(ILibraryPackage* package) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || package == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] {
    LONG publicDomain = FALSE;
    HRESULT hr = package->IsPublicDomain(&publicDomain);
    bool purchased = false;
    if (SUCCEEDED(hr)) {
      // Public domain packages count as purchased without looking at the configuration.
      if (publicDomain != FALSE) {
        purchased = true;
      } else {
        hr = PurchaseTest(*parts, GuidOf(package), purchased);
        if (FAILED(hr)) {
          purchased = false;
        }
      }
    }
    // Written on failure too, as "0", so the property has a value whatever error is returned.
    SetFlag(package, kPropertyPurchased, purchased);
    return hr;
  });
}

HRESULT CrateshelfAccess::PopulateBookInfo(ILibraryPackage* package) {
  if (!Ready() || package == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] {
    OwnedBstr title;
    package->GetPackageTitle(title.Put());
    LONG book = FALSE;
    // Only a definite no writes empty book texts. When IsBook itself fails, the lookup below is
    // still tried.
    if (SUCCEEDED(package->IsBook(&book)) && book == FALSE) {
      SetText(package, kPropertyBookName, u"");
      SetText(package, kPropertyChapter, u"");
      return S_OK;
    }
    OwnedBstr bookTitle;
    OwnedBstr chapter;
    const HRESULT hr = GetBookInfo(OwnedBstr(GuidOf(package)).Get(), bookTitle.Put(), chapter.Put());
    // A failed lookup leaves both properties as they were.
    if (SUCCEEDED(hr)) {
      SetText(package, kPropertyBookName, bookTitle.Text());
      SetText(package, kPropertyChapter, chapter.Text());
    }
    return hr;
  });
}

std::u16string CrateshelfAccess::ServerUrlFor(Parts& parts, const std::string& code,
                                              const std::u16string& packageCode) {
  std::string pattern;
  // The lock is recursive, so a caller that already holds it may call this.
  std::lock_guard lock(parts.bookkeepingLock);
  parts.bookkeeping.GetServerURL(code, pattern);
  // A pattern "buy?p=%s" and the code "123" give "buy?p=123"; an empty pattern gives an empty
  // address.
  return FillTemplate(Utf16(pattern), packageCode);
}

// Fills the package in an order that matters: the song and book flags come before
// PopulateBookInfo, which asks the package whether it is a book, and the public domain flag comes
// before PopulatePurchasedStatus, which asks for that. The bookkeeping lock is taken only for
// short reads, not across calls into the package.
HRESULT CrateshelfAccess::PopulatePackageInfo(ILibraryPackage* package) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || package == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] {
    const std::u16string guid = GuidOf(package);
    SetText(package, kPropertyTitle, parts->catalogue.GetPackageTitle(guid));

    com::ComPtr<IUnknown> summary;
    if (SUCCEEDED(parts->catalogue.GetPackageSummaryNode(guid, summary.Put())) && summary) {
      // Collected first and added after ReadNode has returned, so the package is not called in the
      // middle of the node read.
      std::vector<std::pair<std::u16string, std::u16string>> pages;
      const bool hasLayout = ReadNode(summary.Get(), [&](xmlNodePtr node) {
        xmlNodePtr layout = schema::SelectSingleNode(node, "Nerb:PackageLayoutSummary");
        if (layout == nullptr) {
          return false;
        }
        for (xmlNodePtr page : schema::SelectNodes(layout, "Nerb:PageSummary")) {
          // A page without a file name is left out; one without a title is kept with an empty
          // title.
          if (const std::optional<std::string> file = navigation::AttributeOf(page, "FileName")) {
            xmlNodePtr title = schema::SelectSingleNode(page, "Nerb:Title");
            pages.emplace_back(title ? Utf16(schema::CSchemaNode::NodeText(title)) : std::u16string(),
                               Utf16(*file));
          }
        }
        return true;
      });
      if (hasLayout) {
        for (const auto& [title, file] : pages) {
          package->AddPageInfo(OwnedBstr(title).Get(), OwnedBstr(file).Get());
        }
        // Set whenever the layout summary exists, even if it lists no pages; without a summary the
        // mark stays unset.
        SetText(package, kPropertyPagesFilled, u"true");
      }
    }

    // Starts as FALSE, so a package whose kind cannot be determined is filled in as a song.
    LONG book = FALSE;
    IsBook(OwnedBstr(guid).Get(), &book);
    SetFlag(package, kPropertySong, book == FALSE);
    SetFlag(package, kPropertyBook, book != FALSE);
    PopulateBookInfo(package);

    const std::u16string treeTitle = parts->catalogue.GetPackageTreeTitle(guid);
    OwnedBstr bookName;
    INT chapter = 0;
    if (SUCCEEDED(package->GetBookInfo(bookName.Put(), &chapter))) {
      const std::u16string name = bookName.Text();
      // Book "Hymns" and tree title "Part 2" give "Hymns: Part 2"; without a book name the tree
      // title stands alone.
      SetText(package, kPropertyListTitle, name.empty() ? treeTitle : name + u": " + treeTitle);
    }

    std::string firstPage;
    {
      std::lock_guard lock(parts->bookkeepingLock);
      parts->layoutParser.GetFirstPageURL(Utf8(guid), firstPage);
    }
    SetText(package, kPropertyFirstPageUrl, Utf16(firstPage));
    SetFlag(package, kPropertyPublicDomain, parts->engine->IsPublicDomain(guid));

    std::string code;
    {
      std::lock_guard lock(parts->bookkeepingLock);
      parts->bookkeeping.GetPackageIDFromGuid(Utf8(guid), code);
    }
    // Without a package code the two addresses and the code property are not set at all.
    if (!code.empty()) {
      const std::u16string packageCode = Utf16(code);
      SetText(package, kPropertyPurchaseUrl, ServerUrlFor(*parts, "AddToCart", packageCode));
      SetText(package, kPropertyWebsiteUrl, ServerUrlFor(*parts, "DownloadPackage", packageCode));
      SetText(package, kPropertyPackageCode, packageCode);
    }
    PopulatePurchasedStatus(package);

    // Fills the common keyword properties now, so that sorting reads them from the cache.
    for (auto getter : {&ILibraryPackage::GetAuthor, &ILibraryPackage::GetInstrument,
                        &ILibraryPackage::GetArtist, &ILibraryPackage::GetPublisher,
                        &ILibraryPackage::GetCopyright, &ILibraryPackage::GetSummary,
                        &ILibraryPackage::GetDifficulty}) {
      VARIANT value{};
      (package->*getter)(&value);
      VariantClear(&value);
    }
    return S_OK;
  });
}

// The property name is itself the XPath evaluated on the package's node, and also the key under
// which the texts found are stored.
HRESULT CrateshelfAccess::PopulateNerbProperty(ILibraryPackage* package, BSTR property) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || package == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] {
    com::ComPtr<IUnknown> node;
    if (FAILED(parts->catalogue.GetPackageNode(GuidOf(package), node.Put())) || !node) {
      return E_FAIL;
    }
    const std::string path = Utf8(FromBstr(property));
    // Tells a node that could not be read from a path without matches. The first fails; the second
    // stores an empty array as a valid answer.
    bool selected = false;
    const std::vector<std::u16string> texts = ReadNode(node.Get(), [&](xmlNodePtr element) {
      std::vector<std::u16string> found;
      for (xmlNodePtr match : schema::SelectNodes(element, path)) {
        found.push_back(Utf16(schema::CSchemaNode::NodeText(match)));
      }
      selected = true;
      return found;
    });
    if (!selected) {
      return E_FAIL;
    }
    VARIANT value = MakeStringArray(texts);
    const HRESULT hr = package->SetNerbProperty(property, value);
    // The array is still owned here after SetNerbProperty and has to be freed whatever that call
    // answered.
    VariantClear(&value);
    return hr;
  });
}

HRESULT CrateshelfAccess::PopulatePrice(ILibraryPackage* package) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || package == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] {
    // Read before the old price is cleared, so an exception in the catalogue leaves the old one in
    // place.
    const std::u16string price = parts->catalogue.GetPackagePrice(GuidOf(package));
    package->ClearProperty(kPropertyPrice);
    return SetText(package, kPropertyPrice, price);
  });
}

// Finds the group holding the package in the package tree; the group's title is the book title and
// the package's position in it is the chapter. The outputs are set only when a group with a title
// is found.
HRESULT CrateshelfAccess::FindBookInfo(Parts& parts, const std::u16string& guid,
                                       std::u16string& title, std::u16string& chapter) {
  com::ComPtr<schema::IXmlNode> tree;
  std::string code;
  {
    // Covers only fetching the tree and the code. The local reference keeps the tree alive for the
    // search that follows without the lock.
    std::lock_guard lock(parts.bookkeepingLock);
    if (FAILED(parts.bookkeeping.GetPackageTree(tree)) || !tree ||
        FAILED(parts.bookkeeping.GetPackageIDFromGuid(Utf8(guid), code)) || code.empty()) {
      return E_FAIL;
    }
  }
  const bool found = ReadNode(tree.Get(), [&](xmlNodePtr root) {
    // The code is quoted as an XPath literal, so quotation marks in it cannot break the
    // expression.
    std::string path = "Nerb:PackageNode[@PackageCode=" + navigation::QuoteXPathLiteral(code) + "]";
    for (int depth = 1; depth <= kMaxBookGroupDepth; ++depth) {
      // Each turn puts one more group level in front: depth 1 finds a package in a group directly
      // below the root, depth 2 one in a subgroup. The shallowest match wins, and a package
      // outside any group is not found.
      path = "Nerb:PackageGroupNode/" + path;
      xmlNodePtr node = schema::SelectSingleNode(root, path);
      if (node == nullptr) {
        continue;
      }
      xmlNodePtr groupTitle = schema::SelectSingleNode(node->parent, "Nerb:Title");
      // A group without a title ends the search as not found; deeper levels are not tried.
      if (groupTitle == nullptr) {
        return false;
      }
      title = Utf16(schema::CSchemaNode::NodeText(groupTitle));
      // Counts the packages before this one in the same group, so chapters start at 0: the third
      // package gets "2". Subgroups in between are not counted.
      chapter = Utf16(std::to_string(
          schema::SelectNodes(node, "preceding-sibling::Nerb:PackageNode").size()));
      return true;
    }
    return false;
  });
  if (!found) {
    return E_FAIL;
  }
  // Remembers the title for a listed book that has none yet, so GetBookTitle can answer from the
  // list next time without searching the tree.
  if (parts.engine->BookList().Contains(guid) && !parts.engine->BookList().HasTitle(guid)) {
    parts.engine->BookList().SetTitleIfPresent(guid, title);
  }
  return S_OK;
}

HRESULT CrateshelfAccess::GetBookInfo(BSTR guid, BSTR* bookTitle, BSTR* chapter) {
  if (bookTitle == nullptr || chapter == nullptr) {
    return E_POINTER;
  }
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] {
    std::u16string title;
    std::u16string number;
    HRESULT hr = FindBookInfo(*parts, FromBstr(guid), title, number);
    // The result is assigned inside the condition, so a title that cannot be handed out skips the
    // chapter and its error reaches the caller.
    if (SUCCEEDED(hr) && SUCCEEDED(hr = HandOutText(title, bookTitle))) {
      hr = HandOutText(number, chapter);
    }
    return hr;
  });
}

HRESULT CrateshelfAccess::GetBookTitle(BSTR guid, BSTR* bookTitle) {
  if (bookTitle == nullptr) {
    return E_POINTER;
  }
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts) {
    return E_FAIL;
  }
  std::u16string title;
  // The index's book list is asked first because the fallback has to search the whole package
  // tree.
  if (parts->engine->BookList().GetTitle(FromBstr(guid), title)) {
    return HandOutText(title, bookTitle);
  }
  // GetBookInfo refuses a null output, so the unwanted chapter goes into a string that frees
  // itself.
  OwnedBstr chapter;
  return GetBookInfo(guid, bookTitle, chapter.Put());
}

HRESULT CrateshelfAccess::HandOutBookkeepingText(BSTR key, BSTR* out, BookkeepingRead read) {
  const std::shared_ptr<Parts> parts = Ready();
  if (!parts || out == nullptr) {
    return E_FAIL;
  }
  return com::CallAtBorder([&] {
    std::string text;
    HRESULT hr = E_FAIL;
    {
      std::lock_guard lock(parts->bookkeepingLock);
      hr = read(*parts, Utf8(FromBstr(key)), text);
    }
    // The text is handed out even when the read failed, so the caller may get a string together
    // with an error code. A failed hand-out takes precedence over the read's result, and other
    // success codes of the read pass through.
    const HRESULT made = HandOutText(Utf16(text), out);
    return FAILED(made) ? made : hr;
  });
}

HRESULT CrateshelfAccess::GetFirstPageURL(BSTR guid, BSTR* url) {
  // The lambda must capture nothing, since it is passed as a plain function pointer; what it needs
  // comes in through its parameters.
  return HandOutBookkeepingText(guid, url, [](Parts& parts, const std::string& key, std::string& text) {
    return parts.layoutParser.GetFirstPageURL(key, text);
  });
}

HRESULT CrateshelfAccess::GetServerURL(BSTR lookup, BSTR* url) {
  return HandOutBookkeepingText(lookup, url, [](Parts& parts, const std::string& key, std::string& text) {
    // Gives the configured text as it stands: a "%s" in it is left for the caller, unlike in
    // ServerUrlFor.
    return parts.bookkeeping.GetServerURL(key, text);
  });
}

} // namespace library
