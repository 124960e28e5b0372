#pragma once
// The mixing engine's interfaces: IMixEngine (the engine), IMixBus (one mono channel),
// IMixInsert (one insert effect) and IMixEngineClient (the client's notification sink), with
// the engine's class identifier. Every method returns an HRESULT; the status words
// 0x80000000 to 0x80000005 appear only in insert result records.
#include "mixengine/MixRecords.h"
#include "platform/com/Unknown.h"

#include <cstdint>

/// The engine class that zolmblend serves.
inline constexpr CLSID CLSID_MixEngine = com::GuidLiteral("{4DAA92F6-80BD-402E-AC65-4F39B5249059}");

/// Bus types: 0 track bus, 1-3 summing buses, 4 summing bus that also mixes the extra sources.
inline constexpr DWORD kMixBusTypeCount = 5;

struct IMixEngine : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{E8F51641-1C82-11D5-8E36-00600803620F}");
  /// Creates a bus of `type` (0-4), appended to its type's list, returned with one reference.
  /// E_POINTER, E_INVALIDARG for a type above 4, E_OUTOFMEMORY. [UI thread]
  virtual HRESULT CreateBus(DWORD type, IMixBus** bus) = 0;
  /// Applies the parts named by the record's mask; each part's result goes into its result
  /// word. S_OK; E_POINTER without a record. [UI thread]
  virtual HRESULT Initialize(MixEngineConfig* config) = 0;
  /// Mixes one block under the engine lock. E_FAIL while the block size is 0, E_POINTER
  /// without a record; else the last non-zero result of a bus, or S_OK. Allocates nothing.
  /// [audio thread]
  virtual HRESULT Process(MixBlock* block) = 0;
  /// From now on buses take no track or input signal; tails, ramps and sends run on.
  /// [UI thread]
  virtual HRESULT StopSources() = 0;
  /// Ends processing: ramps complete, effects free their streaming state, state idle.
  /// [UI thread]
  virtual HRESULT Stop() = 0;
  /// Null: every track bus on. A track bus: only it and its linked partner on. E_INVALIDARG
  /// for another type. [UI thread]
  virtual HRESULT SoloBus(IMixBus* bus) = 0;
  /// Switches the meters of every bus of `type` (or of all types for -1). E_INVALIDARG for
  /// another type. [UI thread]
  virtual HRESULT SetMeteringOfType(LONG type, BOOL on) = 0;
  /// Holds the client's IMixEngineClient (non-null) or releases it (null). E_FAIL when one is
  /// already held, when none is held on release, or when the query fails. [UI thread]
  virtual HRESULT SetClient(IUnknown* client) = 0;
  /// Writes 256, the number of buses the client should create at most. [any thread]
  virtual HRESULT GetMaxBuses(DWORD* count) = 0;
  /// Unlinks `bus` from its list and renumbers the following buses; S_OK also when it is not
  /// found. Buses call it when they are released. [UI thread]
  virtual HRESULT RemoveBus(IMixBus* bus, DWORD type) = 0;
  /// Enters (non-zero) or leaves (zero) the engine lock; recursive for its owner. [any thread]
  virtual HRESULT Lock(BOOL enter) = 0;
  /// The sample rate (-1 while unset) and the block size in samples. [any thread]
  virtual HRESULT GetFormat(LONG* rate, DWORD* blockSize) = 0;
  /// Moves `bus` from hardware output `oldIndex` to `newIndex` (-1 none); a bus holding the
  /// new output loses it. E_INVALIDARG for a new index beyond the output count. [UI thread]
  virtual HRESULT AssignOutput(IMixBus* bus, LONG oldIndex, LONG newIndex) = 0;
  /// Moves `bus` from input `oldIndex` to `newIndex` (-1 none); the input is shared with
  /// `partner` when the partner holds it, else earlier holders lose it. [UI thread]
  virtual HRESULT AssignInput(IMixBus* bus, IMixBus* partner, LONG oldIndex, LONG newIndex) = 0;
  /// S_OK for -1 or an index below the input count, else E_INVALIDARG. [any thread]
  virtual HRESULT IsValidInput(LONG index) = 0;
  /// Adds or drops one meter request on hardware input `index`. [UI thread]
  virtual HRESULT SetInputMetering(LONG index, BOOL on) = 0;
  /// Passes (code, argument, 0) to the client; S_OK without a client. [UI thread]
  virtual HRESULT NotifyClient(DWORD code, std::uintptr_t argument, DWORD reserved) = 0;

 protected:
  ~IMixEngine() = default;
};

