// Truncated and malformed archives: each gives a clear error, never a crash, and the target
// collection keeps what it had.
#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CMapWordToOb.h"
#include "platform/archive/MemoryBytes.h"
#include "platform/archive/tests/ArchiveTestClasses.h"
#include "platform/archive/tests/GoldenFile.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>

using archivetest::CGoldenNote;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

/// A new-class tag for `name` with `schema`.
Bytes NewClass(std::string_view name, std::uint8_t schema = 1) {
  // The tag is the word 0xFFFF, the schema word, the name length word and the name without a
  // terminator, low bytes first. For "CGoldenNote" and schema 1 that is FF FF 01 00 0B 00 and 11
  // letters, 17 bytes in all. The length's high byte is fixed at 0, so names must stay within 255
  // bytes.
  return Cat({{0xFF, 0xFF, schema, 0x00, static_cast<std::uint8_t>(name.size()), 0x00},
              Text(name)});
}

/// A CGoldenNote body: pitch 60 and the name "x".
const Bytes kNoteBody = {0x3C, 0x00, 0x00, 0x00, 0x01, 'x'};

// Picks the read that ReadWith performs. OwnedList reads the same layout as List but with object
// references switched off.
enum class ReadAs { List, OwnedList, Map, String, WideString, Note, Class };

struct Case {
  const char* what;
  ReadAs readAs;
  Bytes bytes;
  CArchiveException::Cause cause;
};

// Runs one read over `bytes` inside Guard, so a thrown archive error comes back as a Result. Only
// `list` belongs to the caller; the map and the strings are locals that vanish with the call.
archive::Result ReadWith(ReadAs readAs, const Bytes& bytes, CObList& list) {
  archive::MemorySource source(bytes);
  CArchive ar(source);
  CMapWordToOb map;
  return archive::Guard([&] {
    switch (readAs) {
      case ReadAs::OwnedList:
        // This has to be set before Serialize starts; the case then continues into the plain list
        // read.
        ar.AllowObjectReferences(false);
        [[fallthrough]];
      case ReadAs::List:
        list.Serialize(ar);
        break;
      case ReadAs::Map:
        map.Serialize(ar);
        break;
      case ReadAs::String: {
        std::string s;
        ar >> s;
        break;
      }
      case ReadAs::WideString: {
        std::u16string s;
        ar.ReadWideString(s);
        break;
      }
      case ReadAs::Note: {
        CGoldenNote* note = nullptr;
        ar >> note;
        delete note;
        break;
      }
      case ReadAs::Class:
        // With no required class passed in, a badClass result must come from the record itself and
        // not from a mismatch with a wanted class.
        ar.ReadClass(nullptr);
        break;
    }
  });
}

} // namespace

