#pragma once
// Audio effects for the effect host's tests, registered in-process while a TestEffectClasses
// lives: an in-place effect that takes 16-bit samples only and halves them (and names one page
// through ISpecifyPropertyPages), and a streaming effect that takes 16-bit samples in buffers
// of at least 4096 bytes and gives them back unchanged as far as the output buffer has room,
// its output marked incomplete while it still holds input. Both count their calls. And the
// application's side of the effect dialogs, recorded.

#include "platform/com/Guid.h"
#include "pluginhost/ui/EffectCommand.h"

#include <filesystem>

#include <vector>

namespace effecttest {

inline constexpr CLSID kHalvingEffect = com::GuidLiteral("{6B0F2E31-1C4A-4D8B-9E27-5A3C0D9B7E11}");
inline constexpr CLSID kStreamingEffect =
    com::GuidLiteral("{6B0F2E31-1C4A-4D8B-9E27-5A3C0D9B7E12}");

struct EffectCalls {
  int processInput = 0;
  int processOutput = 0;
  int discontinuities = 0;
  int inPlace = 0;
  DWORD lastInPlaceFlags = 0;
};
/// The calls of the effects made since the last reset.
EffectCalls& Calls();

class TestEffectClasses {
 public:
  /// Registers both classes; the halving effect names `page` as its one page.
  explicit TestEffectClasses(const CLSID& page);
  ~TestEffectClasses();

 private:
  std::vector<DWORD> m_cookies;
};

// The application's audio mode, preview and created files, recorded.
class FakeDialogHost final : public pluginui::IEffectCommandHost {
 public:
  std::uint32_t SongSampleRate() override { return 44100; }
  void NoteCreatedWave(const std::filesystem::path& path) override { created.push_back(path); }
  DWORD AudioMode() override { return mode; }
  void ToggleAudioMode(DWORD bit) override {
    mode ^= bit;
    toggles.push_back(bit);
  }
  bool PreviewAudioFile(const std::filesystem::path& path) override {
    previewed.push_back(path);
    busy = true;
    return true;
  }
  void StopAudioPreview() override {
    busy = false;
    ++stops;
  }
  bool IsAudioPreviewBusy() override { return busy; }

  DWORD mode = 0x3;
  std::vector<std::filesystem::path> created;
  std::vector<DWORD> toggles;
  std::vector<std::filesystem::path> previewed;
  bool busy = false;
  int stops = 0;
};

} // namespace effecttest
