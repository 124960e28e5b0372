// Drives two locked event lists with random calls, positions, cursors, event types and data
// sizes, as a misbehaving plug-in would: no call may crash, leak or touch freed memory.
#include "player/TaskMemory.h"
#include "pluginhost/clients/CLockedEventList.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

namespace {

// MakeEvent draws index 0 to 8 for these nine entries, so its range must change with the array.
constexpr DWORD kTypes[] = {MPNULL, MPNOTE_ON, MPNOTE_OFF, MPCNTRL_CHNG, MPSYS_EX1, MPMETA,
                            MPSEQLONG, MPWAVE, 0x12345678u};

/// A random event; its long data and wave path point into `storage` (the caller's).
tagMPEVENT MakeEvent(FuzzedDataProvider& in, std::vector<BYTE>& bytes, std::wstring& path) {
  tagMPEVENT e{};
  e.eStatus = static_cast<_MPEVENT_TYPE>(kTypes[in.ConsumeIntegralInRange<std::size_t>(0, 8)]);
  e.rtTime = in.ConsumeIntegral<std::int64_t>();
  e.eTimeFormat = in.ConsumeBool() ? MPTIME_MUSIC : static_cast<_MPTIME_FORMAT>(in.ConsumeIntegral<DWORD>());
  e.dwPortID = in.ConsumeIntegral<DWORD>();
  e.dwTrackID = in.ConsumeIntegral<DWORD>();
  if (e.eStatus == MPWAVE) {
    path = in.ConsumeBool() ? L"/takes/a.wav" : L"";
    e.MPWaveFile.pzPath = path.empty() ? nullptr : path.data();
    e.MPWaveFile.rtSampleStart = in.ConsumeIntegral<std::int64_t>();
  } else if (e.eStatus & MPEVENT_LONG_MASK) {
    // Length 0 gives a null pointer with dwSize 0. The vector must not be resized while the event
    // is in use, as pData points into it.
    bytes.resize(in.ConsumeIntegralInRange<std::size_t>(0, 300));
    e.dwSize = static_cast<DWORD>(bytes.size());
    e.pData = bytes.empty() ? nullptr : bytes.data();
  } else {
    e.lLength = in.ConsumeIntegral<LONG>();
  }
  return e;
}

// Mixes real and made-up positions: on a coin toss the number of an existing node, otherwise any
// DWORD. An empty list gets the second choice, since size() - 1 would wrap there.
DWORD Position(FuzzedDataProvider& in, const pluginclients::CLockedEventList& list) {
  if (!list.IsEmpty() && in.ConsumeBool()) {
    auto it = list.Nodes().begin();
    std::advance(it, in.ConsumeIntegralInRange<std::size_t>(0, list.Nodes().size() - 1));
    return it->number;
  }
  return in.ConsumeIntegral<DWORD>();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  // The filter count of 0 to 4 stays within the array, and both objects are declared before the
  // lists, so a filter passed to MPSetWindow outlives them.
  DWORD items[4] = {1, 3, 9, 0};
  MPFILTERLIST filter{static_cast<DWORD>(in.ConsumeIntegralInRange<int>(0, 4)), items};
  // The second list's mode lets the window filters stand.
  pluginclients::CLockedEventList plain(nullptr, 0);
  pluginclients::CLockedEventList filtered(nullptr, 1);
  pluginclients::CLockedEventList* lists[2] = {&plain, &filtered};
  for (int step = 0; step < 200 && in.remaining_bytes() > 0; ++step) {
    pluginclients::CLockedEventList& list = *lists[in.ConsumeBool() ? 1 : 0];
    IMPEventList* port = list.EventList();
    // This storage dies with the step. A list that kept these pointers instead of copying the data
    // would read freed memory in a later step, which a sanitizer can report.
    std::vector<BYTE> bytes;
    std::wstring path;
    tagMPEVENT out{};
    DWORD position = 0;
    DWORD cursor = 0;
    switch (in.ConsumeIntegralInRange<int>(0, 12)) {
      case 0: {
        const tagMPEVENT e = MakeEvent(in, bytes, path);
        list.AddSongEvent(in.ConsumeIntegral<DWORD>(), e);
        break;
      }
      case 1:
        // Success with position 0 means the walk ended without an event, so only a nonzero
        // position makes out the caller's to clear; without ClearMPEvent its long data would leak.
        if (SUCCEEDED(port->MPGetFirst(&position, &out, &cursor, in.ConsumeIntegral<DWORD>())) && position)
          ClearMPEvent(out);
        break;
      // Two case values share this body, so a walk from a cursor is drawn twice as often as a call
      // with one value.
      case 2:
      case 3:
        cursor = Position(in, list);
        if (SUCCEEDED(in.ConsumeBool() ? port->MPGetNext(&position, &out, &cursor, MPEVENT_ALL_MASK)
                                       : port->MPGetPrev(&position, &out, &cursor, MPEVENT_ALL_MASK)) &&
            position)
          ClearMPEvent(out);
        break;
      case 4:
        if (SUCCEEDED(port->MPGetEvent(Position(in, list), &out, 0))) ClearMPEvent(out);
        break;
      case 5: {
        const DWORD at = Position(in, list);
        const tagMPEVENT e = MakeEvent(in, bytes, path);
        port->MPSetEvent(at, &e);
        break;
      }
      case 6: {
        const tagMPEVENT e = MakeEvent(in, bytes, path);
        port->MPInsertEvent(0, in.ConsumeBool() ? &e : nullptr);
        break;
      }
      case 7:
        port->MPDeleteEvent(Position(in, list));
        break;
      case 8:
        // The flags stay for later steps, so edits meet phases that allow them and phases that
        // refuse them, such as 0x2.
        list.Window().stageFlags = in.ConsumeIntegral<DWORD>();
        break;
      case 9:
        list.FoldPending();
        break;
      case 10:
        // The direction is fixed, whichever list this step drew, so a list is never asked to take
        // from itself.
        plain.TakeNodesFrom(filtered);
        break;
      case 11:
        port->MPSetWindow(in.ConsumeBool() ? &filter : nullptr, in.ConsumeBool() ? &filter : nullptr);
        break;
      case 12:
        if (in.ConsumeBool()) list.Clear();
        else list.Window().timeFormat = in.ConsumeBool() ? MPTIME_MUSIC : MPTIME_REFERENCE;
        break;
    }
  }
  return 0;
}
