#pragma once
// SongMaps: the meter, tempo and key maps of a song as one immutable set, and MapPublisher, which
// hands the current set to readers on any thread while the editing thread replaces it. Readers
// take no lock: they register in an epoch counter, read the current pointer and leave; the
// editor swaps in a finished set and frees the old one only after every reader that could see
// it has left.

#include "song/CMeterMap.h"
#include "song/CTempoMap.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace song {

struct SongMaps {
  CMeterMap meter;
  CTempoMap tempo;
  CKeyMap key;
};

class MapPublisher {
 public:
  MapPublisher();
  ~MapPublisher();
  MapPublisher(const MapPublisher&) = delete;
  MapPublisher& operator=(const MapPublisher&) = delete;

  /// A read of the current set; hold it only briefly (one conversion or a few).
  /// [any thread, real-time safe: no lock, no allocation]
  class Reader {
   public:
    explicit Reader(const MapPublisher& publisher);
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    const SongMaps* operator->() const { return m_maps; }
    const SongMaps& operator*() const { return *m_maps; }

   private:
    const MapPublisher& m_publisher;
    std::uint32_t m_slot;
    const SongMaps* m_maps;
  };

  /// The current set, for the editing thread (which alone replaces it). [editing thread]
  const SongMaps& Current() const { return *m_current.load(std::memory_order_acquire); }
  /// Makes `maps` current and frees the previous set once no reader can hold it; waits for
  /// readers that are still inside (they hold it for microseconds). [editing thread]
  void Publish(std::unique_ptr<SongMaps> maps);

 private:
  std::atomic<const SongMaps*> m_current;
  std::atomic<std::uint32_t> m_epoch{0};
  mutable std::atomic<std::uint32_t> m_readers[2] = {0, 0};
};

} // namespace song
