/*
 * Holds the control side's state in fixed arrays and declares the steps that work on it, grouped
 * by the source file that defines them. Short messages and system-exclusive bytes have separate
 * entry points, and the parser for the latter is a member that refers back to its engine. Every
 * sound register is meant to be reached through the one ChipPort reference, with m_stage gathering
 * the fields of a channel write. Voices are passed between the private methods as indexes into
 * m_voices, parts mostly as references into m_parts.
 */
#pragma once
// The tone generator's control side: takes MIDI and system-exclusive messages, keeps the 16
// parts and 128 voices, and turns every sound parameter into register writes and effect
// controls of the sound chip. It runs on the thread that calls it, takes no lock and
// allocates nothing after construction.

#include <array>
#include <cstdint>

#include "synth/engine/EffectSettings.h"
#include "synth/engine/EngineVoice.h"
#include "synth/engine/PartRecord.h"
#include "synth/engine/SysExParser.h"
#include "synth/voicedata/VoiceTable.h"

namespace synth {

// A forward declaration is enough here, because the class holds only a reference to the port.
class ChipPort;

/// The drum setup records of one drum setup (keys 13 to 91).
using DrumSetup = std::array<std::array<uint8_t, 16>, 79>;

class ToneGeneratorEngine {
 public:
  // The reference is kept for the engine's whole life, so the port must outlive it. The device
  // ensures this by resetting the engine before the port.
  explicit ToneGeneratorEngine(ChipPort& chip);
  virtual ~ToneGeneratorEngine() = default;
  // A copy would carry a parser whose reference still led to the first engine, so its messages
  // would change the wrong object.
  ToneGeneratorEngine(const ToneGeneratorEngine&) = delete;
  ToneGeneratorEngine& operator=(const ToneGeneratorEngine&) = delete;

  // Entry points.
  virtual void SetReducedVoiceMap(bool on) { m_reducedMap = on; }
  // The table is held by a bare pointer and not owned. The device installs it before power-on and
  // keeps it loaded until the engine is destroyed.
  virtual void InstallVoiceTable(const voicedata::VoiceTable* table);
  virtual void EnginePowerOn();
  // Only records the number. PolyphonyLimit returns a separate field and does not change with this
  // call.
  virtual void SetPolyphonyRequest(int voices) { m_polyphonyRequest = voices; }
  virtual void PutEngineShortMessage(uint32_t word);
  virtual void PutEngineSysExBytes(const uint8_t* data, size_t count);
  virtual void EngineTick();
  virtual void EngineReset();
  /// 0 compatibility mode, 1 native mode.
  virtual int SystemMode() const { return m_systemMode; }
  /// The level meter of each part in multi-part number order (16 bytes).
  virtual void PartLevelMeters(uint8_t* out) const;
  /// The base of the wave addresses (0: the records hold offsets into the wave memory).
  virtual void SetWaveData(uint32_t base) { m_waveBase = base; }

  // Read access for the device and tests.
  const PartRecord& Part(int n) const { return m_parts[n]; }
  // Part, Voice and DrumSetupOf index their arrays without a check: n must be below 16, 128 and 2
  // respectively.
  const EngineVoice& Voice(int n) const { return m_voices[n]; }
  int FreeVoices() const { return m_freeCount; }
  int PolyphonyLimit() const { return m_limit; }
  int StandardLevel() const { return m_standardLevel; }
  int MasterVolume() const { return m_masterVolume; }
  int MasterTune() const;  ///< tenths of a cent
  int Transpose() const { return m_transpose; }
  int Port() const { return m_port; }
  const EffectSettings& Effects() const { return m_effects; }
  const DrumSetup& DrumSetupOf(int n) const { return m_drumSetups[n]; }
  int UniversalTuning() const { return m_universalTuning; }

 private:
  // The public accessors give parts, drum setups and effects as const, so the parser needs this
  // access to store parameters in them.
  friend class SysExParser;