struct IMixBus : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{E8F51642-1C82-11D5-8E36-00600803620F}");
  // Every setter answers E_FAIL once the bus is detached from its engine, takes the engine
  // lock only to store its values, and with `link` non-zero on a linked bus makes the same
  // call on the partner first. Getters answer E_POINTER without an out pointer. [UI thread]

  /// Enable stage: on (target 1.0) or off (0).
  virtual HRESULT SetEnabled(BOOL on, BOOL link) = 0;
  virtual HRESULT GetEnabled(BOOL* on) = 0;
  /// Gain stage: level table[index]; E_INVALIDARG above 127.
  virtual HRESULT SetGainIndex(DWORD index, BOOL link) = 0;
  virtual HRESULT GetGainIndex(DWORD* index) = 0;
  /// Fader stage: level table[index] x balance table[internal pan]; E_INVALIDARG above 127.
  virtual HRESULT SetFader(DWORD index, BOOL link) = 0;
  virtual HRESULT GetFader(DWORD* index) = 0;
  /// Balance of a linked pair, 0-126 (63 centre); E_FAIL without a partner.
  virtual HRESULT SetPan(DWORD value) = 0;
  virtual HRESULT GetPan(DWORD* value) = 0;
  /// Pan stage, 0-126: left pan table[126 - value], right pan table[value].
  virtual HRESULT SetPan2(DWORD value) = 0;
  virtual HRESULT GetPan2(DWORD* value) = 0;
  /// Route sends to a left and a right destination (null skipped): switched on or off,
  /// added when absent.
  virtual HRESULT SetSend(IMixBus* left, IMixBus* right, BOOL on, BOOL link) = 0;
  /// On flag of the route send to `destination` (`kind` 0 left, else right); E_INVALIDARG
  /// when absent.
  virtual HRESULT GetSendState(IMixBus* destination, DWORD kind, BOOL* on) = 0;
  /// Auxiliary send on or off (added when absent).
  virtual HRESULT SetSendOn(IMixBus* destination, BOOL on, BOOL link) = 0;
  virtual HRESULT GetSendOn(IMixBus* destination, BOOL* on) = 0;
  /// Auxiliary send position: 0 pre-fader, 1 post-fader; E_INVALIDARG above 1.
  virtual HRESULT SetSendPostFader(IMixBus* destination, DWORD post, BOOL link) = 0;
  virtual HRESULT GetSendPostFader(IMixBus* destination, DWORD* post) = 0;
  /// Auxiliary send level index 0-127; E_INVALIDARG above 127.
  virtual HRESULT SetSendLevel(IMixBus* destination, DWORD level, BOOL link) = 0;
  virtual HRESULT GetSendLevel(IMixBus* destination, DWORD* level) = 0;
  /// Reserved; E_NOTIMPL.
  virtual HRESULT Reserved1(DWORD, DWORD, DWORD) = 0;
  virtual HRESULT Reserved2(DWORD, DWORD) = 0;
  /// Direct hardware output switch.
  virtual HRESULT SetDirectOut(BOOL on, BOOL link) = 0;
  virtual HRESULT GetDirectOut(BOOL* on) = 0;
  /// Direct output position: 0 pre-fader, 1 post-fader.
  virtual HRESULT SetDirectOutPostFader(DWORD post, BOOL link) = 0;
  virtual HRESULT GetDirectOutPostFader(DWORD* post) = 0;
  /// Hardware output index or -1; on a linked pair the sides take consecutive outputs.
  virtual HRESULT SetOutput(LONG index, BOOL link) = 0;
  virtual HRESULT GetOutput(LONG* index) = 0;
  /// Takes or leaves the bus's hardware input; E_FAIL when switching on without an index.
  virtual HRESULT SetInputOn(BOOL on, BOOL link) = 0;
  virtual HRESULT GetInputOn(BOOL* on) = 0;
  /// Hardware input index or -1; on a pair the partner takes the same (shared) or the
  /// neighbouring index.
  virtual HRESULT SetInput(LONG index, BOOL link, BOOL shared) = 0;
  virtual HRESULT GetInput(LONG* index, BOOL* shared) = 0;
  /// Meter on or off (the held peak is cleared).
  virtual HRESULT SetMetering(BOOL on, BOOL link) = 0;
  virtual HRESULT GetMetering(BOOL* on) = 0;
  /// Meter point: 1 post-fader, 0 input (E_FAIL without an input index).
  virtual HRESULT SetMeterPoint(DWORD point, BOOL link) = 0;
  virtual HRESULT GetMeterPoint(DWORD* point) = 0;
  /// The held peak since the last read (as a linear float), then cleared. E_FAIL with the
  /// meter off. [UI thread, polled]
  virtual HRESULT ReadMeter(float* level) = 0;
  /// Adds, copies or clones insert effects. Effects are created outside the engine lock.
  virtual HRESULT EditInserts(MixInsertDescriptor* descriptor) = 0;
  /// Links `partner` (same type, unlinked) into a stereo pair with this bus as primary, or
  /// unlinks (null). `mode` 0-3 says whose inserts and settings the pair keeps; `insertCount`
  /// must equal the inserts of the chain taken; `results` (and, when unlinking,
  /// `partnerResults`) receive one record per insert.
  virtual HRESULT Link(IMixBus* partner, DWORD mode, DWORD insertCount, MixInsertResult* results,
                       MixInsertResult* partnerResults) = 0;
  /// The partner and whether this bus is the primary; E_FAIL without a partner.
  virtual HRESULT GetLink(MixLinkInfo* info, BOOL* primary) = 0;
  /// Copies another bus's inserts (its count must be `insertCount`) and settings.
  virtual HRESULT CopyInserts(IMixBus* other, DWORD insertCount, MixInsertResult* results) = 0;
  /// The bus's type and list position; either pointer may be null. [any thread]
  virtual HRESULT GetTypeAndPosition(DWORD* type, DWORD* position) = 0;
  /// Switches insert `insert` on (0) or off (1), or removes it (3). E_FAIL for a failed
  /// insert; other states do nothing.
  virtual HRESULT SetInsertState(IMixInsert* insert, DWORD state) = 0;
  /// The state and format flags of `insert`; nothing written when it is not in the chain.
  virtual HRESULT GetInsertState(IMixInsert* insert, DWORD* state, DWORD* flags) = 0;
  /// The number of inserts in the chain.
  virtual HRESULT GetInsertCount(DWORD* count) = 0;
  /// Engine commands 0-8 (see CMixBus). E_NOTIMPL for others. [engine]
  virtual HRESULT HandleCommand(DWORD command, std::uintptr_t argument, void* pointer) = 0;
  /// A second held peak beside ReadMeter's, for a second reader: the highest peak since the
  /// last ReadPeak, then cleared. Takes no lock, so the audio thread never waits for it;
  /// E_FAIL with the meter off. [UI thread, polled]
  virtual HRESULT ReadPeak(float* level) = 0;

 protected:
  ~IMixBus() = default;
};

