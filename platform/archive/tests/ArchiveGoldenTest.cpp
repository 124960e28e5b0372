// The archive's stored form, pinned by golden files: written byte-identical, read back equal.
#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CMapWordToOb.h"
#include "platform/archive/MemoryBytes.h"
#include "platform/archive/tests/ArchiveTestClasses.h"
#include "platform/archive/tests/GoldenFile.h"

#include <gtest/gtest.h>

#include <functional>

using archivetest::CGoldenMarker;
using archivetest::CGoldenNote;

namespace {

// Runs `write` on an archive over memory and returns the bytes. Close comes before Take so that
// the archive is finished when the buffer is moved out.
std::vector<std::uint8_t> Store(const std::function<void(CArchive&)>& write) {
  archive::MemorySink sink;
  CArchive ar(sink);
  write(ar);
  ar.Close();
  return sink.Take();
}

/// Reads `bytes` with `read`, which must consume all of them.
void Load(const std::vector<std::uint8_t>& bytes, const std::function<void(CArchive&)>& read) {
  archive::MemorySource source(bytes);
  CArchive ar(source);
  const archive::Result r = archive::Guard([&] { read(ar); });
  // A fatal assertion leaves only this helper, not the test that called it, so callers go on after
  // a failed read and check what was loaded themselves.
  ASSERT_TRUE(r) << r.message;
  EXPECT_EQ(ar.BytesLeft(), 0u);
}

std::string Pattern(std::size_t size) {
  std::string s(size, '\0');
  // Starts 3, 10, 17 and goes through all 256 byte values before repeating. Index 219 gives 1536 %
  // 256 = 0, so the longer strings hold a zero byte and would be cut short by code that stops at a
  // terminator.
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + 3) % 256);
  return s;
}

// The lengths on both sides of each length form: one byte, 0xFF + WORD, 0xFF 0xFFFF + DWORD.
const std::size_t kStringLengths[] = {0, 1, 254, 255, 300, 0xFFFD, 0xFFFE, 70000};

} // namespace

TEST(CArchiveGolden, ObjectListOfTwoClassesWithRepeatedReference) {
  CGoldenNote first(60, "C4");
  CGoldenMarker marker(3, 1.5);
  CGoldenNote second(-1, "");
  // The list does not own its objects, so it can point at these locals.
  CObList list;
  list.AddTail(&first);
  list.AddTail(&marker);
  list.AddTail(&first); // written as a reference to the first note
  list.AddTail(&second); // its class is written as a class reference
  list.AddTail(nullptr);
  const auto bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
  EXPECT_TRUE(archivetest::MatchesGolden(ZOLM_TEST_DATA, "objlist.golden", bytes));

  // The tags, by hand: count 5; new class CGoldenNote (entry 1), note (2); new class
  // CGoldenMarker (3), marker (4); object reference 2; class reference 0x8001, note (5); null.
  const std::vector<std::uint8_t> head = {0x05, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x0B, 0x00};
  // Must be fatal, since std::equal below reads eight bytes from `bytes`. Words are stored low
  // byte first: 0x05 0x00 is the count 5, and the closing 0x0B 0x00 is 11, the length of the name
  // CGoldenNote.
  ASSERT_GE(bytes.size(), head.size());
  EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));

  CObList loaded;
  // Reads the golden file and not the bytes just written, so a change made alike to writing and
  // reading still shows.
  Load(archivetest::ReadFileBytes(std::string(ZOLM_TEST_DATA) + "/objlist.golden"),
       [&](CArchive& ar) { loaded.Serialize(ar); });
  // GetNext follows its position without a null check, so the five calls below need five elements.
  ASSERT_EQ(loaded.GetCount(), 5);
  POSITION p = loaded.GetHeadPosition();
  auto* n1 = dynamic_cast<CGoldenNote*>(loaded.GetNext(p));
  auto* m1 = dynamic_cast<CGoldenMarker*>(loaded.GetNext(p));
  CObject* again = loaded.GetNext(p);
  auto* n2 = dynamic_cast<CGoldenNote*>(loaded.GetNext(p));
  CObject* null = loaded.GetNext(p);
  ASSERT_TRUE(n1 && m1 && n2);
  EXPECT_EQ(n1->m_pitch, 60);
  EXPECT_EQ(n1->m_name, "C4");
  EXPECT_EQ(m1->m_kind, 3);
  EXPECT_EQ(m1->m_position, 1.5);
  EXPECT_EQ(again, n1) << "a repeated reference reads back as the same object";
  EXPECT_EQ(n2->m_pitch, -1);
  EXPECT_EQ(null, nullptr);
  // The first note is in the list twice, so deleting element by element would free it twice.
  archivetest::DeleteDistinct(loaded);
}

