#pragma once
// The records that the mixing engine's client hands to it: the configuration record of
// IMixEngine::Initialize, the block record of IMixEngine::Process with its source records,
// and the insert records of IMixBus::EditInserts. They are held in memory only, so fields
// that hold a pointer are pointer-sized.
#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

struct IMixBus;
struct IMixInsert;

/// Mask bits of MixEngineConfig::mask: which parts the call changes.
enum MixConfigBits : DWORD {
  kMixConfigRate = 1u << 0,
  kMixConfigBlockSize = 1u << 1,
  kMixConfigInputs = 1u << 2,
  kMixConfigOutputs = 1u << 3,
  kMixConfigSources = 1u << 4,
  kMixConfigRampTime = 1u << 5,
};

/// Argument of IMixEngine::Initialize: each part with its result word (an HRESULT the engine
/// writes; cleared at entry).
struct MixEngineConfig {
  DWORD mask = 0;
  LONG sampleRate = 0;
  HRESULT rateResult = S_OK;
  DWORD blockSize = 0;  ///< samples per block
  HRESULT blockSizeResult = S_OK;
  DWORD inputCount = 0;  ///< hardware inputs
  HRESULT inputResult = S_OK;
  DWORD outputCount = 0;  ///< hardware outputs
  HRESULT outputResult = S_OK;
  DWORD sourceCount = 0;  ///< extra-source ramp records
  HRESULT sourceResult = S_OK;
  DWORD rampTime = 331;  ///< samples at 11025 Hz
  HRESULT lastResult = S_OK;
};

/// One track source of a block: bit 0 of `flags` says `level` is the buffer's peak.
struct MixTrackSource {
  DWORD flags = 0;
  float* buffer = nullptr;  ///< block-size floats, or null
  float level = 0.0f;
};

/// One extra source of a block, mixed into the type-4 pairs: bit 0 of `flags` marks a mono
/// source (whose right buffer is its left one). A volume above 126 is unity.
struct MixExtraSource {
  DWORD flags = 0;
  float* left = nullptr;
  float* right = nullptr;
  DWORD volume = 127;
};

/// Argument of IMixEngine::Process. Every buffer holds block-size floats and belongs to the
/// caller; the engine writes the outputs and may change track and input buffers in place.
struct MixBlock {
  DWORD client[4] = {};  ///< the client's own words; the engine does not read them
  DWORD inputCount = 0;
  float** inputs = nullptr;
  DWORD outputCount = 0;
  float** outputs = nullptr;
  DWORD trackCount = 0;
  MixTrackSource* tracks = nullptr;
  DWORD extraCount = 0;
  MixExtraSource* extras = nullptr;
  float* extraOutA = nullptr;  ///< the first type-4 pair's primary side before its distribution
  float* extraOutB = nullptr;  ///< the same for the other side
};

/// Result record of one insert creation: a status or detail code, the agreed format flags
/// and the new insert (with one reference for the caller, or null).
struct MixInsertResult {
  HRESULT status = 0;
  DWORD formatFlags = 0;
  IMixInsert* insert = nullptr;
};

/// Detail codes of MixInsertResult::status.
inline constexpr HRESULT kInsertCreateFailed = MakeHResult(0x80000000);
inline constexpr HRESULT kInsertOutOfMemory = MakeHResult(0x80000001);
inline constexpr HRESULT kInsertNotRegistered = MakeHResult(0x80000002);
inline constexpr HRESULT kInsertNoAggregation = MakeHResult(0x80000003);
inline constexpr HRESULT kInsertNoInterface = MakeHResult(0x80000004);
inline constexpr HRESULT kInsertNoSampleFormat = MakeHResult(0x80000005);
/// Status of an insert that was created in the failed state.
inline constexpr HRESULT kInsertCreatedFailed = 2;

/// Insert format flag bits.
enum MixInsertFlags : DWORD {
  kInsertStereoIn = 1u << 1,
  kInsertStereoOut = 1u << 2,
  kInsert16Bit = 1u << 3,
  kInsertViaFactory = 1u << 30,
};

/// Insert states in a chain.
enum MixInsertState : DWORD { kInsertOn = 0, kInsertOff = 1, kInsertFailed = 2, kInsertRemove = 3 };

/// Operations of MixInsertDescriptor.
enum MixInsertOperation : DWORD {
  kInsertCreateOrFailed = 0,  ///< create; kept failed when no sample format is agreed
  kInsertCreate = 1,          ///< create; fails when no sample format is agreed
  kInsertAdoptClone = 2,      ///< a clone of `source` (an IMixInsert)
  kInsertCopyChain = 3,       ///< copy the whole chain of `source` (an IMixBus)
};

/// Argument of IMixBus::EditInserts.
struct MixInsertDescriptor {
  DWORD operation = kInsertCreate;
  DWORD state = kInsertOn;  ///< 0 on, 1 off; for operations 2 and 3 also 2: as the source
  DWORD flags = 0;          ///< bit 0: create through IEffectFactory
  const CLSID* clsid = nullptr;  ///< operations 0 and 1
  IUnknown* source = nullptr;    ///< operation 2: the insert; operation 3: the other bus
  DWORD position = 0;  ///< chain position (0-2) or the other bus's insert count (3)
  MixInsertResult* results = nullptr;  ///< one record, or one per insert for operation 3
  DWORD clientWord = 0;                ///< passed to the client's code-0 notification
};

/// Format record handed to an insert.
struct MixInsertFormat {
  DWORD sampleRate = 0;
  DWORD blockSize = 0;
  DWORD channels = 1;  ///< of the bus side: 1, or 2 for a linked primary
  DWORD flags = 0;     ///< requested MixInsertFlags
  DWORD allowFailed = 0;
};

/// Argument of the client's code-1 and code-2 notifications.
struct MixInsertNotification {
  IMixInsert* insert = nullptr;
  DWORD position = 0;  ///< in the bus's chain
  IMixBus* bus = nullptr;
  DWORD busType = 0;
  DWORD busPosition = 0;
};

/// Out record of IMixBus::GetLink.
struct MixLinkInfo {
  IMixBus* partner = nullptr;  ///< not a counted reference
  DWORD partnerType = 0;
  DWORD partnerPosition = 0;
};

/// Client notification codes.
enum MixClientCode : DWORD {
  kClientInsertJoining = 0,
  kClientInsertFailed = 1,
  kClientInsertRecovered = 2,
};
