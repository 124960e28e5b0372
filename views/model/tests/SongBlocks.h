#pragma once
// Block set-ups and read-backs shared by the tests of the block edits.

#include "song/CVelmoDoc.h"
#include "song/tests/SongTestSupport.h"
#include "views/model/tests/ViewsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace views::test {

class SongBlocks {
 public:
  /// `doc` may still be under construction: it is only kept.
  explicit SongBlocks(song::CVelmoDoc& doc) : m_song(doc) {}

  /// Runs `setup` in a step of its own that is then forgotten.
  void Edit(const std::function<void()>& setup) {
    InStep(m_song, setup);
    m_song.ClearUndoHistory();
  }
  song::Position Track(int index) { return m_song.FindTrackPosition(index); }
  /// A selected block on track `index` with the given events (times relative to the block).
  song::Position AddBlock(int index, std::int32_t start, std::int32_t end,
                          std::vector<song::test::EventBuilder> events, const std::string& name = "B") {
    song::Position block = nullptr;
    Edit([&] {
      song::SongBlockInfo info;
      info.start = start;
      info.end = end;
      info.name = name;
      block = m_song.InsertBlock(Track(index), info, true, 0);
      ASSERT_TRUE(block);
      for (song::test::EventBuilder& e : events)
        ASSERT_TRUE(m_song.InsertEvent(Track(index), block, e.Record(), false, 0));
    });
    m_song.SelectBlock(Track(index), block);
    return block;
  }
  /// A link on track `index` from `start` to `end` to `target` of track `targetIndex`.
  song::Position AddLink(int index, std::int32_t start, std::int32_t end, int targetIndex,
                         song::Position target) {
    song::Position link = nullptr;
    Edit([&] {
      song::SongBlockInfo info;
      info.kind = song::kBlockKindLink;
      info.start = start;
      info.end = end;
      info.linkTrack = Track(targetIndex);
      info.linkBlock = target;
      link = m_song.InsertBlock(Track(index), info, true, 0);
      ASSERT_TRUE(link);
    });
    return link;
  }
  /// Each block of the song as "track:start-end/events" ("L" for a link, which counts its
  /// target's events), in track order.
  std::string Blocks() {
    std::string out;
    for (int t = 1; t < static_cast<int>(m_song.GetTrackCount()); ++t) {
      auto& blocks = m_song.GetTrack(Track(t))->Blocks();
      for (song::Position b = blocks.GetHeadPosition(); b; b = blocks.Next(b)) {
        const song::SongBlockInfo& i = blocks.GetAt(b)->Info();
        out += (out.empty() ? "" : " ") + std::to_string(t) + ":" + std::to_string(i.start) + "-" +
               std::to_string(i.end) + "/" + std::to_string(m_song.GetEventCount(Track(t), b)) +
               (i.kind == song::kBlockKindLink ? "L" : "");
      }
    }
    return out;
  }
  song::Position FirstBlock(int index) { return m_song.GetTrack(Track(index))->Blocks().GetHeadPosition(); }
  song::Position LastBlock(int index) { return m_song.GetTrack(Track(index))->Blocks().GetTailPosition(); }
  std::string StepName() {
    std::string name;
    return m_song.GetUndoName(name) ? name : "";
  }

 private:
  song::CVelmoDoc& m_song;
};

} // namespace views::test
