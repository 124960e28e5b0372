/*
 * Shows and changes which data a track's parameter view displays, held as a bit mask plus a
 * controller number and a display channel. Audio tracks pick from a fixed table, while MIDI tracks
 * combine notes, a controller and pitch bend in the text but choose one at a time from the menu.
 * BuildMenu packs numbers into the item ids and Choose unpacks them, so the two must change
 * together. Controller names come from the device database where one is available.
 */
#include "views/model/columns/ParameterLogic.h"

#include "song/CVelmoDoc.h"
#include "views/model/columns/DeviceQueries.h"
#include "views/model/columns/SongPorts.h"
#include "views/model/columns/TrackInfoFields.h"

namespace views {
namespace {

constexpr std::uint32_t kNoneItem = 1;
constexpr std::uint32_t kNoteItem = 2;
constexpr std::uint32_t kPitchBendItem = 3;
// Ids that carry a number keep their kind in the low byte, so these values must differ from each
// other and from the plain ids above.
constexpr std::uint32_t kControllerItem = 5;   ///< low byte; the controller number above it
constexpr std::uint32_t kChannelItem = 10;     ///< low byte; the channel number above it

// The audio choices, in menu order from id 2: mask bits and controller number.
struct AudioView {
  const char* text;
  std::uint32_t mask;
  std::uint8_t controller;
};
// Choose indexes this table with id - 2, and the loops and the id range 2 to 4 rely on it having
// three rows.
constexpr AudioView kAudioViews[] = {
    {"Wave", kShowWave, 0}, {"Wave+Volume", kShowWave | kShowController, 7}, {"Wave+Pan", kShowWave | kShowController, 10}};

// The first audio choice the track shows, -1 for none.
int AudioViewOf(const song::SongTrackInfo& info) {
  for (int i = 0; i < 3; ++i)
    if ((info.paramViewMask & kAudioViews[i].mask) == kAudioViews[i].mask &&
        TrackController(info) == kAudioViews[i].controller)
      return i;
  return -1;
}

std::string ControllerText(const std::map<std::uint8_t, std::string>& names, std::uint8_t controller) {
  const auto named = names.find(controller);
  return named != names.end() ? named->second : "Ctrl " + std::to_string(controller);
}

void AddControllerMenus(ColumnMenu& menu, const song::SongTrackInfo& info,
                        const std::map<std::uint8_t, std::string>& names) {
  const bool showsController = (info.paramViewMask & kShowController) != 0;
  for (std::uint32_t first : {0u, 64u}) {
    // `sub` stays valid through the inner loop because only its own submenu grows there; the next
    // top-level entry is added after its last use.
    ColumnMenuItem& sub = menu.AddSubmenu("Control Change(" + std::to_string(first) + "-" + std::to_string(first + 63) + ")");
    for (std::uint32_t n = first; n < first + 64; ++n) {
      const auto named = names.find(static_cast<std::uint8_t>(n));
      ColumnMenuItem item;
      // Controller 74 becomes (74 << 8) | 5 = 18949, and Choose gets 74 back by shifting right 8
      // bits.
      item.id = (n << 8) | kControllerItem;
      item.text = named != names.end() ? named->second : "No. " + std::to_string(n);
      item.checked = showsController && TrackController(info) == n;
      // Starts a new menu column after every 16 entries, but not before the first one.
      item.columnBreak = (n - first) % 16 == 0 && n != first;
      // The submenu title is checked as well, so the current controller can be traced from the top
      // level.
      sub.checked = sub.checked || item.checked;
      sub.submenu.push_back(std::move(item));
    }
  }
}

} // namespace

std::map<std::uint8_t, std::string> ParameterLogic::ControllerNames(const song::SongTrackInfo& info) const {
  IDeviceDatabase* database = Song() ? Song()->DatabaseManager() : nullptr;
  GUID device{};
  // A track on all channels has no single channel to look up, so its display channel decides whose
  // controller names are used.
  const std::int32_t channel = info.channel == -1 ? TrackDisplayChannel(info) : info.channel;
  if (!database || !HasMidiPort(Song(), info.port) || !ChannelToneGenerator(Song(), info.port, channel, device))
    return {};
  return DeviceControllerNames(*database, device);
}

std::string ParameterLogic::GetText(const song::SongTrackInfo& info) const {
  if (info.kind == song::kTrackKindAudio) {
    const int view = AudioViewOf(info);
    return view < 0 ? "---" : kAudioViews[view].text;
  }
  if (info.kind != song::kTrackKindMidi) return {};
  std::string text;
  // Puts "+" only between parts, giving for example "Note+Ctrl 74+Pitch Bend" when the device has
  // no name for controller 74.
  auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "+") + part; };
  if (info.paramViewMask & kShowNotes) add("Note");
  if (info.paramViewMask & kShowController) add(ControllerText(ControllerNames(info), TrackController(info)));
  if (info.paramViewMask & kShowPitchBend) add("Pitch Bend");
  return text.empty() ? "---" : text;
}

