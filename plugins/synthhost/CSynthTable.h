#pragma once
// CSynthTable: one software instrument, either a catalogue entry (nothing loaded, no owner) or
// an entry of the loaded list, which owns the loaded instrument and its MIDI port in the song.
// The entry dispatches on its kind to the VST 2, player-contract or DirectX hosting.
//
// Archive form (class "CSynthTable", schema 1, versionable): 32-bit kind, display name,
// 32-bit editor word, DLL path, 32-bit port id, port GUID text in braces, 44-byte editor
// placement.
//
// Threads: loading, unloading, format changes and state transfer on the UI thread; event
// delivery and rendering on the audio thread, which only try-locks the entry's render lock
// (a format change or a state load holds it).

#include "platform/archive/CObject.h"
#include "platform/com/Stream.h"
#include "player/AudioBlock.h"
#include "player/PlayerInterfaces.h"
#include "plugins/synthhost/ComInstrumentState.h"
#include "plugins/synthhost/EditorWindow.h"
#include "plugins/synthhost/SynthInfo.h"
#include "plugins/synthhost/VstState.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace synthhost {

class CMyDoc;

/// The default format of an entry before the host is told one.
inline constexpr DWORD kDefaultSampleRate = 44100;
inline constexpr DWORD kDefaultBlockSize = 512;

class CSynthTable : public CObject {
  DECLARE_SERIAL(CSynthTable)

 public:
  /// An entry without owner (catalogue entries and entries read from an archive).
  CSynthTable();
  /// An entry of `owner`'s list at `sampleRate` and `blockSize`, its time info `timeInfo`.
  CSynthTable(CMyDoc* owner, DWORD sampleRate, DWORD blockSize, vst2::VstTimeInfo* timeInfo);
  /// Unloads the instrument (which also removes its port). [UI thread]
  ~CSynthTable() override;
  CSynthTable(const CSynthTable&) = delete;
  CSynthTable& operator=(const CSynthTable&) = delete;

  SynthInfo& Info() { return m_info; }
  const SynthInfo& Info() const { return m_info; }
  CMyDoc* Owner() const { return m_owner; }
  /// Attaches a read entry to its list: owner, format and time info.
  void Attach(CMyDoc* owner, DWORD sampleRate, DWORD blockSize, vst2::VstTimeInfo* timeInfo);
  DWORD SampleRate() const { return m_sampleRate; }
  DWORD BlockSize() const { return m_blockSize; }
  /// The time info the instrument's host callback answers.
  vst2::VstTimeInfo* TimeInfo() const { return m_timeInfo; }

  /// Loads and connects the instrument; `registerPort` gives it a port of the song. True on
  /// success; on failure nothing stays loaded. [UI thread]
  bool Connect(DWORD classContext, _MPINITIALISE_MODE mode, bool registerPort);
  /// True while an instrument is loaded.
  bool IsLoaded() const;
  /// True for a loaded VST instrument.
  bool IsLoadedVst() const { return m_info.kind == SYNTH_VSTI && m_vst.effect != nullptr; }

  /// Hands the block's events to the instrument; nothing unless `list` is given and the
  /// window's flags word (byte 24) has bit value 2. [audio thread; no allocation]
  HRESULT DeliverEvents(IMPEventList* list, const void* window);
  /// Renders one block into `block`'s buffers from `runningIndex`, which it advances by the
  /// buffers the instrument takes. [audio thread; no allocation]
  HRESULT Render(const AudioBlockRecord& block, std::uint32_t& runningIndex);
  /// The buffers the instrument takes per block (VST: its outputs, DirectX: 2).
  std::uint32_t BuffersTaken() const;
  /// Stores rate and block size and applies them to a loaded instrument. [UI thread]
  HRESULT SetFormat(DWORD sampleRate, DWORD blockSize);

  /// Brings an open editor window to the front, else opens one through the installed
  /// factory (`pageSite` receives its keys; visible only with `show`). TRUE when a window is
  /// open afterwards. [UI thread]
  BOOL OpenEditor(IUnknown* pageSite, bool show);
  /// Destroys the editor window, if any. [UI thread]
  void CloseEditor();
  /// The open editor window, or null.
  IEditorWindow* Editor() const { return m_editor; }
  /// Called by the editor window when it goes: the entry forgets it.
  void EditorClosed() { m_editor = nullptr; }

  /// Writes the instrument's own settings into `stream`: a player-contract instrument's saved
  /// state, a VST instrument's bank chunk when it keeps its programs as chunks, for an entry
  /// that did not load the bytes it was read with. S_OK when there is nothing to write.
  /// [UI thread]
  HRESULT SaveState(IStream* stream);
  /// Reads what SaveState wrote; an unloaded entry keeps the bytes for its next save.
  HRESULT LoadState(IStream* stream);

  /// The instrument's MIDI port: asks the player for the port of the entry's GUID, or a new
  /// one named after the instrument. E_FAIL without owner or player. [UI thread]
  HRESULT RegisterPort();
  /// Removes the port from the song; E_FAIL without owner, player or port.
  HRESULT UnregisterPort();

  /// An instrument reported a parameter value: a changed value goes to the player as a
  /// parameter record. [any thread]
  intptr_t OnAutomate(std::int32_t index, float value);

  void Serialize(CArchive& ar) override;

  /// Held by a format change or a state load; the audio thread only try-locks it.
  std::mutex& RenderLock() { return m_renderLock; }
  VstState& Vst() { return m_vst; }
  VrimiState& Vrimi() { return m_vrimi; }
  DxiState& Dxi() { return m_dxi; }

 private:
  /// Saves or loads a player-contract instrument's own state from the stream's start.
  HRESULT PersistVrimi(IStream* stream, bool save);

  CMyDoc* m_owner = nullptr;
  SynthInfo m_info;
  DWORD m_sampleRate = kDefaultSampleRate;
  DWORD m_blockSize = kDefaultBlockSize;
  vst2::VstTimeInfo* m_timeInfo;
  VstState m_vst;
  VrimiState m_vrimi;
  DxiState m_dxi;
  IEditorWindow* m_editor = nullptr;  ///< owned by its window
  std::vector<BYTE> m_keptState;  ///< state of an entry that did not load, saved back as read
  std::mutex m_renderLock;
};

/// The flags word of a player window record (byte 24).
DWORD WindowFlags(const void* window);
/// The window flag of the audio block pass.
inline constexpr DWORD kWindowAudioBlock = 0x2;

} // namespace synthhost
