#pragma once
// CMixBus: one mono channel of the engine. It takes a signal (its track source, a hardware
// input, or what other buses send into it), runs its insert chain, its gain stages (enable,
// gain, fader, pan, each a linear ramp while running) and distributes the result to its
// direct output, its left and right destinations and its auxiliary sends. Two buses of one
// type link into a stereo pair with one balance and one insert chain; the primary side
// processes both. Parameter changes take the engine lock to store their values; everything
// the block reads is changed only under it.
#include "mixengine/BlockContext.h"
#include "mixengine/CMixEngine.h"
#include "mixengine/SampleConvert.h"
#include "mixengine/IMixEngine.h"
#include "platform/com/Border.h"
#include "platform/com/ComObject.h"

#include <array>
#include <atomic>
#include <vector>

namespace mixengine {

class CMixInsert;

/// Send kinds: route sends to the left and right destinations, and auxiliary sends.
enum SendKind : int { kSendLeft = 0, kSendRight = 1, kSendAux = 2, kSendKinds = 3 };

class CMixBus final : public com::ComObject<IMixBus> {
 public:
  /// The bus behind an IMixBus of this library, or null for any other object. No reference
  /// is added. [any thread]
  static CMixBus* From(IUnknown* bus);

  CMixBus() = default;

  HRESULT QueryInterface(REFIID iid, void** object) override;

