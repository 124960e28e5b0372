// Reads arbitrary bytes with the archive in every way its users do: an owned object list and
// map (classes that delete what they read), loose objects with shared references, strings,
// counts and class records. Each reader must end in a value or a CArchiveException.
#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CMapWordToOb.h"
#include "platform/archive/MemoryBytes.h"
#include "platform/archive/tests/ArchiveTestClasses.h"

#include <memory>
#include <set>
#include <span>

namespace {

void ReadOwnedList(CArchive& ar) {
  ar.AllowObjectReferences(false);
  CObList list;
  archive::Guard([&] { list.Serialize(ar); });
  archivetest::DeleteDistinct(list);
}

void ReadOwnedMap(CArchive& ar) {
  ar.AllowObjectReferences(false);
  CMapWordToOb map;
  archive::Guard([&] { map.Serialize(ar); });
  for (POSITION p = map.GetStartPosition(); p;) {
    WORD key = 0;
    CObject* object = nullptr;
    map.GetNextAssoc(p, key, object);
    delete object;
  }
}

// Notes own nothing, so shared references among them are harmless.
void ReadLooseValues(CArchive& ar) {
  std::set<CObject*> notes;
  archive::Guard([&] {
    while (ar.BytesLeft() > 0) {
      BYTE kind = 0;
      ar >> kind;
      switch (kind % 5) {
        case 0: {
          std::string s;
          ar >> s;
          break;
        }
        case 1: {
          std::u16string s;
          ar.ReadWideString(s);
          break;
        }
        case 2:
          ar.ReadCount();
          break;
        case 3:
          ar.ReadClass(nullptr);
          break;
        default: {
          std::unique_ptr<CObject> guard(ar.ReadObject(archivetest::CGoldenNote::GetThisClass()));
          if (guard) notes.insert(guard.get());
          guard.release();
          break;
        }
      }
    }
  });
  for (CObject* note : notes) delete note;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  for (auto reader : {ReadOwnedList, ReadOwnedMap, ReadLooseValues}) {
    archive::MemorySource source(bytes);
    CArchive ar(source);
    reader(ar);
  }
  return 0;
}
