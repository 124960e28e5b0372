/*
 * Converts a tree of elements to and from a compound file with libgsf. Writing walks the tree
 * depth first through WriteTree and WriteChildren, into a memory output or into a stdio stream
 * whose callbacks forward to a descriptor. Reading runs CheckCompoundFile before libgsf sees the
 * bytes, then builds a separate tree that replaces the caller's content only once every element
 * has loaded. Stream contents are held whole in memory in both directions.
 */
#include "platform/storage/internal/CompoundFile.h"

#include "platform/com/WideText.h"
#include "platform/storage/internal/CompoundFileCheck.h"
#include "platform/storage/internal/FileWrites.h"

#include <gsf/gsf.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <sys/types.h>
#include <unistd.h>

namespace storage::internal {

namespace {

struct Unref {
  void operator()(void* object) const { g_object_unref(object); }
};
// Owns one reference to a libgsf object. Cast views of an owned object, such as `asStorage` in
// ReadChildren, stay raw pointers, since a second owner would release the same reference twice.
template <class T>
using GsfPtr = std::unique_ptr<T, Unref>;

void InitGsf() {
  static std::once_flag once;
  std::call_once(once, [] { gsf_init(); });
}

// A class identifier as the directory entry stores it: Data1..3 little-endian, then Data4.
void ClsidToBytes(const CLSID& id, std::uint8_t out[16]) {
  // Shifting makes the result independent of the host's byte order: a Data1 of 0x11223344 is
  // stored as 44 33 22 11.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(id.Data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) out[4 + i] = static_cast<std::uint8_t>(id.Data2 >> (8 * i));
  for (int i = 0; i < 2; ++i) out[6 + i] = static_cast<std::uint8_t>(id.Data3 >> (8 * i));
  std::memcpy(out + 8, id.Data4, 8);
}

CLSID ClsidFromBytes(const std::uint8_t in[16]) {
  CLSID id;
  id.Data1 = std::uint32_t{in[0]} | std::uint32_t{in[1]} << 8 | std::uint32_t{in[2]} << 16 |
             std::uint32_t{in[3]} << 24;
  id.Data2 = static_cast<std::uint16_t>(in[4] | in[5] << 8);
  id.Data3 = static_cast<std::uint16_t>(in[6] | in[7] << 8);
  std::memcpy(id.Data4, in + 8, 8);
  return id;
}

// Writes the children of `storage` in the order SortedChildren gives, finishing and closing each
// one, with everything below it, before the next is created. The first failure ends the walk at
// every level.
bool WriteChildren(GsfOutfile* out, const Element& storage) {
  for (const auto& child : storage.SortedChildren()) {
    const std::string name = com::ToUtf8(child->name);
    const bool isStorage = child->type == STGTY_STORAGE;
    GsfPtr<GsfOutput> output(gsf_outfile_new_child(out, name.c_str(), isStorage));
    if (!output) return false;
    bool ok = true;
    if (isStorage) {
      std::uint8_t clsid[16];
      ClsidToBytes(child->clsid, clsid);
      ok = gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(output.get()), clsid) &&
           WriteChildren(GSF_OUTFILE(output.get()), *child);
    } else if (!child->bytes.empty()) {
      // An empty stream skips this step and still gets its entry, from being created and closed.
      ok = gsf_output_write(output.get(), child->bytes.size(), child->bytes.data());
    }
    // The close stands before `&& ok` so that it also runs after a failed step.
    ok = gsf_output_close(output.get()) && ok;
    if (!ok) return false;
  }
  return true;
}

// Appends the children of `in` to `storage`, recursing into storages. On failure `storage` keeps
// what was read so far, so the caller must pass a tree it can discard.
HRESULT ReadChildren(GsfInfile* in, Element& storage, std::string& error) {
  const int count = gsf_infile_num_children(in);
  for (int i = 0; i < count; ++i) {
    GsfPtr<GsfInput> input(gsf_infile_child_by_index(in, i));
    const char* name = gsf_infile_name_by_index(in, i);
    if (!input || !name) {
      error = "element " + std::to_string(i) + " cannot be opened";
      return STG_E_DOCFILECORRUPT;
    }
    auto child = std::make_shared<Element>();
    child->name = com::FromUtf8(name);
    // Looked up before the child is appended, so it cannot match itself.
    if (storage.Find(child->name)) {
      error = "element \"" + std::string(name) + "\" occurs twice in one storage";
      return STG_E_DOCFILECORRUPT;
    }
    GsfInfile* asStorage = GSF_IS_INFILE(input.get()) ? GSF_INFILE(input.get()) : nullptr;
    // The object's type alone does not settle it, as libgsf can present a stream as an infile too.
    // A negative child count marks a stream; a count of 0 is an empty storage.
    if (asStorage && gsf_infile_num_children(asStorage) >= 0) {
      child->type = STGTY_STORAGE;
      std::uint8_t clsid[16] = {};
      if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(asStorage), clsid)) {
        child->clsid = ClsidFromBytes(clsid);
      }
      if (HRESULT hr = ReadChildren(asStorage, *child, error); FAILED(hr)) return hr;
    } else {
      child->type = STGTY_STREAM;
      const gsf_off_t size = gsf_input_size(input.get());
      child->bytes.resize(static_cast<std::size_t>(size));
      // With size 0 the read is skipped, because its null result would look like a failure.
      if (size > 0 && !gsf_input_read(input.get(), child->bytes.size(), child->bytes.data())) {
        error = "stream \"" + std::string(name) + "\" cannot be read";
        return STG_E_DOCFILECORRUPT;
      }
    }
    storage.children.push_back(std::move(child));
  }
  return S_OK;
}