TEST(CArchiveGolden, WordMapInIncreasingKeyOrder) {
  CGoldenNote a(1, "a");
  CGoldenNote b(2, "b");
  CGoldenMarker c(7, 0.0);
  CMapWordToOb map;
  // The keys go in as 30, 1, 20 and should be stored as 1, 20, 30.
  map.SetAt(30, &a);
  map.SetAt(1, &c);
  map.SetAt(20, &b);
  const auto bytes = Store([&](CArchive& ar) { map.Serialize(ar); });
  EXPECT_TRUE(archivetest::MatchesGolden(ZOLM_TEST_DATA, "wordmap.golden", bytes));
  // Count 3, then key 1 first although it was added second.
  ASSERT_GE(bytes.size(), 4u);
  // The count fills bytes 0 and 1, so the first key is at 2 and 3, low byte first. Insertion order
  // would have put 30 (0x1E) here.
  EXPECT_EQ(bytes[2], 0x01);
  EXPECT_EQ(bytes[3], 0x00);

  CMapWordToOb loaded;
  Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
  ASSERT_EQ(loaded.GetCount(), 3);
  CObject* o = nullptr;
  ASSERT_TRUE(loaded.Lookup(20, o));
  EXPECT_EQ(static_cast<CGoldenNote*>(o)->m_name, "b");
  ASSERT_TRUE(loaded.Lookup(1, o));
  EXPECT_EQ(static_cast<CGoldenMarker*>(o)->m_kind, 7);
  // Each object sits under one key, so a plain delete per entry is enough. The position holds a
  // key, not an object address, and the map never touches the deleted objects again.
  for (POSITION p = loaded.GetStartPosition(); p;) {
    WORD key = 0;
    loaded.GetNextAssoc(p, key, o);
    delete o;
  }
}

TEST(CArchiveGolden, StringsInEveryLengthForm) {
  const auto bytes = Store([](CArchive& ar) {
    for (std::size_t length : kStringLengths) ar << Pattern(length);
    ar.WriteWideString(u"Zolm \u00e9\u266b");
    // 300 units are too many for a one-byte length, so this covers a longer form of the wide
    // length as well.
    ar.WriteWideString(std::u16string(300, u'\u266b'));
  });
  EXPECT_TRUE(archivetest::MatchesGolden(ZOLM_TEST_DATA, "strings.golden", bytes));

  Load(bytes, [](CArchive& ar) {
    for (std::size_t length : kStringLengths) {
      SCOPED_TRACE(length);
      std::string s;
      ar >> s;
      EXPECT_EQ(s, Pattern(length));
    }
    std::u16string w;
    ar.ReadWideString(w);
    EXPECT_EQ(w, u"Zolm \u00e9\u266b");
    ar.ReadWideString(w);
    EXPECT_EQ(w, std::u16string(300, u'\u266b'));
  });
}

