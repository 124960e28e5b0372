// Fuzzes the stored form of a style block: the input is read as a block archive. A read that
// fails throws the archive's exception and nothing else; a block that reads stores again into
// bytes that read back to the same stored form.
#include "platform/archive/ArchiveGuard.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/MemoryBytes.h"
#include "plugins/arranger/styles/CStyleBlk.h"
#include "plugins/arranger/styles/StyleBlockHost.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

class Host final : public arranger::StyleBlockHost {
 public:
  bool IsArrangementPresent() const override { return true; }
  bool IsNoteTrackingOff(DWORD) const override { return true; }
  void TrackNote(DWORD, BYTE, bool) override {}
  bool GetChordAt(std::int64_t, arranger::ChordInForce*) override { return false; }
  DWORD GetSysExTrack() const override { return 1; }
  DWORD GetDefaultPort() const override { return 1; }
  DWORD GetChannelTrack(DWORD) const override { return 1; }
  DWORD GetChannelPort(DWORD) const override { return 1; }
  bool IsFirstBlock(const arranger::CStyleBlk*) const override { return true; }
  std::int64_t GetSongEnd() override { return 0; }
  std::string GetPortName(DWORD) override { return "NONE"; }
  DWORD FindTrackNumber(DWORD) override { return 0; }
  void SendNow(const tagMPEVENT&) override {}
};

std::vector<std::uint8_t> Store(arranger::CStyleBlk& block) {
  archive::MemorySink sink;
  CArchive ar(sink);
  block.Serialize(ar);
  ar.Close();
  return sink.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Host host;
  arranger::CStyleBlk block(&host);
  archive::MemorySource source({data, size});
  const auto read = archive::Guard([&] {
    CArchive ar(source);
    block.Serialize(ar);
  });
  if (!read) return 0;
  const auto stored = Store(block);
  arranger::CStyleBlk again(&host);
  archive::MemorySource storedSource(stored);
  CArchive ar(storedSource);
  again.Serialize(ar);
  if (Store(again) != stored) std::abort();
  return 0;
}