  // System (EngineSystem.cpp).
  void SystemOn(int which);
  void ResetParts(int kind, bool stopVoices);
  void InitialisePart(int n, int set, int kind);
  void AssignElementReserves(int set);
  void ResetDrumSetups();
  void ResetDrumSetup(int n);
  void BuildChannelPartLists();
  void ApplyMasterVolume();
  void MasterTuneChanged();
  void ResetVoiceState();
  void ResetChipVoices();
  void AllParameterReset();

  // Messages (EngineMessages.cpp).
  void DispatchChannelMessage(int kind, int channel, int d1, int d2);
  // Works on one part, whereas DispatchChannelMessage takes a channel number; m_channelParts links
  // the two, as several parts may listen to one channel.
  void ChannelMessage(int kind, PartRecord& p, int d1, int d2);
  void ControlChange(PartRecord& p, int cc, int value);
  void ParameterNumber(PartRecord& p, int cc, int value);
  void DataEntryMsb(PartRecord& p, int value);
  void DataEntryLsb(PartRecord& p, int value);
  void NrpnData(PartRecord& p, int value);
  void ResetAllControllers(PartRecord& p);
  void BendChanged(PartRecord& p);
  // Valid only for a reference to an element of m_parts, since it subtracts addresses: the
  // reference to m_parts[9] gives 9, but a local copy of a part would give a meaningless number.
  int PartIndex(const PartRecord& p) const { return static_cast<int>(&p - m_parts.data()); }

  // Sound selection (EngineSound.cpp).
  void ProgramChange(PartRecord& p);
  void SelectSound(PartRecord& p);
  void StoreBank(PartRecord& p);
  void RestoreBank(PartRecord& p);
  void ValidateBank(PartRecord& p);
  bool BankValid(int msb, int lsb, int program) const;
  int KitNumber(int msb, int lsb, int program) const;
  void SetKit(PartRecord& p, int kit);
  void PartModeChanged(PartRecord& p, int newMode, bool keepCurrent);
  // Built from the current fields at each call, so a change of system mode or voice map takes
  // effect at the next lookup. Mode 0 sets the first flag.
  voicedata::LookupMode Lookup() const { return {m_systemMode == 0, m_reducedMap}; }
  /// Drum instrument and note record of a key: 0 none, 1 own wave, 2 through an element.
  int DrumNote(const PartRecord& p, int key, const uint8_t*& instrument,
               const uint8_t*& noteRecord) const;
  // The [2] is not enforced by the compiler, because an array parameter becomes a pointer; the
  // caller must provide room for two entries.
  int MatchElements(const uint8_t* voice, int key, int velocity, bool skipVelocity,
                    const uint8_t* out[2]) const;

  // Voice pool (EngineVoicePool.cpp).
  void PushFree(int voice);
  int PopFree();
  // A byte for each voice is enough, as voice numbers end at 127. The caller's out array must have
  // room for n of them.
  bool AllocateVoices(PartRecord& p, int n, uint8_t* out);
  bool StealVoices(int requestingPart, int needed);
  int ReleaseVoice(int voice);
  void KillChain(int voice);
  void SetPolyphony(int request);
  int ChainLoudness(int voice);
  void LinkChain(const uint8_t* voices, int n);
  void AppendNote(PartRecord& p, int voice);
  void UnlinkNote(int voice);

  // Notes and pedals (EngineNotes.cpp).
  void NoteOn(PartRecord& p, int key, int velocity);
  void NoteOff(PartRecord& p, int key);
  void PolyNoteOn(PartRecord& p, int key, int velocity);
  void MonoNoteOn(PartRecord& p, int key, int velocity, bool legato);
  void MonoNoteOff(PartRecord& p, int key);
  void PolyNoteOff(PartRecord& p, int key);
  void DrumNoteOn(PartRecord& p, int key, int velocity);
  void SustainPedal(PartRecord& p, bool down);
  void SostenutoPedal(PartRecord& p, bool down);
  void AllNotesOff(PartRecord& p);
  void DampPart(PartRecord& p);
  void ReleaseSameChain(PartRecord& p, int key, int group);
  int CurveVelocity(const PartRecord& p, int velocity) const;
  void VoiceNoteOff(int voice);
  void ReleaseAtRate90(int voice);
  void Damp(int voice);
  void Cut(int voice);
  void NoteOffIfAllowed(int voice);
  void KeyOn(int voice);
  void WriteKeyOnMasks();

