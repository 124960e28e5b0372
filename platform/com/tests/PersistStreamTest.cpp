/*
 * Checks that OleSaveToStream and OleLoadFromStream carry an object through a stream: first its
 * class id, then the data it writes itself. Note is the object, with one byte of state, and
 * FakeStream keeps the bytes in a string that a test can inspect or replace. Loading needs a
 * registered factory for the class id found in the stream, so the test registers one first. Saving
 * and loading share one seek position, which has to be set back to 0 between them.
 */
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/PersistStream.h"
#include "platform/com/tests/StreamStub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr CLSID kClsidNote = com::GuidLiteral("{51C0A6E2-3B4D-4E8F-9A10-2B3C4D5E6F70}");

/// A stream over a string with a seek pointer; what these tests need of IStream.
class FakeStream final : public com::testing::StreamStub {
 public:
  std::string bytes;
  std::size_t position = 0;

  HRESULT Read(void* buffer, ULONG cb, ULONG* read) override {
    // The comparison keeps the unsigned subtraction from wrapping when the position lies beyond
    // the end. With 10 bytes stored, a read of 16 from position 0 gives 10.
    const std::size_t n =
        position < bytes.size() ? std::min<std::size_t>(cb, bytes.size() - position) : 0;
    std::memcpy(buffer, bytes.data() + position, n);
    position += n;
    if (read) *read = static_cast<ULONG>(n);
    return n == cb ? S_OK : S_FALSE;
  }
  HRESULT Write(const void* buffer, ULONG cb, ULONG* written) override {
    // Grows the string only when the write passes its end; bytes already there are overwritten in
    // place.
    if (bytes.size() < position + cb) bytes.resize(position + cb);
    std::memcpy(bytes.data() + position, buffer, cb);
    position += cb;
    if (written) *written = cb;
    return S_OK;
  }
  HRESULT Commit(DWORD) override { return S_OK; }
};

/// A persistable object holding one byte.
class Note final : public com::ComObject<IPersistStream> {
 public:
  BYTE pitch = 0;
  HRESULT GetClassID(CLSID* clsid) override { return *clsid = kClsidNote, S_OK; }
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(IStream* stream) override {
    ULONG read = 0;
    stream->Read(&pitch, 1, &read);
    // The count decides, not the result code: a short read returns S_FALSE, which SUCCEEDED would
    // accept.
    return read == 1 ? S_OK : STG_E_READFAULT;
  }
  HRESULT Save(IStream* stream, BOOL) override { return stream->Write(&pitch, 1, nullptr); }
  HRESULT GetSizeMax(ULONGLONG* size) override { return *size = 1, S_OK; }
};

} // namespace

TEST(PersistStream, SavesClassIdAndDataAndCreatesTheObjectAgain) {
  com::ComPtr<IClassFactory> factory = com::MakeClassFactory<Note>();
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(kClsidNote, factory.Get(), CLSCTX_INPROC_SERVER, 0, &cookie), S_OK);

  auto note = com::MakeObject<Note>();
  note->pitch = 64;
  auto stream = com::MakeObject<FakeStream>();
  ASSERT_EQ(OleSaveToStream(note.Get(), stream.Get()), S_OK);
  // The first three GUID fields are stored with the low byte first, so 51C0A6E2 becomes E2 A6 C0
  // 51, while the last eight bytes keep their order. The 17th byte, 0x40, is the pitch 64.
  const std::string expected("\xE2\xA6\xC0\x51\x4D\x3B\x8F\x4E\x9A\x10\x2B\x3C\x4D\x5E\x6F\x70\x40", 17);
  EXPECT_EQ(stream->bytes, expected) << "class id in its stored byte order, then the data";

  stream->position = 0;
  com::ComPtr<IPersistStream> loaded;
  ASSERT_EQ(OleLoadFromStream(stream.Get(), IID_IPersistStream, loaded.PutVoid()), S_OK);
  EXPECT_EQ(static_cast<Note*>(loaded.Get())->pitch, 64);

  // Ten bytes end inside the class id. Sixteen are enough to create the Note, whose Load then
  // finds no byte. A null class id can be read but has no registered class.
  struct Case {
    const char* what;
    std::string bytes;
    HRESULT hr;
  } cases[] = {
      {"class id cut short", expected.substr(0, 10), STG_E_READFAULT},
      {"object data missing", expected.substr(0, 16), STG_E_READFAULT},
      {"null object", std::string(16, '\0'), REGDB_E_CLASSNOTREG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stream->bytes = c.bytes;
    stream->position = 0;
    EXPECT_EQ(OleLoadFromStream(stream.Get(), IID_IPersistStream, loaded.PutVoid()), c.hr);
    // The pointer held the object from the successful load, so null shows that a failed load
    // leaves nothing old in the output.
    EXPECT_EQ(loaded.Get(), nullptr);
  }
  // The class table belongs to the process and outlives the test, so the entry has to be taken out
  // again.
  ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);

  stream->bytes.clear();
  stream->position = 0;
  // A null object is saved as a null class id with no data after it: 16 bytes, the same content as
  // the last case above.
  ASSERT_EQ(OleSaveToStream(nullptr, stream.Get()), S_OK);
  EXPECT_EQ(stream->bytes, std::string(16, '\0'));
}
