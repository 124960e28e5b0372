// Chord blocks of arbitrary meta events, read by the song scan and while following positions
// forwards and backwards, with the settings changed in between.
#include "plugins/chordform/ChordFormModel.h"
#include "plugins/chordform/tests/FakeChordPlayer.h"

#include <cstdint>

namespace {

// The input: an options byte, then events, each a time step (2 bytes), a length byte and that
// many bytes of long data (the meta type first). A run of position bytes follows a 0xFF 0xFF
// time step.
void ReadSong(const std::uint8_t* data, std::size_t size, chordformtest::FakeChordPlayer& player,
              std::vector<std::int64_t>& positions) {
  std::size_t at = 1;
  std::int64_t time = 0;
  while (at + 3 <= size) {
    const unsigned step = data[at] | data[at + 1] << 8;
    if (step == 0xFFFF) {
      for (at += 2; at < size; ++at) positions.push_back(std::int64_t{data[at]} * 400 - 800);
      return;
    }
    const std::size_t length = data[at + 2];
    at += 3;
    if (at + length > size) return;
    time += step;
    player.events.push_back({time, std::vector<std::uint8_t>(data + at, data + at + length)});
    at += length;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  auto player = com::MakeObject<chordformtest::FakeChordPlayer>();
  std::vector<std::int64_t> positions;
  ReadSong(data, size, *player, positions);
  const std::uint8_t options = data[0];
  player->transposition = static_cast<std::int8_t>(options) % 37;
  chordform::ChordFormModel model;
  model.Connect(player.Get(), player.Get(), player.Get(), options & 1, options & 2, options & 4,
                options & 8 ? 200 : 0);
  model.State().PrepareDisplay();
  for (std::size_t i = 0; i < positions.size(); ++i) {
    player->positionTicks = positions[i];
    if (i % 5 == 3) model.SetCapo(static_cast<std::int32_t>(positions[i] & 0xFF) % 12);
    if (i % 7 == 5) model.SetHighPosition(!model.State().high);
    model.FollowTime();
    model.State().PrepareDisplay();
  }
  model.Disconnect();
  return 0;
}
