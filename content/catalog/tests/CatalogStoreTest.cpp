// The catalogue store object: routing of written nodes, the current pair, lookups and lists.
#include "content/catalog/HashGuidText.h"
#include "content/catalog/tests/CatalogFixture.h"
#include "platform/com/WideText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <chrono>
#include <functional>
#include <thread>

namespace catalog::testing {
namespace {

// Wraps the store calls that the cases repeat. Each helper checks the result code itself, so that
// a case can go straight on with the value.
class CatalogStoreTest : public CatalogFixture {
public:
  void WriteNodeOk(IListreader& store, const std::string& xml) {
    // A failed ASSERT leaves only this helper, not the case that called it, so the case runs on
    // after a refused write.
    ASSERT_EQ(store.WriteNode(MakeNode(xml).Get()), S_OK) << xml;
  }
  /// The node of `guid`, or null.
  com::ComPtr<IUnknown> PackageNode(IListreader& store, const std::string& guid, HRESULT expected = S_OK) {
    com::ComPtr<IUnknown> node;
    EXPECT_EQ(store.GetPackageNode(Bstr(guid), node.Put()), expected) << guid;
    return node;
  }
  /// The package and summary nodes of `guid`, fetched together as the index pass does.
  std::pair<com::ComPtr<IUnknown>, com::ComPtr<IUnknown>> PackageAndSummary(IListreader& store,
                                                                            const std::string& guid) {
    com::ComPtr<IUnknown> package, summary;
    EXPECT_EQ(store.GetPackageAndSummaryNodes(Bstr(guid), package.Put(), summary.Put()), S_OK) << guid;
    return {package, summary};
  }
  int FileNumber(IListreader& store, const std::string& guid) {
    // No file has this number, so a call that returns S_OK without setting the result still shows.
    int number = -7;
    EXPECT_EQ(store.GetFilenumForGuid(Bstr(guid), &number), S_OK) << guid;
    return number;
  }
  std::vector<std::string> Listed(IListreader& store) {
    std::vector<std::string> guids;
    ULONG index = 0;
    EXPECT_EQ(store.GetPackageStart(&index), S_OK);
    Bstr id;
    Bstr guid;
    // Any result but S_OK ends the walk, an error as well as the S_FALSE at the end; the callers
    // notice a walk cut short when they use the list. Put frees the texts of the round before.
    while (store.GetNextPackage(id.Put(), guid.Put(), &index) == S_OK) {
      guids.push_back(guid.Utf8());
    }
    return guids;
  }
  /// The GUIDs of the Package children of `parent`, in order.
  static std::vector<std::string> ChildGuids(xmlNodePtr parent) {
    std::vector<std::string> guids;
    for (xmlNodePtr child = parent->children; child; child = child->next) {
      if (child->type == XML_ELEMENT_NODE) {
        xmlChar* guid = xmlGetNoNsProp(child, BAD_CAST "GUID");
        // An element without a GUID becomes an empty entry instead of being skipped, so that it
        // shows up when the order is compared.
        guids.push_back(guid ? reinterpret_cast<const char*>(guid) : "");
        xmlFree(guid);
      }
    }
    return guids;
  }
};

// The cases are independent: the loop at the end gives each an emptied folder and a new store, and
// `what` names the one that failed.
TEST_F(CatalogStoreTest, BehavesAsDocumentedInEachCase) {
  struct Case {
    const char* what;
    std::function<void(CatalogStoreTest&, IListreader&)> check;
  } cases[] = {
      {"the 65th new package opens file number 2",
       [](CatalogStoreTest& t, IListreader& store) {
         // A pair of files holds 64 packages, so the checks look at both sides of the border: 64
         // is the last of file 1 and 65 the first of file 2.
         for (int i = 1; i <= 65; ++i) t.WriteNodeOk(store, PackageXml(GuidOf(i), "P" + std::to_string(i)));
         EXPECT_EQ(t.FileNumber(store, GuidOf(1)), 1);
         EXPECT_EQ(t.FileNumber(store, GuidOf(64)), 1);
         EXPECT_EQ(t.FileNumber(store, GuidOf(65)), 2);
         ULONG count = 0;
         EXPECT_EQ(store.PackageCount(&count), S_OK);
         EXPECT_EQ(count, 65u);
       }},
      {"a Package without GUID stores nothing",
       [](CatalogStoreTest& t, IListreader& store) {
         // WriteNode accepts the node with S_OK and yet nothing may change. The count and the
         // dirty flag start at 9, so that a call that leaves them unset cannot pass for a 0.
         t.WriteNodeOk(store, "<Nerb:Package xmlns:Nerb=\"urn:schemas-corvane:nerb\" PackageCode=\"P\"/>");
         ULONG count = 9;
         EXPECT_EQ(store.PackageCount(&count), S_OK);
         EXPECT_EQ(count, 0u);
         LONG dirty = 9;
         EXPECT_EQ(store.IsDirty(&dirty), S_OK);
         EXPECT_EQ(dirty, 0);
       }},
      {"a package and its summary share a pair and come back without a file read",
       [](CatalogStoreTest& t, IListreader& store) {
         t.WriteNodeOk(store, PackageXml(GuidOf(1), "P1"));
         t.WriteNodeOk(store, SummaryXml(GuidOf(1)));
         // With no file on disk, the two nodes fetched next can come only from the pair in memory.
         EXPECT_FALSE(t.Exists("PackageCatalogPk1.xml")) << "nothing written yet";
         com::ComPtr<IUnknown> package, summary;
         ASSERT_EQ(store.GetPackageAndSummaryNodes(Bstr(GuidOf(1)), package.Put(), summary.Put()), S_OK);
         EXPECT_EQ(AttributeOf(package.Get(), "PackageCode"), "P1");
         EXPECT_EQ(AttributeOf(summary.Get(), "GUID"), GuidOf(1));
         EXPECT_EQ(store.GetPackageAndSummaryNodes(Bstr(GuidOf(1)), nullptr, nullptr), E_POINTER);
       }},
      {"a package written again moves to the end; a catalogue-level element keeps its place",
       [](CatalogStoreTest& t, IListreader& store) {
         for (int i = 1; i <= 3; ++i) t.WriteNodeOk(store, PackageXml(GuidOf(i), "P" + std::to_string(i)));
         t.WriteNodeOk(store, PackageXml(GuidOf(1), "P1", "2025-01-01T00:00:00", "again"));
         // The node handed out is part of the store's own tree, so its parent shows the order of
         // the packages without a flush: written as 1, 2, 3 and then 1 again, they stand as 2, 3,
         // 1.
         const auto node = t.PackageNode(store, GuidOf(1));
         EXPECT_EQ(ChildGuids(ElementOf(node.Get())->parent),
                   (std::vector<std::string>{GuidOf(2), GuidOf(3), GuidOf(1)}));
         const char* ns = " xmlns:Nerb=\"urn:schemas-corvane:nerb\"";
         t.WriteNodeOk(store, std::string("<Nerb:ComponentList") + ns + "/>");
         t.WriteNodeOk(store, std::string("<Nerb:PermittedDomainList") + ns + "/>");
         // The second ComponentList takes the place of the first. It therefore stays ahead of
         // PermittedDomainList, and the root ends with two children, not three.
         t.WriteNodeOk(store, std::string("<Nerb:ComponentList") + ns + " Version=\"2\"/>");
         com::ComPtr<IUnknown> top;
         ASSERT_EQ(store.GetTopNode(top.Put()), S_OK);
         xmlNodePtr first = xmlFirstElementChild(ElementOf(top.Get()));
         ASSERT_NE(first, nullptr);
         EXPECT_STREQ(reinterpret_cast<const char*>(first->name), "ComponentList");
         // The root has a Version of its own, which the Version 2 written on its child must leave
         // alone.
         EXPECT_EQ(AttributeOf(top.Get(), "Version"), "1.0");
         com::ComPtr<IUnknown> list;
         ASSERT_EQ(store.GetTopLevelChild(Bstr("Nerb:ComponentList"), list.Put()), S_OK);
         EXPECT_EQ(AttributeOf(list.Get(), "Version"), "2");
         EXPECT_EQ(xmlChildElementCount(ElementOf(top.Get())), 2u);
       }},
      {"an unknown GUID fails and leaves the current package",
       [](CatalogStoreTest& t, IListreader& store) {
         t.WriteNodeOk(store, PackageXml(GuidOf(1), "P1"));
         // Holding `before` keeps its document alive, so an element parsed anew could not have the
         // same address. That makes the comparison of pointers below a proof that nothing was
         // loaded again.
         const auto before = t.PackageNode(store, GuidOf(1));
         t.PackageNode(store, GuidOf(99), E_FAIL);
         const auto after = t.PackageNode(store, GuidOf(1));
         EXPECT_EQ(ElementOf(after.Get()), ElementOf(before.Get())) << "still current, no reload";
       }},
      {"the pair left last comes back without a file read unless its file changed since",
       [](CatalogStoreTest& t, IListreader& store) {
         for (int i = 1; i <= 65; ++i) t.WriteNodeOk(store, PackageXml(GuidOf(i), "P" + std::to_string(i)));
         ASSERT_EQ(store.FlushFileChanges(), S_OK);
         // Writing package 65 moved the store on to pair 2, so this fetch goes back to pair 1. The
         // step to 65 and back that follows must then find the very same document.
         const auto read = t.PackageNode(store, GuidOf(1));
         t.PackageNode(store, GuidOf(65));
         const auto kept = t.PackageNode(store, GuidOf(1));
         EXPECT_EQ(ElementOf(kept.Get()), ElementOf(read.Get())) << "the kept pair, no reload";
         // Pair 1 is left once more, so that its file changes while the pair is a kept one and not
         // the current one.
         t.PackageNode(store, GuidOf(65));
         std::string file = t.Read("PackageCatalogPk1.xml");
         const std::size_t code = file.find("PackageCode=\"P1\"");
         ASSERT_NE(code, std::string::npos);
         // The 16 characters replaced are the attribute with its quotes. The new text has 17, so
         // the file's size changes along with its content.
         t.Write("PackageCatalogPk1.xml", file.replace(code, 16, "PackageCode=\"Q11\""));
         EXPECT_EQ(AttributeOf(t.PackageNode(store, GuidOf(1)).Get(), "PackageCode"), "Q11")
             << "a file changed on disk is read again";
       }},
      {"a GUID with a file number but no Package fails; the earlier package is found again",
       [](CatalogStoreTest& t, IListreader& store) {
         t.WriteNodeOk(store, PackageXml(GuidOf(1), "P1"));
         // A summary alone is enough to give a GUID a file number. The lookup for GUID 2 therefore
         // succeeds, and the fetch fails only when pair 1 turns out to hold no Package for it.
         t.WriteNodeOk(store, SummaryXml(GuidOf(2)));
         EXPECT_EQ(t.FileNumber(store, GuidOf(2)), 1);
         t.PackageNode(store, GuidOf(2), E_FAIL);
         EXPECT_EQ(AttributeOf(t.PackageNode(store, GuidOf(1)).Get(), "PackageCode"), "P1");
       }},
      {"sorting drops unknown GUIDs and orders by file number",
       [](CatalogStoreTest& t, IListreader& store) {
         // Packages 1 to 64 are in file 1, 65 and 66 in file 2. The input 66, 500, 2, 65 thus
         // loses 500, then 2 comes first for its file, and 66 stays ahead of 65 because the sort
         // keeps the input order among equal file numbers.
         for (int i = 1; i <= 66; ++i) t.WriteNodeOk(store, PackageXml(GuidOf(i), "P" + std::to_string(i)));
         VARIANT list;
         VariantInit(&list);
         list.vt = VT_ARRAY | VT_VARIANT;
         list.parray = SafeArrayCreateVector(VT_VARIANT, 0, 4);
         const std::string input[] = {GuidOf(66), GuidOf(500), GuidOf(2), GuidOf(65)};
         for (LONG i = 0; i < 4; ++i) {
           VARIANT text;
           text.vt = VT_BSTR;
           const std::wstring wide = com::FromUtf8(input[i]);
           text.bstrVal = SysAllocString(wide.c_str());
           ASSERT_EQ(SafeArrayPutElement(list.parray, &i, &text), S_OK);
           // SafeArrayPutElement stores a copy of its own, so the local string has to be freed in
           // each round.
           VariantClear(&text);
         }
         ASSERT_EQ(store.SortGuidList(&list), S_OK);
         ASSERT_EQ(list.vt, VT_ARRAY | VT_VARIANT);
         ASSERT_EQ(list.parray->rgsabound[0].cElements, 3u) << "the unknown GUID is dropped";
         // Direct access to the elements works because the array is a vector of VARIANTs. The
         // strings belong to the list and are gone after VariantClear.
         const auto* values = static_cast<VARIANT*>(list.parray->pvData);
         EXPECT_EQ(com::ToUtf8(values[0].bstrVal), GuidOf(2));
         EXPECT_EQ(com::ToUtf8(values[1].bstrVal), GuidOf(66)) << "input order within file 2";
         EXPECT_EQ(com::ToUtf8(values[2].bstrVal), GuidOf(65));
         EXPECT_EQ(VariantClear(&list), S_OK);
         EXPECT_EQ(store.SortGuidList(nullptr), E_FAIL);

         ASSERT_EQ(store.GetGuidList(&list), S_OK);
         ASSERT_EQ(list.parray->rgsabound[0].cElements, 66u);
         // Index 65 is the last of 66 entries: the full listing follows the order of writing here.
         EXPECT_EQ(com::ToUtf8(static_cast<VARIANT*>(list.parray->pvData)[65].bstrVal), GuidOf(66));
         EXPECT_EQ(VariantClear(&list), S_OK);
       }},
      {"ReadGuids hands over the listing order of GetGuidList and stops at the receiver's failure",
       [](CatalogStoreTest& t, IListreader& store) {
         for (int i = 1; i <= 66; ++i) t.WriteNodeOk(store, PackageXml(GuidOf(i), "P" + std::to_string(i)));
         // Takes GUIDs until it holds `limit`, refuses the next one, then takes any again.
         struct Receiver final : IGuidReceiver {
           // The largest size_t, a number of GUIDs never reached, so a receiver left at its
           // default refuses nothing.
           std::size_t limit = static_cast<std::size_t>(-1);
           bool refused = false;
           std::vector<std::string> guids;
           HRESULT TakeGuid(const char16_t* units, ULONG length) override {
             // Only one GUID is refused. Were the store to go on after the failure, the later
             // GUIDs would be taken and would spoil the comparison with the first three of the
             // listing.
             if (guids.size() == limit && !refused) {
               refused = true;
               return E_ABORT;
             }
             // The units come with a length, so the text is built from exactly that many and no
             // terminating null is assumed. It is copied, as the receiver keeps it after the call.
             guids.push_back(com::ToUtf8(com::FromUtf16(std::u16string_view(units, length))));
             return S_OK;
           }
         };
         Receiver all;
         ASSERT_EQ(store.ReadGuids(&all), S_OK);
         VARIANT list;
         VariantInit(&list);
         ASSERT_EQ(store.GetGuidList(&list), S_OK);
         std::vector<std::string> listed;
         for (ULONG i = 0; i < list.parray->rgsabound[0].cElements; ++i) {
           listed.push_back(com::ToUtf8(static_cast<VARIANT*>(list.parray->pvData)[i].bstrVal));
         }
         EXPECT_EQ(VariantClear(&list), S_OK);
         EXPECT_EQ(all.guids, listed);
         Receiver refusing;
         refusing.limit = 3;
         // The receiver's own code must come back unchanged, not turned into a general failure.
         EXPECT_EQ(store.ReadGuids(&refusing), E_ABORT);
         EXPECT_EQ(refusing.guids, std::vector<std::string>(listed.begin(), listed.begin() + 3));
         EXPECT_EQ(store.ReadGuids(nullptr), E_POINTER);
       }},
      {"GetNextPackage at the end gives S_FALSE and leaves the index",
       [](CatalogStoreTest& t, IListreader& store) {
         t.WriteNodeOk(store, PackageXml(GuidOf(1), "P1"));
         ULONG index = 0;
         Bstr id, guid;
         ASSERT_EQ(store.GetNextPackage(id.Put(), guid.Put(), &index), S_OK);
         EXPECT_EQ(id.Utf8(), "P1");
         EXPECT_EQ(index, 1u);
         // Index 1 already lies past the only package. As it stays at 1, a caller may ask again at
         // the end without running further off.
         EXPECT_EQ(store.GetNextPackage(id.Put(), guid.Put(), &index), S_FALSE);
         EXPECT_EQ(index, 1u);
         EXPECT_EQ(store.GetNextPackage(nullptr, guid.Put(), &index), E_POINTER);
       }},
      {"a change of the package tree alone leaves IsDirty at 0",
       [](CatalogStoreTest& t, IListreader& store) {
         // With everything flushed first, a dirty mark seen below could come only from the tree
         // written next.
         ASSERT_EQ(store.FlushFileChanges(), S_OK);
         t.WriteNodeOk(store, "<Nerb:PackageTree xmlns:Nerb=\"urn:schemas-corvane:nerb\"><Nerb:Title>New</Nerb:Title></Nerb:PackageTree>");
         LONG dirty = 9;
         EXPECT_EQ(store.IsDirty(&dirty), S_OK);
         EXPECT_EQ(dirty, 0);
         com::ComPtr<IUnknown> tree;
         ASSERT_EQ(store.GetTopLevelChild(Bstr("Nerb:PackageTree"), tree.Put()), S_OK);
         xmlChar* content = xmlNodeGetContent(ElementOf(tree.Get()));
         EXPECT_STREQ(reinterpret_cast<const char*>(content), "New");
         xmlFree(content);
         // The flush writes the changed tree although IsDirty answered 0, so a 0 from IsDirty does
         // not mean that a flush has nothing to write.
         ASSERT_EQ(store.FlushFileChanges(), S_OK);
         EXPECT_NE(t.Read("PackageCatalogTree.xml").find("New"), std::string::npos);
       }},
      {"IDs and GUIDs map both ways; names that are no qualified names fail",
       [](CatalogStoreTest& t, IListreader& store) {
         t.WriteNodeOk(store, PackageXml(GuidOf(1), "P1"));
         Bstr text;
         ASSERT_EQ(store.GetPackageGUIDFromID(Bstr("P1"), text.Put()), S_OK);
         EXPECT_EQ(text.Utf8(), GuidOf(1));
         ASSERT_EQ(store.GetPackageIDFromGUID(Bstr(GuidOf(1)), text.Put()), S_OK);
         EXPECT_EQ(text.Utf8(), "P1");
         // `text` held P1 until here. Put cleared it before the call, so the null seen next shows
         // that the failed lookup handed out no string.
         EXPECT_EQ(store.GetPackageGUIDFromID(Bstr("P2"), text.Put()), E_FAIL);
         EXPECT_EQ(text.Utf8(), "<null>");
         EXPECT_EQ(store.GetPackageIDFromGUID(Bstr(GuidOf(1)), nullptr), E_POINTER);
         LONG exists = 0;
         EXPECT_EQ(store.PackageExists(Bstr(GuidOf(1)), &exists), S_OK);
         EXPECT_EQ(exists, 1);
         EXPECT_EQ(store.PackageExists(Bstr(GuidOf(2)), &exists), S_OK);
         EXPECT_EQ(exists, 0);
         // Among these are a fragment of an XPath expression, a prefix without a name, a name that
         // starts with a digit and a prefix other than Nerb. They must all fail alike and leave
         // the node null.
         for (const char* name : {"Nerb:ComponentList\"]|//*[\"", "Nerb:", "1abc", "Other:ComponentList", ""}) {
           com::ComPtr<IUnknown> node;
           EXPECT_EQ(store.GetTopLevelChild(Bstr(name), node.Put()), E_FAIL) << name;
           EXPECT_EQ(node.Get(), nullptr);
         }
         EXPECT_EQ(store.WriteNode(nullptr), E_NOINTERFACE);
         // The store object is a valid COM object but offers no XML node interface, so it is
         // refused with the same code as a null pointer.
         EXPECT_EQ(store.WriteNode(t.Open().Get()), E_NOINTERFACE) << "no XML node";
       }},
      {"a GUID is matched as text, never as a path",
       [](CatalogStoreTest& t, IListreader& store) {
         // Pasted between the quotes of an XPath test on GUID, this text would end the first path
         // and join a second one to it. Compared as plain text it is just a GUID that no package
         // has.
         const std::string hostile = "x\"] | /Nerb:PackageList/Nerb:Package[@GUID=\"";
         t.WriteNodeOk(store, PackageXml(GuidOf(1), "P1"));
         // The same text with its quotes escaped, so that the parsed attribute equals `hostile`.
         // The GUID thereby gets a file number, and the search for its Package is really made
         // instead of ending at the lookup.
         t.WriteNodeOk(store, SummaryXml("x&quot;] | /Nerb:PackageList/Nerb:Package[@GUID=&quot;"));
         t.PackageNode(store, hostile, E_FAIL);
         EXPECT_EQ(AttributeOf(t.PackageNode(store, GuidOf(1)).Get(), "PackageCode"), "P1");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The store of the round before was released at the end of the loop body, so the folder is
    // emptied between two stores and not under one.
    std::filesystem::remove_all(Folder());
    com::ComPtr<IListreader> store = Open();
    c.check(*this, *store);
  }
}

// GuidOf(0x1B) and GuidOf(0x200) are the first pair of GuidOf(0) .. GuidOf(n) whose hashes are
// equal (found by hashing them in turn); a package store of 100,000 GUIDs has thousands such.
TEST_F(CatalogStoreTest, PackagesWhoseGuidsShareAHashAreEachHeldListedAndKept) {
  const std::string first = GuidOf(0x1B);
  const std::string second = GuidOf(0x200);
  // Only the letter B changes to b. The result is another text with the same hash, which makes it
  // a third GUID that reaches the shared entry without ever being written.
  std::string neverStored = first;
  std::transform(neverStored.begin(), neverStored.end(), neverStored.begin(), ::tolower);
  const auto hash = [](const std::string& guid) { return HashGuidText(com::ToUtf16(com::FromUtf8(guid))); };
  // The test depends on these equal hashes. With another hash function it would still pass but
  // prove nothing, so it stops here instead.
  ASSERT_EQ(hash(first), hash(second));
  ASSERT_EQ(hash(first), hash(neverStored));
  ASSERT_NE(first, neverStored);

  const auto exists = [](IListreader& store, const std::string& guid) {
    LONG answer = 9;
    EXPECT_EQ(store.PackageExists(Bstr(guid), &answer), S_OK) << guid;
    return answer;
  };
  // Used on the store that wrote the packages and again on one that has only their files, so the
  // listing order and the counts must survive the reload.
  const auto expectBothHeld = [&](IListreader& store) {
    EXPECT_EQ(Listed(store), (std::vector<std::string>{first, second})) << "each listed once";
    ULONG count = 0;
    EXPECT_EQ(store.PackageCount(&count), S_OK);
    EXPECT_EQ(count, 2u);
    VARIANT list;
    VariantInit(&list);
    ASSERT_EQ(store.GetGuidList(&list), S_OK);
    EXPECT_EQ(list.parray->rgsabound[0].cElements, 2u);
    EXPECT_EQ(VariantClear(&list), S_OK);
    // File numbers are kept by hash, not by GUID. Two GUIDs with one hash therefore have one
    // number and must live in the same pair, even if that pair is no longer the one being filled.
    EXPECT_EQ(FileNumber(store, second), FileNumber(store, first)) << "one entry, one pair of files";
    // The differing codes show that each GUID finds its own element within the pair and not the
    // first one stored under the hash.
    for (const auto& [guid, code] : {std::pair{first, "PA"}, std::pair{second, "PB"}}) {
      EXPECT_EQ(exists(store, guid), 1) << guid;
      com::ComPtr<IUnknown> package, summary;
      ASSERT_EQ(store.GetPackageAndSummaryNodes(Bstr(guid), package.Put(), summary.Put()), S_OK) << guid;
      EXPECT_EQ(AttributeOf(package.Get(), "PackageCode"), code);
      EXPECT_EQ(AttributeOf(summary.Get(), "GUID"), guid);
    }
    EXPECT_EQ(exists(store, neverStored), 0) << "a shared hash is no stored package";
  };
  {
    com::ComPtr<IListreader> store = Open();
    WriteNodeOk(*store, PackageXml(first, "PA"));
    WriteNodeOk(*store, SummaryXml(first));
    // The hash of `second` is known by now through `first`, so only a comparison of the GUID texts
    // can give this 0.
    EXPECT_EQ(exists(*store, second), 0) << "not stored yet";
    WriteNodeOk(*store, PackageXml(second, "PB"));
    WriteNodeOk(*store, SummaryXml(second));
    // Writing `second` again must replace its own element, leave that of `first` alone and add no
    // further entry to the listing.
    WriteNodeOk(*store, PackageXml(second, "PB", "2025-01-01T00:00:00", "again"));
    expectBothHeld(*store);
    ASSERT_EQ(store->FlushFileChanges(), S_OK);
  }
  SCOPED_TRACE("after a reload");
  com::ComPtr<IListreader> store = Open();
  expectBothHeld(*store);
}

// GuidOf(0) .. GuidOf(0x1FF) fill pairs 1 to 8; GuidOf(0x200) shares GuidOf(0x1B)'s hash, so it
// lives in pair 1 and is listed last (the listing keeps the order of writing until a reload). A
// walk in listing order leaves pair 1 long before it asks for GuidOf(0x200), and the four pairs
// kept whole are later ones by then.
TEST_F(CatalogStoreTest, APackageListedAfterItsPairWasLeftComesBackWithoutReadingThePair) {
  const std::string straggler = GuidOf(0x200);
  /// Writes the packages and flushes them, then asks for each in listing order but the last,
  /// from pair 2 (so that pair 1 is read from its files: a pair left after it was written is
  /// read again).
  const auto walkUpToTheStraggler = [&](CatalogStoreTest& t, IListreader& store) {
    // The codes and summaries carry the number in decimal: 0x200 is written as P512 and S512,
    // which the cases look for.
    for (int n = 0; n <= 0x200; ++n) {
      t.WriteNodeOk(store, PackageXml(GuidOf(n), "P" + std::to_string(n)));
      t.WriteNodeOk(store, SummaryXml(GuidOf(n), "S" + std::to_string(n)));
    }
    ASSERT_EQ(store.FlushFileChanges(), S_OK);
    // The cases rest on this layout, so it is checked first: the straggler in pair 1, the package
    // listed just before it in pair 8.
    ASSERT_EQ(t.FileNumber(store, straggler), 1);
    ASSERT_EQ(t.FileNumber(store, GuidOf(0x1FF)), 8);
    const std::vector<std::string> listed = t.Listed(store);
    ASSERT_EQ(listed.back(), straggler);
    PackageAndSummary(store, GuidOf(0x40));
    // Stopping one short of the end leaves pair 8 current and the straggler not yet asked for.
    for (std::size_t i = 0; i + 1 < listed.size(); ++i) PackageAndSummary(store, listed[i]);
    // Set back only after the walk, so that the cases count just the reads that they cause
    // themselves.
    g_dataFileReads = 0;
  };
  struct Case {
    const char* what;
    std::function<void(CatalogStoreTest&, IListreader&)> check;
  } cases[] = {
      {"the straggler comes with its summary without a file read",
       [&](CatalogStoreTest&, IListreader& store) {
         const auto [package, summary] = PackageAndSummary(store, straggler);
         // Pair 1 is no longer among the pairs kept whole, so a count of 0 means that the
         // straggler's two elements were at hand without their pair.
         EXPECT_EQ(g_dataFileReads, 0);
         EXPECT_EQ(AttributeOf(package.Get(), "PackageCode"), "P512");
         EXPECT_EQ(AttributeOf(summary.Get(), "GUID"), straggler);
         // The GUID alone would not show whether the content came along, so the summary's text is
         // checked too.
         const xmlNode* text = ElementOf(summary.Get())->children;
         ASSERT_NE(text, nullptr);
         EXPECT_STREQ(reinterpret_cast<const char*>(text->content), "S512");
       }},
      {"the pair current before comes back unread, and read again once its file changed",
       [&](CatalogStoreTest& t, IListreader& store) {
         const auto before = t.PackageNode(store, GuidOf(0x1FF));
         PackageAndSummary(store, straggler);
         const auto after = t.PackageNode(store, GuidOf(0x1FF));
         EXPECT_EQ(ElementOf(after.Get()), ElementOf(before.Get())) << "the kept pair";
         EXPECT_EQ(g_dataFileReads, 0);
         // 0x1BF is 447, the last package of pair 7 (384 to 447). Going there leaves pair 8 before
         // its file is changed.
         t.PackageNode(store, GuidOf(0x1BF)); // pair 7, kept too
         // A newline after the root changes the file but neither its packages nor its being
         // well-formed. The summary file stays as it was and is not read again, hence one read
         // below and not two.
         t.Write("PackageCatalogPk8.xml", t.Read("PackageCatalogPk8.xml") + "\n");
         t.PackageNode(store, GuidOf(0x1FF));
         EXPECT_EQ(g_dataFileReads, 1) << "its package file";
       }},
      {"a pair whose file changed on disk since it was left is read again",
       [&](CatalogStoreTest& t, IListreader& store) {
         std::string file = t.Read("PackageCatalogPk1.xml");
         const std::size_t code = file.find("PackageCode=\"P512\"");
         ASSERT_NE(code, std::string::npos);
         // The new attribute has the same 18 characters as the old one. The file keeps its size,
         // so the change has to be noticed by something else.
         t.Write("PackageCatalogPk1.xml", file.replace(code, 18, "PackageCode=\"Q512\""));
         EXPECT_EQ(AttributeOf(PackageAndSummary(store, straggler).first.Get(), "PackageCode"), "Q512");
       }},
      {"a package written after it came back is stored in its own pair beside the others",
       [&](CatalogStoreTest& t, IListreader& store) {
         PackageAndSummary(store, straggler);
         // The straggler was fetched without its whole pair, but a write has to go into the
         // complete one. The flushed file must hold R512 once, no P512, and still the neighbour
         // P0, which a file made from the fetched element alone would lack.
         t.WriteNodeOk(store, PackageXml(straggler, "R512"));
         ASSERT_EQ(store.FlushFileChanges(), S_OK);
         const std::string file = t.Read("PackageCatalogPk1.xml");
         EXPECT_NE(file.find("PackageCode=\"R512\""), std::string::npos);
         EXPECT_EQ(file.find("PackageCode=\"P512\""), std::string::npos);
         EXPECT_NE(file.find("PackageCode=\"P0\""), std::string::npos);
         EXPECT_EQ(AttributeOf(t.PackageNode(store, straggler).Get(), "PackageCode"), "R512");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Folder());
    com::ComPtr<IListreader> store = Open();
    walkUpToTheStraggler(*this, *store);
    c.check(*this, *store);
  }
}

// GuidOf(0) .. GuidOf(0xBF) fill pairs 1 to 3, written and flushed by a store that is then let
// go, so that a fresh one reads every pair from its files. Moving to a pair starts reading the
// next two on threads of their own.
TEST_F(CatalogStoreTest, TheNextPairIsReadAheadAndTakenOnlyWhileItsFilesAreUnchanged) {
  struct Case {
    const char* what;
    std::function<void(CatalogStoreTest&, IListreader&)> check;
  } cases[] = {
      {"a walk in listing order reads each file once and finds every package and summary",
       [](CatalogStoreTest& t, IListreader& store) {
         for (const std::string& guid : t.Listed(store)) {
           const auto [package, summary] = t.PackageAndSummary(store, guid);
           EXPECT_EQ(AttributeOf(summary.Get(), "GUID"), guid);
           EXPECT_EQ(AttributeOf(package.Get(), "GUID"), guid);
         }
         // Three pairs of two files make six reads. A pair read ahead and then read again by the
         // walk itself would push the count above that.
         EXPECT_EQ(g_dataFileReads, 6);
       }},
      {"a pair read ahead whose file changed after the read is read again",
       [](CatalogStoreTest& t, IListreader& store) {
         t.PackageAndSummary(store, GuidOf(0));
         // Pairs 2 and 3 are read ahead: every file of the three is being read once the sixth
         // read began, and each identity was taken before its read.
         for (int wait = 0; wait < 10000 && g_dataFileReads < 6; ++wait) {
           // Sleeps of a millisecond, at most 10,000 of them, bound the wait: if the reads never
           // start, the assertion below fails instead of the test hanging.
           std::this_thread::sleep_for(std::chrono::milliseconds(1));
         }
         ASSERT_EQ(g_dataFileReads, 6);
         std::string file = t.Read("PackageCatalogPk2.xml");
         const std::size_t code = file.find("PackageCode=\"P64\"");
         ASSERT_NE(code, std::string::npos);
         // Again the length stays the same, 17 characters, so a comparison of file sizes would
         // miss this change and hand out the outdated P64.
         t.Write("PackageCatalogPk2.xml", file.replace(code, 17, "PackageCode=\"Q64\""));
         EXPECT_EQ(AttributeOf(t.PackageAndSummary(store, GuidOf(64)).first.Get(), "PackageCode"), "Q64");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(Folder());
    {
      com::ComPtr<IListreader> writer = Open();
      // 0xC0 is 192, three times 64, so the last package, 0xBF, fills pair 3 exactly and no fourth
      // pair is begun.
      for (int n = 0; n < 0xC0; ++n) {
        WriteNodeOk(*writer, PackageXml(GuidOf(n), "P" + std::to_string(n)));
        WriteNodeOk(*writer, SummaryXml(GuidOf(n)));
      }
      ASSERT_EQ(writer->FlushFileChanges(), S_OK);
      ASSERT_EQ(FileNumber(*writer, GuidOf(0xBF)), 3);
    }
    com::ComPtr<IListreader> store = Open();
    // Reads made while the store was opened are left out, so that the expected six are those of
    // the three pairs.
    g_dataFileReads = 0;
    c.check(*this, *store);
  }
}

TEST_F(CatalogStoreTest, GuidsAndCodesBeyondAsciiComeBackAsTheyWereWritten) {
  // Each text is copied unit by unit until a unit that must be converted: such a unit first,
  // in the middle and last, in and beyond the basic plane.
  const std::vector<std::pair<std::string, std::string>> packages = {
      {"{ascii-guid}", "PK_A"},
      {"\u00E9{accent-first}", "\u00C9code"},
      {"{accent-\u00FC-middle}", "co\u00DFde"},
      {"{clef-last}\U0001D11E", "code\U0001D11E"},
      {"{\U0001D11E-clef-first}", "\U0001F3B9code"},
  };
  com::ComPtr<IListreader> store = Open();
  for (const auto& [guid, code] : packages) {
    // None of these keys has the form of a GUID. The store takes them all the same, as it treats a
    // GUID as plain text.
    WriteNodeOk(*store, PackageXml(guid, code));
    WriteNodeOk(*store, SummaryXml(guid, "summary of " + code));
  }
  ULONG index = 0;
  ASSERT_EQ(store->GetPackageStart(&index), S_OK);
  // The listing follows the order of writing, so going through `packages` again names the expected
  // entry for each step of the index.
  for (const auto& [guid, code] : packages) {
    Bstr id;
    Bstr listed;
    ASSERT_EQ(store->GetNextPackage(id.Put(), listed.Put(), &index), S_OK) << guid;
    EXPECT_EQ(listed.Utf8(), guid);
    EXPECT_EQ(id.Utf8(), code);
    // The GUID goes in as UTF-16 and is held in the tree as UTF-8. The clef U+1D11E takes two
    // units in the one and four bytes in the other, so a match needs a true conversion and not a
    // copy unit by unit.
    const auto [package, summary] = PackageAndSummary(*store, guid);
    EXPECT_EQ(AttributeOf(package.Get(), "GUID"), guid);
    EXPECT_EQ(AttributeOf(summary.Get(), "GUID"), guid);
    EXPECT_EQ(AttributeOf(PackageNode(*store, guid).Get(), "PackageCode"), code);
  }
}

TEST_F(CatalogStoreTest, NodesHandedOutStayValidAfterTheStoreLetsGo) {
  // Declared outside the block, so that it outlives the store that handed it out.
  com::ComPtr<IUnknown> node;
  {
    com::ComPtr<IListreader> store = Open();
    WriteNodeOk(*store, PackageXml(GuidOf(1), "P1"));
    node = PackageNode(*store, GuidOf(1));
    // Replaces the element while `node` still refers to it. The old time must remain readable
    // afterwards, first past the replacement and then past the end of the store.
    WriteNodeOk(*store, PackageXml(GuidOf(1), "P1", "2030-01-01T00:00:00", "replaced"));
  }
  EXPECT_EQ(AttributeOf(node.Get(), "ModificationTime"), "2024-01-01T00:00:00")
      << "the replaced element lives on with its document";
}

TEST_F(CatalogStoreTest, TheStoreSweepsWhatKilledSavesOfItsFilesLeftWhenItLoads) {
  {
    com::ComPtr<IListreader> store = Open();
    WriteNodeOk(*store, PackageXml(GuidOf(1), "P1"));
    // The flush puts the real files beside the leftovers, so the sweep has something that it must
    // not remove.
    ASSERT_EQ(store->FlushFileChanges(), S_OK);
  }
  // What saves killed half-way left: of a pair's file, of the main file, and of a file that is
  // not the store's.
  Write(".PackageCatalogPk1.xml.Ab3dE9", "<half");
  // Each leftover is named with a dot, the name of the file being saved, another dot and six
  // characters. As .Other.xml has the same ending as the first and must stay, the sweep has to go
  // by the name in the middle.
  Write(".PackageCatalogMain.xml.Zz0000", "<half");
  Write(".Other.xml.Ab3dE9", "<half");
  com::ComPtr<IListreader> store = Open();
  EXPECT_FALSE(Exists(".PackageCatalogPk1.xml.Ab3dE9"));
  EXPECT_FALSE(Exists(".PackageCatalogMain.xml.Zz0000"));
  EXPECT_TRUE(Exists(".Other.xml.Ab3dE9"));
  // The name of the real pair file is part of a swept one. The package must still come back from
  // it after the sweep.
  EXPECT_FALSE(PackageNode(*store, GuidOf(1)).Get() == nullptr);
}

} // namespace
} // namespace catalog::testing
