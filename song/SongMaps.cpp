#include "song/SongMaps.h"

#include <thread>

namespace song {

MapPublisher::MapPublisher() : m_current(new SongMaps) {}

MapPublisher::~MapPublisher() { delete m_current.load(); }

MapPublisher::Reader::Reader(const MapPublisher& publisher) : m_publisher(publisher) {
  // Register under the current epoch; if the epoch moved meanwhile, the editor may already
  // have stopped waiting for that counter, so register again.
  for (;;) {
    const std::uint32_t epoch = publisher.m_epoch.load();
    m_slot = epoch & 1;
    publisher.m_readers[m_slot].fetch_add(1);
    if (publisher.m_epoch.load() == epoch) break;
    publisher.m_readers[m_slot].fetch_sub(1);
  }
  m_maps = publisher.m_current.load();
}

MapPublisher::Reader::~Reader() { m_publisher.m_readers[m_slot].fetch_sub(1); }

void MapPublisher::Publish(std::unique_ptr<SongMaps> maps) {
  const SongMaps* old = m_current.exchange(maps.release());
  // Readers that registered before the epoch moves may hold `old`; later ones see the new set.
  const std::uint32_t epoch = m_epoch.fetch_add(1);
  while (m_readers[epoch & 1].load() != 0) std::this_thread::yield();
  delete old;
}

} // namespace song