TEST(CArchiveGolden, StringLengthPrefixes) {
  struct Case {
    std::size_t length;
    std::vector<std::uint8_t> prefix;
  };
  // 255 cannot use the one-byte form because 0xFF is the escape. 300 is 0x012C, stored as 2C 01,
  // and 70000 is 0x00011170, stored as 70 11 01 00. 0xFFFE would fit a WORD, but its prefix would
  // then be FF FE FF, the bytes that open a wide string, so it takes the DWORD form.
  const Case cases[] = {
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {300, {0xFF, 0x2C, 0x01}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const auto bytes = Store([&](CArchive& ar) { ar << Pattern(c.length); });
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
    EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin()));
  }
  const auto wide = Store([](CArchive& ar) { ar.WriteWideString(u"ab"); });
  // The 0x02 counts 16-bit units, not bytes: two letters take four bytes.
  EXPECT_EQ(wide, (std::vector<std::uint8_t>{0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b', 0}));
}

TEST(CArchiveGolden, CountsAroundTheEscapeAndIntegers) {
  // Count 0 fills bytes 0 and 1, and 0xFFFE bytes 2 and 3. 0xFFFF takes bytes 4 to 9, a marker
  // word and then a DWORD, because as a plain word it would look like the marker. The slice from 2
  // to 10 below covers these last two.
  const std::uint64_t counts[] = {0, 0xFFFE, 0xFFFF, 0x10000, 0xFFFFFFFF};
  const auto bytes = Store([&](CArchive& ar) {
    for (std::uint64_t c : counts) ar.WriteCount(c);
    // The braced types fix the width each value is stored in, so the reads below use the same
    // types in the same order. The LONGLONG needs more than 32 bits, and 1.5 and -0.25 are exact
    // in binary, so they can be compared with EXPECT_EQ.
    ar << BYTE{0xAB} << WORD{0x1234} << LONG{-2} << DWORD{0x89ABCDEF} << 1.5f << -0.25
       << LONGLONG{-0x123456789} << true;
  });
  EXPECT_TRUE(archivetest::MatchesGolden(ZOLM_TEST_DATA, "counts.golden", bytes));
  // 0xFFFE fits the WORD; 0xFFFF is escaped.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 2, bytes.begin() + 10),
            (std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));

  Load(bytes, [&](CArchive& ar) {
    for (std::uint64_t c : counts) EXPECT_EQ(ar.ReadCount(), c);
    BYTE b = 0;
    WORD w = 0;
    LONG l = 0;
    DWORD d = 0;
    float f = 0;
    double x = 0;
    LONGLONG ll = 0;
    bool flag = false;
    ar >> b >> w >> l >> d >> f >> x >> ll >> flag;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(d, 0x89ABCDEFu);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(x, -0.25);
    EXPECT_EQ(ll, -0x123456789);
    EXPECT_TRUE(flag);
  });
}

TEST(CArchiveGolden, StringOfEitherFormReadsWideUnitsAndLegacyBytes) {
  // A wide "ab", then the byte string "caf\xE9" of the legacy code page (CP1252 by default).
  const std::vector<std::uint8_t> bytes{0xFF, 0xFE, 0xFF, 0x02, 'a', 0,   'b',
                                        0,    0x04, 'c',  'a',  'f', 0xE9};
  // FF FE FF selects the wide form with two units. The plain 04 after it then announces four
  // bytes, the last of which, E9, becomes U+00E9.
  Load(bytes, [](CArchive& ar) {
    std::u16string text;
    ar.ReadString(text);
    EXPECT_EQ(text, u"ab");
    ar.ReadString(text);
    EXPECT_EQ(text, u"caf\u00e9");
    EXPECT_EQ(ar.BytesLeft(), 0u);
  });
  // A byte length running past the end throws instead of reading.
  const std::vector<std::uint8_t> truncated{0x05, 'a'};
  // Built by hand because Load expects its read to succeed. The length says five bytes and only
  // one follows.
  archive::MemorySource source(truncated);
  CArchive ar(source);
  std::u16string text;
  EXPECT_THROW(ar.ReadString(text), CArchiveException);
}
