// Object numbering past 0x7FFF, schemas, class records and the collections' own operations.
#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CMapWordToOb.h"
#include "platform/archive/MemoryBytes.h"
#include "platform/archive/tests/ArchiveTestClasses.h"

#include <gtest/gtest.h>

#include <memory>

using archivetest::CGoldenMarker;
using archivetest::CGoldenNote;

// Classes and objects share one numbering in order of first use. notes[i] is entry i + 2, so
// notes[0x7FFC] is 0x7FFE and the last note, notes[0x7FFD], is 0x7FFF; m1 and m2 follow their
// class as 0x8001 and 0x8002.
TEST(CArchiveObjects, ReferencesFrom0x7FFFOnUseTheLongForm) {
  // Class CGoldenNote is entry 1, the notes 2..0x7FFF; the marker class is entry 0x8000.
  std::vector<std::unique_ptr<CGoldenNote>> notes;
  for (int i = 0; i < 0x7FFE; ++i) notes.push_back(std::make_unique<CGoldenNote>(i, ""));
  CGoldenMarker m1(1, 0.5);
  CGoldenMarker m2(2, 0.25);
  archive::MemorySink sink;
  {
    CArchive ar(sink);
    for (const auto& n : notes) ar << n.get();
    ar << &m1 << &m2 << notes[0x7FFC].get() << notes.back().get() << &m1;
    ar.Close();
  }
  // A short reference is one word. 0x7FFF in that word announces a double word, which is why entry
  // 0x7FFF itself already needs the long form. In m2's body 0.25 is the double 0x3FD0000000000000,
  // low byte first.
  const std::vector<std::uint8_t> expectedTail = {
      0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80, // class reference 0x80000000|0x8000
      0x02, 0x00, 0, 0, 0, 0, 0, 0, 0xD0, 0x3F, // m2's body
      0xFE, 0x7F,                         // a note, entry 0x7FFE: the last short form
      0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00, // the last note, entry 0x7FFF
      0xFF, 0x7F, 0x01, 0x80, 0x00, 0x00, // m1, entry 0x8001
  };
  const auto& bytes = sink.Bytes();
  // Keeps the iterator subtraction below from going before the start of the data.
  ASSERT_GT(bytes.size(), expectedTail.size());
  EXPECT_TRUE(std::equal(expectedTail.begin(), expectedTail.end(),
                         bytes.end() - static_cast<long>(expectedTail.size())));

  archive::MemorySource source(bytes);
  CArchive ar(source);
  std::vector<std::unique_ptr<CObject>> loaded;
  CObject* refs[3] = {};
  const archive::Result r = archive::Guard([&] {
    // 0x7FFE notes and two markers give 0x8000 new objects, so m1 lands at loaded[0x7FFE] and m2
    // at loaded[0x7FFF].
    for (int i = 0; i < 0x7FFE + 2; ++i) loaded.emplace_back(ar.ReadObject(nullptr));
    // References yield pointers to objects that `loaded` already owns; owning them again would
    // delete them twice.
    refs[0] = ar.ReadObject(nullptr);
    refs[1] = ar.ReadObject(nullptr);
    refs[2] = ar.ReadObject(nullptr);
  });
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(static_cast<CGoldenNote*>(loaded[0x7FFD].get())->m_pitch, 0x7FFD);
  EXPECT_EQ(static_cast<CGoldenMarker*>(loaded[0x7FFF].get())->m_kind, 2);
  EXPECT_EQ(refs[0], loaded[0x7FFC].get());
  EXPECT_EQ(refs[1], loaded[0x7FFD].get());
  EXPECT_EQ(refs[2], loaded[0x7FFE].get());
  EXPECT_EQ(ar.BytesLeft(), 0u);
}

// The record names schema 1 and a 13-letter class, and its body is just the word 9. Serialize has
// to ask for the stored schema, since reading a position here would run past the end.
TEST(CArchiveObjects, VersionableClassReadsOlderSchema) {
  // CGoldenMarker is versionable at schema 2; schema 1 stored the kind only.
  const std::vector<std::uint8_t> schema1 = {0xFF, 0xFF, 0x01, 0x00, 0x0D, 0x00, 'C', 'G', 'o',
                                             'l', 'd', 'e', 'n', 'M', 'a', 'r', 'k', 'e', 'r',
                                             0x09, 0x00};
  archive::MemorySource source(schema1);
  CArchive ar(source);
  CGoldenMarker* marker = nullptr;
  const archive::Result r = archive::Guard([&] { ar >> marker; });
  ASSERT_TRUE(r) << r.message;
  std::unique_ptr<CGoldenMarker> owned(marker);
  EXPECT_EQ(marker->m_kind, 9);
  EXPECT_EQ(marker->m_position, -1.0) << "the field schema 1 did not store keeps its default";
}

