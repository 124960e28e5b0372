/*
 * Finds the voice a MIDI track starts with, names it through the song's device database and caches
 * the result per track position. Display tries the cache, then scans the first block, then asks
 * the database. For the dialog, PrepareVoiceChoice fills a VoiceChoice, and AcceptVoiceChoice
 * takes it back and uses its track as the cache key. As positions are the keys, a moved track
 * keeps its entry only through MoveCacheEntry.
 */
#include "views/model/columns/VoiceLogic.h"

#include "devicedb/VoiceItems.h"
#include "song/CVelmoDoc.h"
#include "views/model/columns/DeviceQueries.h"
#include "views/model/columns/SongPorts.h"

namespace views {
namespace {

constexpr std::uint8_t kBankMsbController = 0;
constexpr std::uint8_t kBankLsbController = 32;

// AcceptVoiceChoice reads the dialog's answer in this same byte order.
tagMPEVENT PatchEvent(const TrackVoice& voice) {
  tagMPEVENT event{};
  event.eStatus = MPPATCH;
  event.byPost1 = voice.bankMsb;
  event.byPost2 = voice.bankLsb;
  event.byPost3 = voice.program;
  return event;
}

} // namespace

// The 0-based program is counted from 1 in the text, so program 0 gives "PC:1".
std::string ProgramText(std::uint8_t program) { return "PC:" + std::to_string(program + 1); }

std::optional<TrackVoice> FindFirstProgram(song::CVelmoDoc& song, song::Position track) {
  // The lock is held for the whole scan, because the block and its events are read in place.
  song::SongLockHold hold(song.Lock(), song::CSongLock::Shared);
  if (!song.GetTrack(track) || song.GetTrackBlockCount(track) == 0) return std::nullopt;
  const song::CBlock* block = song.ResolveEventBlock(track, song.FindBlockPosition(track, 0));
  if (!block) return std::nullopt;
  TrackVoice voice;
  // The first program ends the scan, so later bank selects do not count: controller 0 with 1,
  // controller 32 with 2 and program 5 give the voice 1, 2, 5. MIDI programs end at 127, which
  // leaves 255 free for none.
  for (song::Position at = block->Events().GetHeadPosition(); at && voice.program == 255;) {
    const song::SongEventData& event = block->Events().GetNext(at)->Data();
    if (event.type == MPPATCH) {
      // A patch event carries both bank bytes and the program, so it replaces any bank gathered
      // before it.
      voice = {event.data[0], event.data[1], event.data[2]};
    } else if (event.type == MPCNTRL_CHNG && event.data[0] == kBankMsbController) {
      voice.bankMsb = event.data[1];
    } else if (event.type == MPCNTRL_CHNG && event.data[0] == kBankLsbController) {
      voice.bankLsb = event.data[1];
    } else if (event.type == MPPROG_CHNG) {
      voice.program = event.data[0];
    }
  }
  // Bank selects without a program do not make a voice.
  if (voice.program == 255) return std::nullopt;
  return voice;
}

std::string VoiceLogic::GetText(const song::SongTrackInfo& info) const {
  song::CVelmoDoc* song = Song();
  IDeviceDatabase* database = song ? song->DatabaseManager() : nullptr;
  if (info.kind != song::kTrackKindMidi || !database || !HasMidiPort(song, info.port)) return {};
  GUID device{};
  ChannelToneGenerator(song, info.port, info.channel, device);
  song::Position track = nullptr;
  {
    // The inner scope gives the lock back before FindFirstProgram takes it for itself.
    song::SongLockHold hold(song->Lock(), song::CSongLock::Shared);
    track = song->FindTrackPosition(info.index);
  }
  const auto cached = m_cache.find(track);
  // An entry cached for another tone generator is passed over, and replaced below once the
  // database has a name for this one.
  if (cached != m_cache.end() && cached->second.device == device) return cached->second.name;
  const std::optional<TrackVoice> first = FindFirstProgram(*song, track);
  if (!first) return {};
  std::string name;
  if (!devicedb::DatabaseVoiceName(*database, device, {first->bankMsb, first->bankLsb, first->program}, name))
    return ProgramText(first->program);
  m_cache[track] = {name, *first, device};
  return name;
}

bool VoiceLogic::PrepareVoiceChoice(const song::SongTrackInfo& info, VoiceChoice& choice, std::uint32_t& message) {
  message = 0;
  song::CVelmoDoc* song = Song();
  IDeviceDatabase* database = song ? song->DatabaseManager() : nullptr;
  if (info.kind != song::kTrackKindMidi || !database || !HasMidiPort(song, info.port)) return false;
  choice = VoiceChoice{};
  choice.song = song;
  if (info.channel == -1) {
    GUID first{};
    // The message needs a tone generator on channel 0 and none common to all channels. When
    // channel 0 has none, the choice goes on without a message.
    if (ChannelToneGenerator(song, info.port, 0, first) && !CommonToneGenerator(song, info.port, choice.device)) {
      message = kToneGeneratorsDifferMessage;
      return false;
    }
    choice.device = first;
  } else {
    ChannelToneGenerator(song, info.port, info.channel, choice.device);
  }
  {
    song::SongLockHold hold(song->Lock(), song::CSongLock::Shared);
    choice.track = song->FindTrackPosition(info.index);
  }
  // Starts from program 0 and not from the 255 of TrackVoice, so the dialog gets a real program
  // even for a track that sets none.
  TrackVoice voice{0, 0, 0};
  // A cached voice, such as one accepted from the dialog earlier, wins over scanning the block.
  if (const CachedVoice* cached = Cached(choice.track))
    voice = cached->voice;
  else if (const std::optional<TrackVoice> first = FindFirstProgram(*song, choice.track))
    voice = *first;
  choice.voice = PatchEvent(voice);
  choice.port = info.port;
  choice.channel = info.channel == -1 ? 0 : info.channel;
  choice.database = database;
  DatabaseItem query = devicedb::VoiceItem(choice.device, {voice.bankMsb, voice.bankLsb, voice.program});
  // AcceptVoiceChoice later asks this database for its selected voice, so the selection starts out
  // at the voice the dialog opens with.
  database->SelectItem(&query);
  return true;
}

void VoiceLogic::AcceptVoiceChoice(const VoiceChoice& choice, const tagMPEVENT& chosen) {
  const TrackVoice voice{chosen.byPost1, chosen.byPost2, chosen.byPost3};
  std::optional<devicedb::SelectedVoice> selected;
  if (choice.database) selected = devicedb::SelectedDatabaseVoice(*choice.database, choice.device);
  std::string name = selected ? std::move(selected->name) : std::string();
  // No selection and a selection without a name both end here. Unlike in GetText, this text is
  // cached, along with the chosen voice.
  if (name.empty()) name = ProgramText(voice.program);
  m_cache[choice.track] = {std::move(name), voice, choice.device};
}

void VoiceLogic::MoveCacheEntry(song::Position from, song::Position to) {
  const auto found = m_cache.find(from);
  if (found == m_cache.end() || from == to) return;
  // The entry is taken out before the erase destroys it, and the erase comes before the insertion,
  // which may rehash the map and invalidate the iterator. An entry already kept for the target is
  // overwritten.
  CachedVoice moved = std::move(found->second);
  m_cache.erase(found);
  m_cache[to] = std::move(moved);
}

const VoiceLogic::CachedVoice* VoiceLogic::Cached(song::Position track) const {
  const auto found = m_cache.find(track);
  return found == m_cache.end() ? nullptr : &found->second;
}

} // namespace views
