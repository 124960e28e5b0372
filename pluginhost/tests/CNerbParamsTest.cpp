// Project parameters through a memory storage: every VARIANT type of the stream form, objects
// only for allowed classes, and value streams that lie about their lengths.
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/PersistStream.h"
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"
#include "pluginhost/CNerbParams.h"
#include "pluginhost/VariantStream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

using pluginhost::CNerbParams;
using pluginhost::ParameterRecord;

namespace {

// The returned storage outlives `bytes`, the local pointer to the stream beneath it, so it has to
// hold that stream itself. The checks are EXPECT because gtest's ASSERT macros do not compile in a
// function that returns a value.
com::ComPtr<IStorage> MemoryStorage() {
  com::ComPtr<IStream> bytes;
  EXPECT_EQ(storage::CreateMemoryStream(bytes.Put()), S_OK);
  com::ComPtr<IStorage> root;
  EXPECT_EQ(storage::StgCreateDocfileOnStream(bytes.Get(), STGM_CREATE | STGM_READWRITE, root.Put()),
            S_OK);
  return root;
}

// Replaces the first field of one fixed GUID, so equal numbers give equal keys and a test can
// rebuild a saved key from its number alone.
GUID KeyNumber(std::uint32_t n) {
  GUID g = com::GuidLiteral("{2DA1BAC3-DB23-4C48-88D6-D9FA14584E3D}");
  g.Data1 = n;
  return g;
}

constexpr CLSID kClsidSaved = com::GuidLiteral("{6A1D2F01-5E0B-4C7A-9A41-1B2C3D4E5FB0}");
// Counts constructions of SavedObject, made directly or through the class factory. A test sets it
// to 0 just before the step it watches.
std::atomic<int> g_created{0};

/// A persistable object whose state is one 32-bit word.
class SavedObject final : public com::ComObject<IPersistStream> {
 public:
  SavedObject() { ++g_created; }
  HRESULT GetClassID(CLSID* id) override {
    *id = kClsidSaved;
    return S_OK;
  }
  HRESULT IsDirty() override { return S_FALSE; }
  // Reads the same four raw bytes that Save writes; these two and GetSizeMax have to change
  // together.
  HRESULT Load(IStream* stream) override { return stream->Read(&word, 4, nullptr); }
  HRESULT Save(IStream* stream, BOOL) override { return stream->Write(&word, 4, nullptr); }
  HRESULT GetSizeMax(ULONGLONG* size) override {
    *size = 4;
    return S_OK;
  }
  DWORD word = 0;
};

/// Registers SavedObject's class in-process while it lives.
struct SavedClass {
  DWORD cookie = 0;
  SavedClass() {
    com::ComPtr<IClassFactory> factory = com::MakeClassFactory<SavedObject>();
    // The registration keeps its own reference to the factory, so the local pointer may go when
    // the constructor ends. The cookie is what the destructor needs to undo it.
    CoRegisterClassObject(kClsidSaved, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                          &cookie);
  }
  ~SavedClass() { CoRevokeClassObject(cookie); }
};

// Fills all eight bytes of the union through llVal; a narrower type then reads the low bytes on a
// little-endian machine. Value(VT_I1, -5 & 0xFF) stores 0xFB, which reads back as -5.
VARIANT Value(VARTYPE vt, LONGLONG bits) {
  VARIANT v{};
  v.vt = vt;
  v.llVal = bits;
  return v;
}

} // namespace

