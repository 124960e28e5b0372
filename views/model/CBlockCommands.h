#pragma once
// CBlockCommands: the block commands of the main frame's menu and the resize step of the block
// pane's resize drag. One object serves one command: the frame hands it the song of the track
// view and calls a command. Every command acts on the song's block selection under the song's
// write lock, as one undo step named by its label; a command that fails part way is cancelled
// whole, so the song is left as it was. [UI thread]

#include "song/CVelmoDoc.h"

#include <cstdint>
#include <functional>

namespace views {

inline constexpr const char* kUnmixBlockStep = "Un-mix Block";
inline constexpr const char* kMixBlockStep = "Mix Block";
inline constexpr const char* kMoveBlockStep = "Move Block";
inline constexpr const char* kCreateLinkBlockStep = "Create Link Block";
inline constexpr const char* kConvertToNormalBlockStep = "Convert to Normal Block";
inline constexpr const char* kResizeBlockStep = "Resize Block";
/// "Unable to edit Link Block": a resize left link blocks alone.
inline constexpr std::uint32_t kStrUnableToEditLinkBlock = 3032;

struct SelectedBlock;

class CBlockCommands {
 public:
  void SetSongDocument(song::CVelmoDoc* doc) { m_doc = doc; }

  /// Splits each selected MIDI block by channel onto new tracks right behind its track (one per
  /// channel used, in channel order, with that channel), each with one block at the source's
  /// start; the source block goes. Events without a channel (meta, system exclusive) go with
  /// the channel of the first channel event; a block with no channel events stays as it is.
  bool OnDivideIntoChannels();
  /// Moves the events of the selected MIDI blocks into one block, at the first block's start,
  /// on a new all-channel track inserted before the uppermost of their tracks; the events keep
  /// their song times and the source blocks go.
  bool OnMixBlock();
  /// Moves the selected blocks by `ticks` (relative) or so that the first starts at `ticks`,
  /// the others keeping their distance to it.
  bool OnMoveBlock(bool relative, std::int32_t ticks);
  /// Puts a link to each selected block (to its target for a link block) right behind it, on
  /// the target's track, named "*" and the source's name.
  bool OnCreateLinkBlock();
  /// Makes each selected link block a normal block with its own copy of the events.
  bool OnConvertToNormalBlock();
  /// Moves the right edge (or, for audio blocks, with `leftEdge` the left edge) of each
  /// selected block by `deltaTicks`. A MIDI block never ends before its last event; an audio
  /// block's clip follows the edge within the file; link blocks are left alone and reported
  /// (3032) once the lock is released. With `lockHeld` the caller holds the write lock and the
  /// step joins the caller's open one.
  bool ResizeBlocks(std::int32_t deltaTicks, bool leftEdge, bool lockHeld);

 private:
  /// Runs `body` under the write lock (unless `lockHeld`) inside the step `label`; the step is
  /// cancelled when `body` answers false.
  bool Run(const char* label, bool lockHeld, const std::function<bool()>& body);
  bool UnmixBlock(const SelectedBlock& source);
  bool ResizeMidiBlock(const SelectedBlock& target, song::SongBlockInfo info, std::int32_t delta);
  bool ResizeAudioBlock(const SelectedBlock& target, song::SongBlockInfo info, std::int32_t delta,
                        bool leftEdge, song::Position waveEvent);
  /// Moves the links of a block whose start went from `oldStart` to `newStart` by as much.
  bool FollowLinks(const SelectedBlock& target, std::int32_t oldStart, std::int32_t newStart);

  song::CVelmoDoc* m_doc = nullptr;
};

} // namespace views
