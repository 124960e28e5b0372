// The runtime of a document not wired to an engine: live output goes nowhere, no note is held,
// the input settings stay the defaults and record-ready bitmaps are refused.
#include "song/ISongRuntime.h"

namespace song {
namespace {

class NoRuntime final : public ISongRuntime, ILiveMidiOutput {
 public:
  ILiveMidiOutput& Output() override { return *this; }
  void Chase(std::vector<ChaseEvent>&, bool, const ChaseSend&) override {}
  void PublishInputSettings(const PlayerSettings&) override {}
  const rt::Published<InputSettings>& InputSettingsPublisher() const override {
    return m_defaults;
  }
  bool QueueRecordReady(std::vector<std::uint8_t>) override { return false; }
  std::optional<std::vector<bool>> TakeRecordReady(std::size_t) override { return std::nullopt; }

  void SetSysExChunkSize(std::uint32_t) override {}
  void SendEvent(const SongEventData&, LONG, std::uint32_t, std::uint32_t) override {}
  void QueueShort(LONG, BYTE, BYTE, BYTE) override {}
  bool Flush(ICoreMain*) override { return false; }
  void SilenceHeldNotes(LONG, ICoreMain*) override {}
  std::uint32_t HeldCount(std::uint32_t, BYTE) const override { return 0; }

 private:
  rt::Published<InputSettings> m_defaults;
};

} // namespace

ISongRuntime& NoSongRuntime() {
  static NoRuntime runtime;
  return runtime;
}

} // namespace song