  // Element setup and channel writes (EngineElement.cpp).
  struct NoteContext {
    int key = 60;
    int velocity = 64;
    bool legato = false;
    bool glide = false;
    int glideFrom = 60;
    // Minus one can never be an index into m_voices, so it stands for no previous voice; test for
    // it before indexing.
    int previousVoice = -1;
  };
  void StartElementVoice(int voice, PartRecord& p, const uint8_t* element, const NoteContext& n);
  void StartDrumVoice(int voice, PartRecord& p, const NoteContext& n);
  int ElementNote(const EngineVoice& v, const PartRecord& p, int key, int& fine) const;
  int ComputePitchWord(const EngineVoice& v, const PartRecord& p) const;
  int CentsToPitchWord(int cents, uint8_t format) const;
  void SetupLfo(EngineVoice& v, const PartRecord& p, bool legato);
  void SetupLevel(EngineVoice& v);
  int TotalLevelCode(const EngineVoice& v, const PartRecord& p) const;
  int ComputeCutoff(const EngineVoice& v, const PartRecord& p) const;
  int ComputeResonance(const EngineVoice& v, const PartRecord& p) const;
  void SetupPan(EngineVoice& v, const PartRecord& p);
  void SetupSends(const EngineVoice& v, const PartRecord& p);
  // The const covers the engine's own members only. The part comes in as a mutable reference and
  // can still be changed here.
  void LevelProduct(PartRecord& p) const;
  void FullChannelWrite(int voice);
  void WriteByte(int reg, int channel, int value);
  void WriteWord(int reg, int channel, int value);
  void WriteRelease(int channel, int rate, int target);
  void WriteFilter(int channel, int cutoff, int resonance, int glide);
  int EnvelopeStatus(int channel);

  // Envelopes (EngineEnvelopes.cpp).
  void SetupAmplitudeEnvelope(EngineVoice& v, const PartRecord& p, bool legato,
                              const EngineVoice* previous);
  void SetupDrumAmplitude(EngineVoice& v, const PartRecord& p);
  int AttackCode(int rate, int offset) const;
  int ReleaseRate(int rate, int offset, int keyOffset) const;
  int Decay2Rate(int rate, int offset, int keyOffset) const;
  void SetupPitchEnvelope(EngineVoice& v, const PartRecord& p, const EngineVoice* previous);
  void SetupFilterEnvelope(EngineVoice& v, const PartRecord& p, const EngineVoice* previous);
  bool StepEnvelope(EngineVoice& v, SoftEnvelope& env, bool pitch, const PartRecord& p);
  void ReleaseEnvelopes(EngineVoice& v, const PartRecord& p);
  bool StepPortamento(EngineVoice& v, const PartRecord& p);
  void SetupPortamento(EngineVoice& v, const PartRecord& p, const NoteContext& n);

  // Tick and voice state (EngineTick.cpp).
  int CachedSum(PartRecord& p, int kind);
  // Takes the part as const, so it cannot refresh a value kept in it; CachedSum, with its mutable
  // part, can.
  int ComputeSum(const PartRecord& p, int kind) const;
  void MarkPartChanged(PartRecord& p);
  void MarkDrumModeChanged(int mode);
  void ReapplyLevels(PartRecord& p);
  void UpdateReleases(PartRecord& p);
  void ReapplyAttacks(PartRecord& p);
  void DelayedKeyOns();
  void RefreshVoice(int voice);
  void PollVoice(int voice);
  void PitchStep(int voice);
  void LfoFade(int voice);
  void DrumCountdown(int voice);
  void PartMeter(int part);
  void FreeVoice(int voice);
  void AddDelayed(int voice);
  void CancelDelayed(int voice);
  void PartLevelsChanged();
  void ResetSchedulers();
  uint8_t NextRandom();