TEST(CArchiveMalformed, EachFaultGivesItsError) {
  using E = CArchiveException;
  // Multi-byte numbers are little-endian. A length byte of 0xFF moves on to a word, so FF 2C 01 is
  // 300, and FF FF FF moves on to a double word, so 70 11 01 00 is 70000. In the reference cases
  // the first class takes entry 1 and its first note entry 2; the tag 01 00 therefore names a
  // class where an object is wanted, and 02 80 names an object where a class is wanted.
  const Case cases[] = {
      {"empty input where a string starts", ReadAs::String, {}, E::endOfFile},
      {"length 16, three bytes follow", ReadAs::String, {0x10, 'a', 'b', 'c'}, E::endOfFile},
      {"WORD length 300, ten bytes follow", ReadAs::String,
       Cat({{0xFF, 0x2C, 0x01}, Bytes(10, 'a')}), E::endOfFile},
      {"DWORD length 70000, nothing follows", ReadAs::String,
       {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}, E::endOfFile},
      {"DWORD length cut short", ReadAs::String, {0xFF, 0xFF, 0xFF, 0x70}, E::endOfFile},
      {"wide string where bytes are expected", ReadAs::String,
       {0xFF, 0xFE, 0xFF, 0x01, 'a', 0x00}, E::badClass},
      {"byte string where a wide one is expected", ReadAs::WideString, {0x01, 'a'}, E::badClass},
      {"wide string of 4 units, 3 bytes follow", ReadAs::WideString,
       {0xFF, 0xFE, 0xFF, 0x04, 'a', 0x00, 'b'}, E::endOfFile},
      {"two wide markers", ReadAs::WideString, {0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x00},
       E::genericException},
      {"list count 0x10000000 past the end", ReadAs::List,
       {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00}, E::endOfFile},
      {"list count 2, one object", ReadAs::List,
       Cat({{0x02, 0x00}, NewClass("CGoldenNote"), kNoteBody}), E::endOfFile},
      {"unknown class", ReadAs::List, Cat({{0x01, 0x00}, NewClass("CNoSuchClass"), kNoteBody}),
       E::badClass},
      {"class that cannot be stored", ReadAs::List, Cat({{0x01, 0x00}, NewClass("CGoldenPlain")}),
       E::badClass},
      {"class name of 200 bytes", ReadAs::List,
       Cat({{0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0xC8, 0x00}, Bytes(200, 'C')}), E::badClass},
      {"class name cut short", ReadAs::List,
       Cat({{0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x0B, 0x00}, Text("CGold")}), E::endOfFile},
      {"schema 7 of a schema-1 class", ReadAs::List,
       Cat({{0x01, 0x00}, NewClass("CGoldenNote", 7), kNoteBody}), E::badSchema},
      {"class reference before any class", ReadAs::List, {0x01, 0x00, 0x01, 0x80}, E::badIndex},
      {"object reference to entry 5 of 0", ReadAs::List, {0x01, 0x00, 0x05, 0x00}, E::badIndex},
      {"object reference to a class entry", ReadAs::List,
       Cat({{0x02, 0x00}, NewClass("CGoldenNote"), kNoteBody, {0x01, 0x00}}), E::badIndex},
      {"class reference to an object entry", ReadAs::List,
       Cat({{0x02, 0x00}, NewClass("CGoldenNote"), kNoteBody, {0x02, 0x80}, kNoteBody}),
       E::badIndex},
      {"big reference cut short", ReadAs::List, {0x01, 0x00, 0xFF, 0x7F, 0x02, 0x00},
       E::endOfFile},
      {"big class reference to entry 0x12345", ReadAs::List,
       {0x01, 0x00, 0xFF, 0x7F, 0x45, 0x23, 0x01, 0x80}, E::badIndex},
      {"object body cut short", ReadAs::List,
       Cat({{0x01, 0x00}, NewClass("CGoldenNote"), {0x3C, 0x00, 0x00, 0x00, 0x05, 'a'}}),
       E::endOfFile},
      {"a second reference where objects are owned", ReadAs::OwnedList,
       Cat({{0x02, 0x00}, NewClass("CGoldenNote"), kNoteBody, {0x02, 0x00}}), E::badIndex},
      {"a marker where a note is expected", ReadAs::Note,
       Cat({NewClass("CGoldenMarker", 2), {0x01, 0x00}, Bytes(8, 0)}), E::badClass},
      {"a group that holds a short list", ReadAs::OwnedList,
       Cat({{0x01, 0x00}, NewClass("CGoldenGroup"), {0x01, 'g', 0x02, 0x00},
            NewClass("CGoldenNote"), kNoteBody}),
       E::endOfFile},
      {"map key stored twice", ReadAs::Map,
       Cat({{0x02, 0x00, 0x07, 0x00}, NewClass("CGoldenNote"), kNoteBody,
            {0x07, 0x00, 0x01, 0x80}, kNoteBody}),
       E::genericException},
      {"map count 3, one entry", ReadAs::Map,
       Cat({{0x03, 0x00, 0x07, 0x00}, NewClass("CGoldenNote"), kNoteBody}), E::endOfFile},
      {"an object where a class record is expected", ReadAs::Class, {0x00, 0x00},
       E::badClass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CObList list;
    // One entry is put in first, since an empty list could not show whether a failed read had
    // cleared it. The list gets the address of a local, so nothing may delete its elements.
    CGoldenNote kept(1, "kept");
    list.AddTail(&kept);
    const archive::Result r = ReadWith(c.readAs, c.bytes, list);
    EXPECT_EQ(r.code, E_FAIL);
    EXPECT_EQ(r.cause, c.cause) << r.message;
    EXPECT_NE(r.message.find("archive offset"), std::string::npos) << r.message;
    // Stops here on a wrong count, because GetHead below needs an element. ReadWith does not touch
    // the list for strings, maps, notes and class records, so this check bears only on the two
    // list kinds.
    ASSERT_EQ(list.GetCount(), 1) << "a failed read leaves the list as it was";
    EXPECT_EQ(list.GetHead(), &kept);
  }
}

TEST(CArchiveMalformed, EveryTruncationOfTheGoldenListFails) {
  const Bytes whole = archivetest::ReadFileBytes(std::string(ZOLM_TEST_DATA) + "/objlist.golden");
  // Without bytes the loop below would run zero times and prove nothing.
  ASSERT_FALSE(whole.empty());
  // Sizes run from 0 to one byte short of the file, so the complete list is left out. The list
  // starts empty, and an object added before the input ran out would show in IsEmpty.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    CObList list;
    const archive::Result r =
        ReadWith(ReadAs::List, Bytes(whole.begin(), whole.begin() + size), list);
    EXPECT_EQ(r.cause, CArchiveException::endOfFile) << r.message;
    EXPECT_TRUE(list.IsEmpty());
  }
}