struct IMixInsert : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{E8F51643-1C82-11D5-8E36-00600803620F}");
  /// A copy of the insert's format record; E_POINTER. [UI thread]
  virtual HRESULT GetInfo(MixInsertFormat* format) = 0;
  /// QueryInterface on the effect (its parameters, its in-place interface). [UI thread]
  virtual HRESULT QueryEffectInterface(REFIID iid, void** object) = 0;
  /// Asks the owning bus to switch the insert on or off; E_FAIL when detached. [UI thread]
  virtual HRESULT SetEnabled(BOOL on) = 0;
  /// State and format flags from the owning bus; E_POINTER, E_FAIL when detached. [UI thread]
  virtual HRESULT GetState(DWORD* state, DWORD* flags) = 0;

 protected:
  ~IMixInsert() = default;
};

struct IMixEngineClient : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{E8F51644-1C82-11D5-8E36-00600803620F}");
  /// Code 0: new inserts are about to join a chain (`argument` the descriptor's client word;
  /// a failure result vetoes). Code 1: an insert failed to take a new format; code 2: it took
  /// one again (`argument` points to a MixInsertNotification). [UI thread]
  virtual HRESULT Notify(DWORD code, std::uintptr_t argument, DWORD reserved) = 0;

 protected:
  ~IMixEngineClient() = default;
};

inline constexpr IID IID_IMixEngine = IMixEngine::kIid;
inline constexpr IID IID_IMixBus = IMixBus::kIid;
inline constexpr IID IID_IMixInsert = IMixInsert::kIid;
inline constexpr IID IID_IMixEngineClient = IMixEngineClient::kIid;