TEST(CNerbParams, EveryTypeOfTheStreamFormRoundTrips) {
  struct Case {
    const char* what;
    VARIANT value;
  };
  // Many values set the top bit of their type or need more than 32 bits, so a wrong width or a
  // lost sign shows: 0x8001 is -32767 as an I2, and 9000000000 does not fit a UI4.
  std::vector<Case> cases = {
      {"I1", Value(VT_I1, -5 & 0xFF)},      {"UI1", Value(VT_UI1, 200)},
      {"I2", Value(VT_I2, 0x8001)},         {"UI2", Value(VT_UI2, 0xFFFE)},
      {"BOOL", Value(VT_BOOL, 0xFFFF)},     {"I4", Value(VT_I4, 0x80000001)},
      {"UI4", Value(VT_UI4, 0xFFFFFFFE)},   {"INT", Value(VT_INT, 123456)},
      {"UINT", Value(VT_UINT, 654321)},     {"ERROR", Value(VT_ERROR, 0x80004005)},
      {"CY", Value(VT_CY, 123456789012)},   {"I8", Value(VT_I8, -9000000000)},
      {"UI8", Value(VT_UI8, 9000000000)},   {"EMPTY", Value(VT_EMPTY, 0)},
  };
  VARIANT r4{};
  r4.vt = VT_R4;
  r4.fltVal = 1.5f;
  VARIANT r8{};
  r8.vt = VT_R8;
  r8.dblVal = -2.25;
  VARIANT date{};
  date.vt = VT_DATE;
  date.date = 45000.5;
  VARIANT text{};
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(L"Grüße");
  // A BSTR variant with a null pointer, kept apart from an empty string: the comparison below
  // wants the null itself back.
  VARIANT nullText{};
  nullText.vt = VT_BSTR;
  VARIANT array{};
  array.vt = VT_ARRAY | VT_I4;
  array.parray = SafeArrayCreateVector(VT_I4, 0, 3);
  for (LONG i = 0; i < 3; ++i) {
    const LONG element = (i + 1) * 1000;
    SafeArrayPutElement(array.parray, &i, &element);
  }
  VARIANT nullObject{};
  nullObject.vt = VT_UNKNOWN;
  // The variants are copied bit by bit, so from here the vector owns the string and the array.
  // Clearing `text` or `array` as well would free them twice.
  cases.insert(cases.end(), {{"R4", r4}, {"R8", r8}, {"DATE", date}, {"BSTR", text},
                             {"null BSTR", nullText}, {"ARRAY I4", array},
                             {"null UNKNOWN", nullObject}});

  CNerbParams params;
  // The key is the case's index, which is how the loop after loading finds the value to compare
  // with.
  for (std::size_t i = 0; i < cases.size(); ++i)
    params.SetValue({KeyNumber(static_cast<std::uint32_t>(i)), cases[i].value});
  com::ComPtr<IStorage> storage = MemoryStorage();
  ASSERT_EQ(params.Save(storage.Get()), S_OK);

  CNerbParams read;
  ASSERT_EQ(read.Load(storage.Get()), S_OK);
  EXPECT_EQ(read.Count(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    ParameterRecord record{KeyNumber(static_cast<std::uint32_t>(i)), {}};
    ASSERT_EQ(read.Lookup(record), S_OK);
    const VARIANT& want = cases[i].value;
    // Must stop the test on a mismatch, because the branches below pick a union member by this
    // type.
    ASSERT_EQ(record.value.vt, want.vt);
    if (want.vt == VT_BSTR) {
      EXPECT_EQ(record.value.bstrVal == nullptr, want.bstrVal == nullptr);
      if (want.bstrVal) {
        EXPECT_STREQ(record.value.bstrVal, want.bstrVal);
      }
    } else if (want.vt & VT_ARRAY) {
      // Three elements of four bytes make the 12 bytes compared next, so the count has to be right
      // before the memory is read.
      ASSERT_EQ(record.value.parray->rgsabound[0].cElements, 3u);
      EXPECT_EQ(std::memcmp(record.value.parray->pvData, want.parray->pvData, 12), 0);
    } else if (want.vt == VT_UNKNOWN) {
      EXPECT_EQ(record.value.punkVal, nullptr);
    } else {
      // Compares just the bytes the type defines; the rest of the union is not part of the value.
      const ULONG size = com::FixedSizeOf(want.vt);
      EXPECT_EQ(std::memcmp(&record.value.llVal, &want.llVal, size), 0);
    }
  }
  for (Case& c : cases) VariantClear(&c.value);
  ParameterRecord missing{KeyNumber(999), {}};
  EXPECT_EQ(read.Lookup(missing), E_FAIL);
}

TEST(CNerbParams, StringArraysAndForeignClassesAreNotBroughtBack) {
  // Registered for the whole test, so when no object appears in the first load the allow list is
  // the cause and not a class that cannot be found.
  SavedClass registered;
  CNerbParams params;
  VARIANT strings{};
  strings.vt = VT_ARRAY | VT_BSTR;
  strings.parray = SafeArrayCreateVector(VT_BSTR, 0, 2);
  params.SetValue({KeyNumber(1), strings});
  com::ComPtr<SavedObject> object = com::MakeObject<SavedObject>();
  object->word = 0xCAFE;
  VARIANT unknown{};
  unknown.vt = VT_UNKNOWN;
  // Borrowed from `object` without an AddRef, so neither this variant nor its VT_DISPATCH copy may
  // be cleared here.
  unknown.punkVal = static_cast<IPersistStream*>(object.Get());
  params.SetValue({KeyNumber(2), unknown});
  VARIANT dispatch = unknown;
  dispatch.vt = VT_DISPATCH;
  params.SetValue({KeyNumber(3), dispatch});
  // Cleared before Save, which therefore has to work from what SetValue kept and not from the
  // caller's array.
  VariantClear(&strings);
  com::ComPtr<IStorage> storage = MemoryStorage();
  ASSERT_EQ(params.Save(storage.Get()), S_OK);

  // Making `object` above already counted once; without the reset the check for 0 after loading
  // would fail.
  g_created = 0;
  CNerbParams foreign;
  ASSERT_EQ(foreign.Load(storage.Get()), S_OK);
  ParameterRecord record{KeyNumber(1), {}};
  EXPECT_EQ(foreign.Lookup(record), E_FAIL) << "a string array is stored as its vt alone";
  for (std::uint32_t key : {2u, 3u}) {
    record = {KeyNumber(key), {}};
    ASSERT_EQ(foreign.Lookup(record), S_OK);
    EXPECT_EQ(record.value.punkVal, nullptr) << "a class not on the list is not created";
  }
  EXPECT_EQ(g_created, 0);

  const CLSID allowed[] = {kClsidSaved};
  // The list is set by a free function and outlasts the CNerbParams objects, so the test empties
  // it again at its end. The same storage is then loaded a second time, and now the object comes
  // back.
  pluginhost::SetRecreatableClasses(allowed);
  CNerbParams trusted;
  ASSERT_EQ(trusted.Load(storage.Get()), S_OK);
  record = {KeyNumber(2), {}};
  ASSERT_EQ(trusted.Lookup(record), S_OK);
  ASSERT_NE(record.value.punkVal, nullptr);
  EXPECT_EQ(static_cast<SavedObject*>(static_cast<IPersistStream*>(record.value.punkVal))->word,
            0xCAFEu);
  pluginhost::SetRecreatableClasses({});
}

TEST(VariantStream, StreamsThatLieAboutLengthsReadNothing) {
  struct Case {
    const char* what;
    // Two bytes of vt, low byte first, then the data. 0xE8, 0x03 claims 1000 bytes of text where 4
    // follow; 0x03, 0x20 is VT_ARRAY | VT_I4 claiming 0x10 with 4 bytes left. The odd text length
    // has all its 3 bytes present, so the oddness alone must refuse it.
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty stream", {}},
      {"half a vt", {0x08}},
      {"odd text length", {0x08, 0x00, 3, 0, 0, 0, 'a', 0, 0}},
      {"text length 1", {0x08, 0x00, 1, 0, 0, 0, 0}},
      {"text past the end", {0x08, 0x00, 0xE8, 0x03, 0, 0, 'a', 0, 0, 0}},
      {"array past the end", {0x03, 0x20, 0x10, 0, 0, 0, 1, 2, 3, 4}},
      {"array of length 0", {0x03, 0x20, 0, 0, 0, 0}},
      {"string array", {0x08, 0x20, 4, 0, 0, 0, 1, 2, 3, 4}},
      {"short fixed value", {0x05, 0x00, 1, 2, 3}},
      {"short class id", {0x0D, 0x00, 1, 2, 3, 4}},
      {"type outside the subset", {0x0E, 0x00, 0, 0, 0, 0}},
      {"null", {0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    com::ComPtr<IStream> stream;
    ASSERT_EQ(storage::CreateMemoryStream(c.bytes, stream.Put()), S_OK);
    // Starts as a real value so that VT_EMPTY afterwards proves the reader reset it on failure.
    VARIANT value = Value(VT_I4, 5);
    EXPECT_TRUE(FAILED(pluginhost::ReadVariantFromStream(stream.Get(), value)));
    EXPECT_EQ(value.vt, VT_EMPTY);
  }
}

TEST(CNerbParams, BrokenListLeavesTheStoreAsItWas) {
  CNerbParams params;
  params.SetValue({KeyNumber(1), Value(VT_I4, 7)});
  com::ComPtr<IStorage> storage = MemoryStorage();
  com::ComPtr<IStream> list;
  ASSERT_EQ(storage->CreateStream(L"NerbParams", STGM_CREATE | STGM_SHARE_EXCLUSIVE |
                                                     STGM_READWRITE, 0, 0, list.Put()),
            S_OK);
  const std::uint8_t broken[] = {1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x7F, 38};  // count past the end
  list->Write(broken, sizeof broken, nullptr);
  // The stream was opened for exclusive use; it has to be closed before Load can open it by name.
  list = nullptr;
  EXPECT_EQ(params.Load(storage.Get()), E_FAIL);
  ParameterRecord record{KeyNumber(1), {}};
  ASSERT_EQ(params.Lookup(record), S_OK);
  EXPECT_EQ(record.value.lVal, 7);
  com::ComPtr<IStorage> empty = MemoryStorage();
  // A storage with no such stream fails in the same way, and the parameter set before is still
  // held.
  EXPECT_EQ(params.Load(empty.Get()), E_FAIL);
  EXPECT_EQ(params.Count(), 1u);
}
