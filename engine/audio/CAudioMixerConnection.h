#pragma once
// The song's connection to the audio mixer plug-in: it finds or opens the mixer, tells it the
// audio format and port counts, caches the description of its inputs, keeps it current when
// the mixer reports changes (and replaces the engine's channel buffers when the input set
// changes), and links input pairs to stereo when stereo wave material lands on an audio track.

#include "player/AudioInterfaces.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace audioengine {

class CAudioEngine;

/// Window messages of the input changes.
inline constexpr std::uint32_t kMsgInputsChanged = 1256;
inline constexpr std::uint32_t kMsgInputChanged = 1257;
inline constexpr std::uint32_t kMsgMixerSelected = 1258;

/// Where the mixer plug-ins come from (the song's plug-in manager and the registered plug-ins).
class IMixerSource {
 public:
  virtual ~IMixerSource() = default;
  /// The connected mixer plug-in's interface, or null.
  virtual IAudioMixerProcess* CurrentMixer() = 0;
  /// The connected mixer plug-in's class id text ("" without one).
  virtual std::string CurrentClsid() = 0;
  /// Opens the default mixer, else every registered mixer in turn; the mixer or null.
  virtual IAudioMixerProcess* OpenDefault() = 0;
  /// Closes the connected mixer plug-in; false when it refuses.
  virtual bool CloseCurrent() = 0;
  /// Opens the registered plug-in of `clsid`; its mixer or null.
  virtual IAudioMixerProcess* Open(const std::string& clsid) = 0;
};

struct MixerFormat {
  std::uint32_t sampleRate = 44100;
  std::uint32_t blockSize = 512;
  std::uint32_t inputPorts = 0;
  std::uint32_t outputPorts = 0;
};

class CAudioMixerConnection {
 public:
  using Notify = std::function<void(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)>;
  CAudioMixerConnection(IMixerSource& source, Notify notify);
  ~CAudioMixerConnection();

  /// With a mixer connected: format and input table anew. Without: finds one, sends the
  /// format, activates it, reads the inputs and links every input. 1 or 0.
  int Connect(const MixerFormat& format);
  /// Switches to the mixer of `clsid` (1 at once when it is the current one) and posts 1258.
  int SelectAudioMixer(const std::string& clsid, const MixerFormat& format);
  /// The eleven words {31, rate, 0, block, 0, inputs, 0, outputs, 0, 2, 0}.
  int SetMixerFormat(const MixerFormat& format);
  int RefreshAudioInputs();
  /// One input (or all for -1) read again; posts 1257 (1, index).
  HRESULT RefreshAudioInput(std::int32_t index);
  /// The mixer's change report: kind 1 the input set (table anew, the engine's channel buffers
  /// replaced, 1256 (-1, 0)), kind 2 one input.
  HRESULT OnAudioInputsChanged(std::uint32_t kind, std::int32_t index, CAudioEngine* engine);
  int GetAudioInputInfo(std::uint32_t direction, std::uint32_t index, DWORD out[4]) const;
  /// Links every input that is not linked yet.
  int LinkAllInputs();
  /// Switches the inputs off (remembering their state) or back to it (around a mixdown).
  int EnableAudioInputs(bool enable);
  /// A wave file put on an audio track (kind 4, port 1): a stereo file links the track's input
  /// pair. 1 when linked.
  int LinkForWave(const std::filesystem::path& wave, std::uint32_t trackKind, std::uint32_t trackPort,
                  std::uint32_t input);
  void FreeAudioInputInfo();

  IAudioMixerProcess* Mixer() const { return m_mixer; }
  std::uint32_t InputCount() const { return static_cast<std::uint32_t>(m_inputs.size() / 4); }

 private:
  /// Links input pair `input` to stereo on a short worker, joined before returning.
  void LinkStereo(std::uint32_t input);

  IMixerSource& m_source;
  Notify m_notify;
  IAudioMixerProcess* m_mixer = nullptr;
  DWORD m_version[3] = {};
  AudioMixerInfo m_info{};
  std::vector<DWORD> m_inputs;  ///< four words per input
};

} // namespace audioengine
