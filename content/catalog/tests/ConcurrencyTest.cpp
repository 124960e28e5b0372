// Threads that write, read and flush the shared store at once, each holding a node's lock while
// it reads the live element.
#include "content/catalog/tests/CatalogFixture.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace catalog::testing {
namespace {

using CatalogConcurrency = CatalogFixture;

// Four threads each open their own instance and overlap without a set order, so only the final
// count and the failure counter are checked.
TEST_F(CatalogConcurrency, WritersReadersAndFlushesShareTheStore) {
  constexpr int kRounds = 40;
  // Held for the whole test: the store forgets unflushed changes when its last instance goes.
  com::ComPtr<IListreader> held = Open();
  std::vector<std::thread> threads;
  // Atomic because three of the threads add to it; each failed comparison adds 1.
  std::atomic<int> failures{0};
  threads.emplace_back([&] {
    com::ComPtr<IListreader> store = Open();
    for (int i = 0; i < kRounds; ++i) {
      failures += store->WriteNode(MakeNode(PackageXml(GuidOf(i % 70), "P" + std::to_string(i % 70),
                                                       "2024-01-01T00:00:" + std::to_string(10 + i % 50))).Get()) != S_OK;
      // The step of 7 gives ten GUIDs, 0 to 63, over and over. 7 gets its summary in round 1,
      // before its package in round 7; 42, 49, 56 and 63 never get a package, as i stops at 39.
      failures += store->WriteNode(MakeNode(SummaryXml(GuidOf((i * 7) % 70))).Get()) != S_OK;
    }
  });
  threads.emplace_back([&] {
    com::ComPtr<IListreader> store = Open();
    for (int i = 0; i < kRounds; ++i) {
      com::ComPtr<IUnknown> node;
      // The GUID may not be written yet, or ever (round 20 asks for 60), so a miss is skipped and
      // not counted as a failure.
      if (store->GetPackageNode(Bstr(GuidOf((i * 3) % 70)), node.Put()) == S_OK) {
        com::ComPtr<schema::IXmlNode> xml;
        node->QueryInterface(schema::IID_IXmlNode, xml.PutVoid());
        // Declared after xml, so it unlocks before the node is released.
        const std::lock_guard<std::recursive_mutex> lock(xml->GetLock());
        xmlChar* guid = xmlGetNoNsProp(xml->GetNode(), BAD_CAST "GUID");
        failures += guid == nullptr;
        xmlFree(guid);
      }
    }
  });
  threads.emplace_back([&] {
    com::ComPtr<IListreader> store = Open();
    for (int i = 0; i < kRounds; ++i) {
      com::ComPtr<IUnknown> top;
      if (store->GetTopNode(top.Put()) == S_OK) {
        com::ComPtr<schema::IXmlNode> xml;
        top->QueryInterface(schema::IID_IXmlNode, xml.PutVoid());
        const std::lock_guard<std::recursive_mutex> lock(xml->GetLock());
        // Walks the text of the whole subtree, so the lock must last until the copy is made.
        xmlChar* content = xmlNodeGetContent(xml->GetNode());
        xmlFree(content);
      }
      LONG exists = 0;
      ULONG count = 0;
      // Results are ignored here, since they depend on how far the writer has got.
      store->PackageExists(Bstr(GuidOf(i)), &exists);
      store->PackageCount(&count);
      Bstr guid;
      store->GetPackageGUIDFromID(Bstr("P" + std::to_string(i)), guid.Put());
    }
  });
  threads.emplace_back([&] {
    com::ComPtr<IListreader> store = Open();
    for (int i = 0; i < kRounds / 4; ++i) {
      failures += store->FlushFileChanges() != S_OK;
    }
  });
  // Joining first makes the counts final and keeps failures alive while threads still refer to it.
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(failures, 0);
  ULONG count = 0;
  EXPECT_EQ(held->PackageCount(&count), S_OK);
  EXPECT_EQ(count, 44u) << "the 40 packages and the 4 GUIDs that only a summary entered";
}

} // namespace
} // namespace catalog::testing