  HRESULT SetEnabled(BOOL on, BOOL link) override;
  HRESULT GetEnabled(BOOL* on) override;
  HRESULT SetGainIndex(DWORD index, BOOL link) override;
  HRESULT GetGainIndex(DWORD* index) override;
  HRESULT SetFader(DWORD index, BOOL link) override;
  HRESULT GetFader(DWORD* index) override;
  HRESULT SetPan(DWORD value) override;
  HRESULT GetPan(DWORD* value) override;
  HRESULT SetPan2(DWORD value) override;
  HRESULT GetPan2(DWORD* value) override;
  HRESULT SetSend(IMixBus* left, IMixBus* right, BOOL on, BOOL link) override;
  HRESULT GetSendState(IMixBus* destination, DWORD kind, BOOL* on) override;
  HRESULT SetSendOn(IMixBus* destination, BOOL on, BOOL link) override;
  HRESULT GetSendOn(IMixBus* destination, BOOL* on) override;
  HRESULT SetSendPostFader(IMixBus* destination, DWORD post, BOOL link) override;
  HRESULT GetSendPostFader(IMixBus* destination, DWORD* post) override;
  HRESULT SetSendLevel(IMixBus* destination, DWORD level, BOOL link) override;
  HRESULT GetSendLevel(IMixBus* destination, DWORD* level) override;
  HRESULT Reserved1(DWORD, DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT Reserved2(DWORD, DWORD) override { return E_NOTIMPL; }
  HRESULT SetDirectOut(BOOL on, BOOL link) override;
  HRESULT GetDirectOut(BOOL* on) override;
  HRESULT SetDirectOutPostFader(DWORD post, BOOL link) override;
  HRESULT GetDirectOutPostFader(DWORD* post) override;
  HRESULT SetOutput(LONG index, BOOL link) override;
  HRESULT GetOutput(LONG* index) override;
  HRESULT SetInputOn(BOOL on, BOOL link) override;
  HRESULT GetInputOn(BOOL* on) override;
  HRESULT SetInput(LONG index, BOOL link, BOOL shared) override;
  HRESULT GetInput(LONG* index, BOOL* shared) override;
  HRESULT SetMetering(BOOL on, BOOL link) override;
  HRESULT GetMetering(BOOL* on) override;
  HRESULT SetMeterPoint(DWORD point, BOOL link) override;
  HRESULT GetMeterPoint(DWORD* point) override;
  HRESULT ReadMeter(float* level) override;
  HRESULT EditInserts(MixInsertDescriptor* descriptor) override;
  HRESULT Link(IMixBus* partner, DWORD mode, DWORD insertCount, MixInsertResult* results,
               MixInsertResult* partnerResults) override;
  HRESULT GetLink(MixLinkInfo* info, BOOL* primary) override;
  HRESULT CopyInserts(IMixBus* other, DWORD insertCount, MixInsertResult* results) override;
  HRESULT GetTypeAndPosition(DWORD* type, DWORD* position) override;
  HRESULT SetInsertState(IMixInsert* insert, DWORD state) override;
  HRESULT GetInsertState(IMixInsert* insert, DWORD* state, DWORD* flags) override;
  HRESULT GetInsertCount(DWORD* count) override;
  HRESULT HandleCommand(DWORD command, std::uintptr_t argument, void* pointer) override;
  HRESULT ReadPeak(float* level) override;

  /// Sets the bus up for `engine` (a reference is taken) with its type, list position,
  /// block size and ramp length; allocates the summing buffer of types 1-4. E_OUTOFMEMORY.
  /// [UI thread, before the bus is listed]
  HRESULT AllocBuffers(CMixEngine* engine, DWORD type, DWORD position, DWORD blockSize,
                       DWORD rampLength);
  /// The engine tells the bus its output changed (-1: it lost it). [engine lock]
  void SetOutputIndex(LONG index);
  /// The engine tells the bus its input assignment changed. [engine lock]
  void SetInputState(bool on, LONG index, bool shared);
  /// Switches the enable stage without the link rule (the engine's solo). [UI thread]
  HRESULT SetEnabledInternal(bool on);
  /// The meter switch without the link rule (the engine's meter switch by type). [UI thread]
  HRESULT SetMeteringInternal(bool on);
  /// The partner of a linked pair, or null. [engine lock]
  CMixBus* Partner() const { return m_partner; }
  DWORD Type() const { return m_type; }
  DWORD Position() const { return m_position; }
  /// The next bus in the engine's list of this type (the engine's list link).
  CMixBus*& NextInList() { return m_nextInList; }
  /// The block command (kCmdProcess) without the command dispatch: holds the input meter's
  /// peak, processes the block, and hides the result once the sources are stopped. The engine
  /// calls it for every bus of every block. [audio thread, engine lock]
  HRESULT ProcessCommand(const MixBlock& block, BlockContext& context);
  /// Processes a block: the primary side of a pair for both. [audio thread, engine lock]
  HRESULT ProcessBlock(const MixBlock& block, BlockContext& context);

 private:
  ~CMixBus() override;

  struct Send {
    Send* next = nullptr;
    CMixBus* destination = nullptr;
    bool post = true;        ///< auxiliary sends: post-fader; route sends: unused
    bool pendingToggle = false;  ///< auxiliary sends: still fading out at the old position
    bool on = false;
    Ramp ramp{0, true, 0.0f, 0.0f, 0};
  };

  struct ChainNode {
    CMixInsert* insert = nullptr;  ///< counted reference
    DWORD state = kInsertOff;
    DWORD flags = 0;
  };

  /// One side of the bus's signal in a block.
  struct Side {
    CMixBus* bus = nullptr;
    float* signal = nullptr;
    bool hasLevel = false;
    float level = 0.0f;
    bool fromTrack = false;  ///< the signal is the caller's track buffer
  };

  friend class BusProcessing;

  // Parameter helpers (CMixBus.cpp)
  HRESULT Attached() const { return m_engine ? S_OK : E_FAIL; }
  template <class F>
  HRESULT Linked(BOOL link, F&& call);
  void ChangeRamp(Ramp& ramp, float target, bool feeds);
  void RecomputeGain();
  void SetPanInternal(DWORD pan);
  void SetPanStage(DWORD value, std::uint32_t length);
  void UpdateActive();
  /// Counts the sends of each kind that are not silent, keeps them when they fit in
  /// m_soundingSends, then recomputes the activity.
  void RecountSends();
  /// Calls visit(send) for each send of `kind` that is not silent, in list order, until it
  /// returns true; returns that send, or null. It walks the sounding sends RecountSends kept
  /// when they fit, else the whole list: a channel's sends are mostly silent, and the block
  /// then touches only the nodes that sound. [audio thread, engine lock]
  template <class F>
  Send* FindSoundingSend(int kind, F&& visit) const;
  void FinishRamps();
  bool HasDestinations() const;

  // Sends (CMixBusSends.cpp)
  Send* FindSend(int kind, const CMixBus* destination) const;
  HRESULT AddOrSwitchSend(int kind, CMixBus* destination, bool on);
  HRESULT ChangeAuxSend(CMixBus* destination, int what, DWORD value);
  void ApplyAuxTarget(Send& send);
  void SwitchAuxPosition(Send& send, bool post);
  /// After a position switch has faded the send out, brings it back in at its new position.
  /// [audio thread or engine lock held]
  void CompleteAuxSwitch(Send& send);
  /// The signal an auxiliary send takes in this block: the post-fader signal or the one
  /// before the fader (the old position while a switch fades out).
  static const float* AuxSource(const Send& send, const float* post, const float* pre);
  void RemoveSendsTo(CMixBus* destination);
  void ResetSends();
  void CopySettingsFrom(const CMixBus& other);
  void Detach();

  // Routing (CMixBusRouting.cpp)
  HRESULT LinkUnchecked(CMixBus* partner, DWORD mode, DWORD insertCount, MixInsertResult* results);
  HRESULT UnlinkUnchecked(DWORD insertCount, MixInsertResult* results,
                          MixInsertResult* partnerResults);

  // Inserts (CMixBusInserts.cpp)
  std::vector<ChainNode>::iterator FindNode(const IMixInsert* insert);
  HRESULT CreateInsert(const MixInsertDescriptor& d, DWORD requestFlags, MixInsertResult& result,
                       com::ComPtr<CMixInsert>& insert, CMixInsert* source);
  HRESULT CloneChainFrom(const std::vector<ChainNode>& source, DWORD channels, DWORD state,
                         MixInsertResult* results, std::vector<ChainNode>& out);
  void ReplaceChain(std::vector<ChainNode> chain);
  HRESULT FormatChangeInserts(DWORD command, DWORD rate, DWORD blockSize);
  HRESULT StopInserts();
  DWORD ChainChannels() const { return m_partner && m_primary ? 2 : 1; }

  // Block processing (CMixBusProcess.cpp)
  void GetSource(const MixBlock& block, BlockContext& context, Side& side, bool primarySide);
  HRESULT ProcessInsertsMono(BlockContext& context, Side& side);
  HRESULT ProcessInsertsStereo(BlockContext& context, Side& left, Side& right);
  HRESULT RunChain(void* data, int frames, Layout& layout);
  void MixExtraSources(const MixBlock& block, BlockContext& context, Side& left, Side& right);
  void Distribute(const MixBlock& block, BlockContext& context, Side& side, float* tap);
  /// Adds postGain x post into the destinations of a single constant left and right route
  /// send (constant pan) in one pass; false, having added nothing, for any other case. The
  /// add joins the context's held pairs into the same sums; with `holdable` (post is the
  /// caller's track buffer) it may wait there for the next buses. [audio thread]
  bool AddConstantSendPair(BlockContext& context, int n, const float* post, float postGain,
                           bool holdable);
  /// Whether the pairs other buses hold may stay held while this bus processes its block:
  /// this bus adds into the held sums only through AddConstantSendPair (an unlinked track bus
  /// whose signal is its own track buffer, none of the held ones; its auxiliary sends are
  /// checked as it adds them). [audio thread]
  bool MayKeepHeldPairs(const MixBlock& block, const HeldPairs& held) const;
  /// Whether one of this bus's auxiliary sends adds into a sum of the held pairs (either
  /// side of a linked destination), so that they must be added first. [audio thread]
  bool AuxReachesHeldPairs(const HeldPairs& held) const;
  /// The summing buffer other buses add into in this block (marking it as holding a
  /// signal), or null when the bus passes nothing. [audio thread]
  float* GetSumBuffer() {
    if (!(m_activity & 1) || m_gain.silent || m_sumBuffer.empty()) return nullptr;
    m_sumHasSignal = true;
    return m_sumBuffer.data();
  }
  void WriteDirectOutput(const MixBlock& block, const float* post, const float* pre);

  CMixEngine* m_engine = nullptr;  ///< counted reference while attached
  CMixBus* m_nextInList = nullptr;
  DWORD m_type = 0;
  DWORD m_position = 0;
  DWORD m_runState = 0;  ///< 0 idle, 1 running, 2 sources stopped
  std::uint32_t m_rampLength = 0;
  std::uint32_t m_blockSize = 0;

  Ramp m_enable{0, false, 1.0f, 1.0f, 0};   ///< value: the switched-off flag
  Ramp m_gain{101, false, 1.0f, 1.0f, 0};   ///< value: gain index
  Ramp m_fader{0, true, 0.0f, 0.0f, 0};     ///< value: fader index
  DWORD m_balance = 63;
  DWORD m_internalPan = 63;
  DWORD m_pan2 = 63;
  Ramp m_panLeft;   ///< its samplesLeft is shared with m_panRight
  Ramp m_panRight;

  std::array<std::vector<CMixBus*>, kSendKinds> m_senders;  ///< UI thread only
  std::array<Send*, kSendKinds> m_sends{};
  std::array<std::uint32_t, kSendKinds> m_activeSends{};
  /// How many sounding sends of a kind RecountSends keeps for the block's loops.
  static constexpr std::uint32_t kKeptSoundingSends = 4;
  /// The first m_activeSends[kind] entries hold that kind's sounding sends in list order
  /// when there are at most kKeptSoundingSends of them (set with the count, so a send removed
  /// from its list has left these before it is deleted).
  std::array<std::array<Send*, kKeptSoundingSends>, kSendKinds> m_soundingSends{};

  bool m_directOn = false;
  bool m_directPost = true;
  LONG m_output = -1;
  bool m_inputOn = false;
  LONG m_input = -1;
  bool m_shared = false;

  DWORD m_meterState = 0;  ///< 0 off, 1 input meter, 2 post-fader meter
  DWORD m_meterPoint = 1;  ///< 1 post-fader, 0 input
  float m_heldPeak = 0.0f;
  /// ReadPeak's held peak: raised by the audio thread, taken by a reader without a lock.
  std::atomic<float> m_sharedPeak{0.0f};
  static_assert(std::atomic<float>::is_always_lock_free);
  /// Raises both held peaks to `peak`. [audio thread]
  void HoldPeak(float peak);

  std::vector<ChainNode> m_chain;  ///< replaced only under the engine lock
  std::uint32_t m_insertsOn = 0;

  CMixBus* m_partner = nullptr;
  bool m_primary = false;
  std::uint32_t m_activity = 0;  ///< bit 0 active, bit 1 the chain produced a signal
  bool m_rampsPending = false;

  BlockBuffer m_sumBuffer;
  bool m_sumHasSignal = false;
};

template <class F>
inline CMixBus::Send* CMixBus::FindSoundingSend(int kind, F&& visit) const {
  const auto k = static_cast<std::size_t>(kind);
  // A send that fell silent since the count stays kept until the next count: the check of
  // `silent` passes it over as the list walk does.
  if (m_activeSends[k] <= kKeptSoundingSends) {
    for (std::uint32_t i = 0; i < m_activeSends[k]; ++i) {
      Send* s = m_soundingSends[k][i];
      if (!s->ramp.silent && visit(*s)) return s;
    }
    return nullptr;
  }
  for (Send* s = m_sends[k]; s; s = s->next)
    if (!s->ramp.silent && visit(*s)) return s;
  return nullptr;
}

template <class F>
inline HRESULT CMixBus::Linked(BOOL link, F&& call) {
  if (HRESULT hr = Attached(); FAILED(hr)) return hr;
  if (link && m_partner) {
    if (HRESULT hr = call(*m_partner); FAILED(hr)) return hr;
  }
  return call(*this);
}

} // namespace mixengine