TEST(CArchiveObjects, ClassRecordsStandAlone) {
  archive::MemorySink sink;
  {
    CArchive ar(sink);
    ar.WriteClass(RUNTIME_CLASS(CGoldenMarker));
    ar.WriteClass(RUNTIME_CLASS(CGoldenMarker));
    ar.Close();
  }
  // The first record is a 6-byte tag and the 13 letters of the name; the second is a 2-byte
  // reference to the first.
  EXPECT_EQ(sink.Bytes().size(), 6u + 13u + 2u);
  archive::MemorySource source(sink.Bytes());
  CArchive ar(source);
  UINT schema = 0;
  const CRuntimeClass* classes[2] = {};
  const archive::Result r = archive::Guard([&] {
    classes[0] = ar.ReadClass(RUNTIME_CLASS(CObject), &schema);
    classes[1] = ar.ReadClass(nullptr);
  });
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(classes[0], RUNTIME_CLASS(CGoldenMarker));
  EXPECT_EQ(classes[1], RUNTIME_CLASS(CGoldenMarker));
  EXPECT_EQ(schema, 2u);
}

// Guard turns each kind of failure into a Result: reading from a storing archive and writing an
// unstorable class set a cause, while bad_alloc gets a code of its own.
TEST(CArchiveObjects, MisuseAndOutOfMemoryAreResults) {
  archive::MemorySink sink;
  CArchive storing(sink);
  archive::Result r = archive::Guard([&] {
    std::string s;
    storing >> s;
  });
  EXPECT_EQ(r.cause, CArchiveException::writeOnly);
  archivetest::CGoldenPlain plain;
  r = archive::Guard([&] { storing << &plain; });
  EXPECT_EQ(r.cause, CArchiveException::genericException) << "a class of schema 0xFFFF";
  r = archive::Guard([] { throw std::bad_alloc(); });
  EXPECT_EQ(r.code, E_OUTOFMEMORY);
}

TEST(CObList, PositionsInsertRemoveAndFind) {
  CGoldenNote a, b, c, d;
  CObList list;
  POSITION pb = list.AddTail(&b);
  list.AddHead(&a);
  list.InsertAfter(pb, &d);
  // The list is a, b, d at this point, so inserting before d puts c in third place. `pb` stays
  // good through the insertions and is used again for RemoveAt.
  list.InsertBefore(list.Find(&d), &c);
  ASSERT_EQ(list.GetCount(), 4);
  const CObject* order[] = {&a, &b, &c, &d};
  POSITION p = list.GetHeadPosition();
  for (const CObject* expected : order) EXPECT_EQ(list.GetNext(p), expected);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(list.GetAt(list.FindIndex(2)), &c);
  EXPECT_EQ(list.FindIndex(4), nullptr);
  list.RemoveAt(pb);
  EXPECT_EQ(list.Find(&b), nullptr);
  EXPECT_EQ(list.RemoveTail(), &d);
  EXPECT_EQ(list.RemoveHead(), &a);
  p = list.GetTailPosition();
  EXPECT_EQ(list.GetPrev(p), &c);
  EXPECT_EQ(p, nullptr);
}

TEST(CMapWordToOb, WalksKeysInIncreasingOrderAndSurvivesRemoval) {
  CGoldenNote n;
  CMapWordToOb map;
  for (WORD key : {9, 2, 65535, 0, 4}) map.SetAt(key, &n);
  std::vector<WORD> seen;
  // GetNextAssoc has moved `p` past the key before RemoveKey drops it, so the walk goes on from an
  // entry that still exists. Keys 0 and 65535 are the ends of the WORD range.
  for (POSITION p = map.GetStartPosition(); p;) {
    WORD key = 0;
    CObject* o = nullptr;
    map.GetNextAssoc(p, key, o);
    seen.push_back(key);
    map.RemoveKey(key);
  }
  EXPECT_EQ(seen, (std::vector<WORD>{0, 2, 4, 9, 65535}));
  EXPECT_TRUE(map.IsEmpty());
}