bool ParameterLogic::BuildMenu(const song::SongTrackInfo& info, ColumnMenu& menu) {
  if (info.kind == song::kTrackKindAudio) {
    const int view = AudioViewOf(info);
    // A nonzero mask that matches no table row leaves every entry unchecked, though the cell shows
    // "---".
    menu.Add(kNoneItem, "---", view < 0 && info.paramViewMask == 0);
    for (int i = 0; i < 3; ++i) menu.Add(static_cast<std::uint32_t>(i + 2), kAudioViews[i].text, view == i);
    return true;
  }
  if (info.kind != song::kTrackKindMidi) return false;
  menu.Add(kNoneItem, "---");
  menu.Add(kNoteItem, "Note", (info.paramViewMask & kShowNotes) != 0);
  menu.Add(kPitchBendItem, "Pitch Bend", (info.paramViewMask & kShowPitchBend) != 0);
  AddControllerMenus(menu, info, ControllerNames(info));
  // The display channel is offered only when the track plays on all channels and the view is not
  // exactly notes.
  if (info.paramViewMask != kShowNotes && info.channel == -1) {
    menu.AddSeparator();
    ColumnMenuItem& channels = menu.AddSubmenu("Ch");
    for (std::uint32_t n = 1; n <= 16; ++n) {
      ColumnMenuItem item;
      item.id = (n << 8) | kChannelItem;
      item.text = std::to_string(n);
      item.checked = TrackDisplayChannel(info) + 1 == static_cast<std::int32_t>(n);
      channels.submenu.push_back(std::move(item));
    }
  }
  return true;
}

bool ParameterLogic::Choose(song::SongTrackInfo& info, std::uint32_t id, const ColumnClick&) {
  if (info.kind == song::kTrackKindAudio) {
    if (id == kNoneItem) {
      info.paramViewMask = 0;
    } else if (id >= 2 && id <= 4) {
      info.paramViewMask = kAudioViews[id - 2].mask;
      SetTrackController(info, kAudioViews[id - 2].controller);
    }
    return true;
  }
  // The plain ids are compared whole before the low byte is examined. Each view choice replaces
  // the entire mask, so picking "Note" also drops a shown controller or pitch bend.
  if (id == kNoneItem) info.paramViewMask = 0;
  else if (id == kNoteItem) info.paramViewMask = kShowNotes;
  else if (id == kPitchBendItem) info.paramViewMask = kShowPitchBend;
  else if ((id & 0xFF) == kControllerItem) {
    info.paramViewMask = kShowController;
    SetTrackController(info, static_cast<std::uint8_t>(id >> 8));
  } else if ((id & 0xFF) == kChannelItem) {
    // Changes the display channel alone and leaves the mask as it is: id 778 is (3 << 8) | 10,
    // which stores channel 2.
    SetTrackDisplayChannel(info, static_cast<std::int32_t>(id >> 8) - 1);
  }
  return true;
}

// Copies all three parts of the view, because the mask alone would leave the target showing its
// own controller and channel.
void ParameterLogic::CopyValue(const song::SongTrackInfo& from, song::SongTrackInfo& to) const {
  to.paramViewMask = from.paramViewMask;
  SetTrackController(to, TrackController(from));
  SetTrackDisplayChannel(to, TrackDisplayChannel(from));
}

} // namespace views
