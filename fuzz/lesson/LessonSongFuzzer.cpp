// Arbitrary events in a song's master track and a part track, read by the mark readers and
// loaded as expected notes. The input is cut into records: a kind byte, then for a meta
// event a length byte and that many data bytes, for a note a status byte, note, velocity,
// two time bytes and two length bytes.
#include "plugins/lesson/CPlayerAccess.h"
#include "plugins/lesson/tests/LessonFakePlayer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto player = com::MakeObject<lessontest::LessonFakePlayer>();
  lessontest::SongTrack& master = player->AddTrack(0, 0, 7);
  std::vector<tagMPEVENT> notes;
  std::vector<std::vector<BYTE>> metas;
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t kind = data[at++];
    if (kind & 1) {
      const std::size_t length = at < size ? data[at++] : 0;
      const std::size_t take = std::min(length, size - at);
      metas.emplace_back(data + at, data + at + take);
      at += take;
    } else if (size - at >= 7) {
      tagMPEVENT e{};
      e.eStatus = static_cast<_MPEVENT_TYPE>(1u << (data[at] % 12));
      e.byPost1 = data[at + 1];
      e.byPost2 = data[at + 2];
      e.rtTime = static_cast<LONGLONG>(data[at + 3] << 8 | data[at + 4]) - 1000;
      e.lLength = static_cast<LONG>(data[at + 5] << 8 | data[at + 6]) - 1000;
      notes.push_back(e);
      at += 7;
    } else {
      break;
    }
  }
  for (std::size_t i = 0; i < metas.size(); ++i) player->AddMeta(master, metas[i], i % 3);
  player->AddTrack(1, 1, 1, notes);

  lesson::CPlayerAccess access;
  access.SetSong(player.Get());
  int right = 0, left = 0, channel = 0;
  access.ReadGuideTrackChannels(&right, &left);
  access.ReadLyricChannel(&channel);
  access.CountNoteOns(1);
  lesson::NoteBuffer* buffer = nullptr;
  if (access.LoadNotes(1, &buffer)) access.ReleaseNotes(buffer);
  return 0;
}
