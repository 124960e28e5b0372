#pragma once
// CMixInsert: one insert effect of a bus. It creates the effect by class identifier (through
// IEffectFactory when asked, else as IMediaObject), agrees float or 16-bit samples with it,
// adapts the engine's block to the effect's buffer needs (a block factor with an output store
// for effects that need larger buffers) and processes one block in place per call. Creation
// and format agreement run on the UI thread outside the engine lock; ProcessBlock runs on the
// audio thread and allocates nothing.
#include "mixengine/IMixEngine.h"
#include "platform/com/ComObject.h"
#include "platform/dmo/CMediaBuffer.h"
#include "platform/dmo/MediaObject.h"

#include <vector>

namespace mixengine {

class CMixBus;

class CMixInsert final : public com::ComObject<IMixInsert> {
 public:
  /// The insert behind an IMixInsert of this library, or null. No reference is added.
  static CMixInsert* From(IUnknown* insert);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT GetInfo(MixInsertFormat* format) override;
  HRESULT QueryEffectInterface(REFIID iid, void** object) override;
  HRESULT SetEnabled(BOOL on) override;
  HRESULT GetState(DWORD* state, DWORD* flags) override;

  /// Creates the effect of `clsid` and agrees `format`. E_FAIL with the detail code in
  /// result.status when the effect cannot be created or takes no sample format (unless the
  /// format allows a failed insert: then S_FALSE and status 2). [UI thread]
  HRESULT Create(CMixBus* bus, REFCLSID clsid, const MixInsertFormat& format,
                 MixInsertResult& result);
  /// A new insert with a copy of this insert's effect (a clone of an in-place effect, else a
  /// new effect of the same class) for `format`. [UI thread]
  HRESULT CloneInto(CMixInsert& target, CMixBus* bus, const MixInsertFormat& format,
                    MixInsertResult& result);
  /// Agrees the types again for a new rate; sets up or frees the buffers. S_OK, E_FAIL when
  /// the effect refuses. [UI thread, engine lock]
  HRESULT Renegotiate(const MixInsertFormat& format, MixInsertResult& result);
  /// Sets the buffers up again for a new block size. [UI thread, engine lock]
  HRESULT ResetBuffers(const MixInsertFormat& format);
  /// Processes `frames` frames at `data` in the agreed input layout, in place. Returns the
  /// effect's failure (the block is then silence), else 1 while output is held back or the
  /// effect's more-output flag. [audio thread]
  HRESULT ProcessBlock(void* data, int frames);
  /// The effect frees its streaming resources; held output is cleared. [UI thread]
  HRESULT FreeStreamingResources();
  /// Forgets the owning bus. [UI thread]
  void DetachFromBus() { m_bus = nullptr; }
  /// The bytes of one sample (4 float, 2 16-bit), and the channels in and out.
  int InputChannels() const { return m_inChannels; }
  int OutputChannels() const { return m_outChannels; }

 private:
  HRESULT Adopt(CMixBus* bus, REFCLSID clsid, IMediaObject* effect, const MixInsertFormat& format,
                MixInsertResult& result);
  HRESULT SetFormat(CMixBus* bus, const MixInsertFormat& format, MixInsertResult& result);
  HRESULT NegotiateTypes(const MixInsertFormat& format, MixInsertResult& result);
  HRESULT SetupBuffers(const MixInsertFormat& format);
  void FreeBuffers();

  CMixBus* m_bus = nullptr;  ///< not counted; null when detached
  MixInsertFormat m_format;
  CLSID m_clsid{};
  com::ComPtr<IMediaObject> m_effect;
  com::ComPtr<IMediaObjectInPlace> m_inPlace;
  int m_bytesPerSample = 4;
  int m_inChannels = 1;
  int m_outChannels = 1;
  com::ComPtr<dmo::CMediaBuffer> m_input;
  com::ComPtr<dmo::CMediaBuffer> m_output;
  std::vector<BYTE> m_outputStore;
  int m_factor = 1;
  int m_position = 0;
  bool m_pending = false;
};

} // namespace mixengine
