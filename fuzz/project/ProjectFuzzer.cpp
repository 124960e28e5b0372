// Arbitrary bytes as a project file through the opening road: its audio copied into a
// temporary folder of the fuzzer's own, then the song storage into a new document.
#include "platform/storage/MemoryStream.h"
#include "platform/storage/StorageApi.h"
#include "project/ProjectFile.h"
#include "song/CVelmoDoc.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class Frame : public project::IFramePlacement {
 public:
  bool GetFramePlacement(song::CVelmoDoc&, song::FramePlacementBytes& out) override {
    out = {};
    return true;
  }
  bool SetFramePlacement(song::CVelmoDoc&, const song::FramePlacementBytes&) override {
    return true;
  }
};

const std::filesystem::path& TempFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zolm-project-fuzz-XXXXXX");
    const char* made = ::mkdtemp(pattern.data());
    return std::filesystem::path(made ? made : "/tmp");
  }();
  return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  com::ComPtr<IStorage> root;
  if (FAILED(storage::OpenStorageOnBytes({data, size}, STGM_READ | STGM_SHARE_EXCLUSIVE,
                                         root.Put())))
    return 0;
  project::ProjectAudio audio(TempFolder() / "audio");
  Frame frame;
  song::CVelmoDoc doc;
  if (SUCCEEDED(project::LoadProjectStorage(doc, root.Get(), audio, {nullptr, nullptr, &frame}))) {
    // A loaded song must save again.
    com::ComPtr<IStream> stream;
    com::ComPtr<IStorage> copy;
    if (SUCCEEDED(storage::CreateMemoryStream(stream.Put())) &&
        SUCCEEDED(storage::StgCreateDocfileOnStream(
            stream.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, copy.Put())))
      project::SaveSongStorage(doc, copy.Get(), {nullptr, nullptr, &frame});
  }
  audio.RemoveRegisteredTempFiles();
  return 0;
}