  /// The staging fields of one channel write.
  struct Staging {
    int resonance = 0, cutoff = 1, glide = 127;
    int lfoRestart = 0, lfoWave = 64, lfoSpeed = 0, lfoAmpDepth = 0, lfoFilterDepth = 0;
    int lfoPitchDepth = 0;
    int reverb = 255, dry = 0, chorus = 255, variation = 255, totalLevel = 255, pan = 0x22;
    int attack = 255, decayRate = 0, decayTarget = 0;
    int pitchWord = 0x1400, format = 0, loopStart = 0, waveAddress = 0, loopLength = 0;
  };
  void StageLfoRegisters(EngineVoice& v, PartRecord& p);
  void StageFilter(EngineVoice& v, PartRecord& p);

  ChipPort& m_chip;
  // One staging area serves every channel, not one for each voice. Values staged for one voice
  // stay until they are overwritten or reset, so a field left unset would carry over into the next
  // channel write.
  Staging m_stage;
  // Null until InstallVoiceTable is called, so nothing that looks up a voice may run before that.
  const voicedata::VoiceTable* m_table = nullptr;
  EffectSettings m_effects;
  // Constructed with a reference to this engine, and keeps the state of the message being read,
  // such as address and remaining bulk count, from one byte to the next.
  SysExParser m_sysex;
  uint32_t m_waveBase = 0;

  // System state.
  int m_systemMode = 1;
  int m_standardLevel = 0;
  bool m_reducedMap = false;
  int m_port = 0;
  int m_deviceNumber = 16;
  bool m_rxSystemOn = true, m_rxBankSelect = true, m_keepNoteReception = false;
  std::array<uint8_t, 4> m_masterTune{0, 4, 0, 0};
  int m_masterVolume = 127, m_masterAttenuation = 0, m_masterAttenuator = 0;
  int m_transpose = 64;
  int m_universalCoarse = 0, m_universalFine = 0, m_universalTuning = 0;
  int m_defaultSet = 0;
  // One row for each channel. Seventeen bytes hold all 16 parts and one byte more, so a row still
  // fits when every part listens to the same channel.
  std::array<std::array<uint8_t, 17>, 16> m_channelParts{};
  // Kept as one contiguous array, which PartIndex relies on.
  std::array<PartRecord, 16> m_parts{};
  // Rows start at key 13, so a key's row is key - 13: key 36 is row 23 and key 91 is row 78, the
  // last. Keys outside 13 to 91 have no row and must be excluded before indexing.
  std::array<DrumSetup, 2> m_drumSetups{};
  std::array<std::array<uint8_t, 7>, 2> m_drumBanks{};

  // Voices.
  std::array<EngineVoice, 128> m_voices{};
  std::array<uint8_t, 128> m_ring{};
  // The count is needed beside the two positions, because in a ring they are equal both when it is
  // empty and when all 128 entries are filled.
  int m_readPos = 0, m_writePos = 0, m_freeCount = 0;
  std::array<uint8_t, 128> m_withheld{};
  // Only this many leading entries of m_withheld count. The zeros after them would otherwise read
  // as voice 0, which is a real voice; the same holds for m_delayed and its count.
  int m_withheldCount = 0;
  int m_limit = 128;
  // Differs from m_limit at construction, 32 against 128, so the two must not be taken for one
  // another. The device replaces it with its own setting, 64 by default.
  int m_polyphonyRequest = 32;
  // Four words of 32 bits give one bit for each of the 128 voices, so several key-ons can be
  // gathered and written together.
  std::array<uint32_t, 4> m_keyOnMasks{};
  std::array<uint8_t, 128> m_delayed{};
  int m_delayedCount = 0;

  // Schedulers.
  int m_refreshIndex = 0, m_pollIndex = 0, m_lfoIndex = 31, m_pitchIndex = 31, m_drumIndex = 31;
  int m_meterPart = 0;
  // A single byte of state, so a sequence that depends on it alone repeats after at most 256
  // steps.
  uint8_t m_random = 1;
};

}  // namespace synth