// Writes the compound file of `root` into `sink` and closes it.
bool WriteTree(GsfOutput* sink, const Element& root) {
  GsfPtr<GsfOutfile> file(gsf_outfile_msole_new(sink));
  if (!file) return false;
  std::uint8_t clsid[16];
  ClsidToBytes(root.clsid, clsid);
  bool ok = gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(file.get()), clsid) &&
            WriteChildren(file.get(), root);
  // Closing makes libgsf write the directory and allocation tables, so it has to follow the
  // children, and its result counts as much as theirs.
  return gsf_output_close(GSF_OUTPUT(file.get())) && ok;
}

// The descriptor behind the stdio stream that libgsf writes to: every write goes through
// WriteFully, so the first failure (full disk, test fault) is kept and reported.
struct DescriptorSink {
  int fd;
  // Carried from one SinkWrite call to the next, so a test's byte limit covers the whole file and
  // not each chunk.
  std::uint64_t written = 0;
  HRESULT failure = S_OK;
};

ssize_t SinkWrite(void* cookie, const char* data, std::size_t size) {
  auto& sink = *static_cast<DescriptorSink*>(cookie);
  // Once a write has failed, later calls from stdio, such as the flush in fclose, must not replace
  // the recorded cause or write past the gap.
  if (FAILED(sink.failure)) return -1;
  sink.failure = WriteFully(sink.fd, {reinterpret_cast<const std::uint8_t*>(data), size},
                            sink.written);
  return FAILED(sink.failure) ? -1 : static_cast<ssize_t>(size);
}

int SinkSeek(void* cookie, off64_t* offset, int whence) {
  // Seeking is needed because libgsf returns to the header after the rest has been written.
  const off_t at = ::lseek(static_cast<DescriptorSink*>(cookie)->fd, *offset, whence);
  if (at < 0) return -1;
  *offset = at;
  return 0;
}

} // namespace

HRESULT WriteCompoundFile(const Element& root, std::vector<std::uint8_t>& bytes) {
  InitGsf();
  GsfPtr<GsfOutput> memory(gsf_output_memory_new());
  if (!memory) return STG_E_INSUFFICIENTMEMORY;
  if (!WriteTree(memory.get(), root)) return STG_E_WRITEFAULT;
  const auto size = static_cast<std::size_t>(gsf_output_size(memory.get()));
  const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
  if (size > 0 && !data) return STG_E_WRITEFAULT;
  // Copied out because `data` belongs to the memory output, which is released on return.
  bytes.assign(data, data + size);
  return S_OK;
}

HRESULT WriteCompoundFile(const Element& root, int fd) {
  InitGsf();
  DescriptorSink sink{fd};
  // With no close callback, fclose leaves `fd` open, and FileBacking::Save still publishes the
  // file behind it.
  FILE* stream = ::fopencookie(&sink, "w", {nullptr, SinkWrite, SinkSeek, nullptr});
  if (!stream) return STG_E_INSUFFICIENTMEMORY;
  // Gathers small writes into chunks of up to 1 MiB; it must come before the first write to the
  // stream.
  std::setvbuf(stream, nullptr, _IOFBF, 1 << 20);
  bool ok = false;
  {
    // TRUE keeps the stream open when the output is closed, leaving it to the fclose below. The
    // inner block releases the output before that happens.
    GsfPtr<GsfOutput> output(gsf_output_stdio_new_FILE("compound file", stream, TRUE));
    ok = output && WriteTree(output.get(), root);
  }
  // This flushes what is still buffered, so a full disk may show up only here; `sink.failure` is
  // therefore checked afterwards.
  ok = std::fclose(stream) == 0 && ok;
  // The sink's code comes first because it tells the cause, where libgsf and stdio only report
  // that something failed.
  if (FAILED(sink.failure)) return sink.failure;
  return ok ? S_OK : STG_E_WRITEFAULT;
}

HRESULT ReadCompoundFile(std::span<const std::uint8_t> bytes, Element& root, std::string& error) {
  if (HRESULT hr = CheckCompoundFile(bytes, error); FAILED(hr)) return hr;
  InitGsf();
  // FALSE means the input borrows `bytes` without freeing them, so they must outlive both `input`
  // and `file`.
  GsfPtr<GsfInput> input(gsf_input_memory_new(bytes.data(), static_cast<gsf_off_t>(bytes.size()),
                                              FALSE));
  if (!input) return STG_E_INSUFFICIENTMEMORY;
  GError* gerror = nullptr;
  GsfPtr<GsfInfile> file(gsf_infile_msole_new(input.get(), &gerror));
  if (!file) {
    error = gerror && gerror->message ? gerror->message : "not a compound file";
    if (gerror) g_error_free(gerror);
    return STG_E_DOCFILECORRUPT;
  }
  Element loaded;
  loaded.type = STGTY_STORAGE;
  std::uint8_t clsid[16] = {};
  if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(file.get()), clsid)) {
    loaded.clsid = ClsidFromBytes(clsid);
  }
  if (HRESULT hr = ReadChildren(file.get(), loaded, error); FAILED(hr)) return hr;
  // Only the class and the children are taken over; the other fields of `root` keep their values.
  root.clsid = loaded.clsid;
  root.children = std::move(loaded.children);
  return S_OK;
}

} // namespace storage::internal
