/*
 * Supplies the built-in menus, command strings and default keys as constant tables that share one
 * set of 16-bit command numbers. Each table is a function-local static that does not change once
 * built, and callers get a reference, span or view into it rather than a copy. The two menus are
 * trees put together by three small helpers. The strings sit in a private map reached through
 * CommandString(), while ShortcutStringCommands() lists numbers to look up there, so a number
 * added to that list needs a string in the map too.
 */
#include "app/store/CommandTables.h"

#include "app/store/CShortcutGroup.h"

#include <array>
#include <map>

namespace app {

namespace {

MenuItem Item(std::string text, std::uint16_t command) { return {std::move(text), command, {}}; }
MenuItem Separator() { return {}; }
// `items` must not be empty: IsPopup() looks only at the child list, so a popup without children
// would pass for a command numbered 0. "Effect", for one, keeps to this with a single placeholder
// item.
MenuItem Popup(std::string text, std::vector<MenuItem> items) {
  return {std::move(text), 0, std::move(items)};
}

} // namespace

// The key after a tab is plain text, not taken from DefaultAccelerators(): "&Save\tCtrl+S" and the
// default key {Ctrl, 'S', 57603} have to be changed together.
const std::vector<MenuItem>& MainMenu() {
  // Labels are not unique, so the number identifies an entry: "Device..." is 32790 under MIDI and
  // 32795 under Audio. A number can also recur in ContextMenuTable() under another label, as 33110
  // does.
  static const std::vector<MenuItem> menu = {
      Popup("&File", {Item("&New\tCtrl+N", 57600), Item("&Open...\tCtrl+O", 57601),
                      Item("&Save\tCtrl+S", 57603), Item("Save &As...", 57604), Separator(),
                      Item("Import Audio...", 32773), Item("Export Audio...", 32774), Item("Mixdown...", 32775),
                      Item("Delete Unused Audio Files...", 32776),
                      Popup("Default File", {Item("Register...", 33119), Item("Clear", 33328)}), Separator(),
                      Item("Recent File", 57616), Separator(), Item("E&xit", 57665)}),
      Popup("&Edit", {Item("Plug-in placeholder", 33461), Item("&Undo \tCtrl+Z", 57643),
                      Item("&Redo \tCtrl+Y", 57644), Item("History...", 32777), Separator(),
                      Item("Cu&t\tCtrl+X", 57635), Item("&Copy\tCtrl+C", 57634),
                      Item("&Paste\tCtrl+V", 57637), Item("&Delete\tDel", 57632),
                      Popup("Select", {Item("All Blocks", 57642), Item("All Blocks in Selected Track", 32778),
                                       Item("After Play Position", 32779), Item("Before Play Position", 32780),
                                       Item("Invert Selection", 32781), Item("Same Color Block", 32782)}), Item("Repeat...", 57640),
                      Popup("MIDI Plug-in Job", {Item("MIDI job placeholder", 32857)}),
                      Popup("Audio Plug-in Job", {Item("Audio job placeholder", 32959)}),
                      Popup("Effect", {Item("Effect placeholder", 33120)}), Separator(),
                      Item("Create Block", 33463), Item("Un-mix Block", 32783),
                      Item("Mix Block", 32784), Item("Create Link Block", 32786),
                      Item("Convert to Normal Block", 32787), Item("Move Block...", 32785),
                      Item("Rename Block", 33118), Item("Block Color...", 33114),
                      Item("Delete Event of Displayed Parameter", 33329)}),
      Popup("&View", {Item("Plug-in placeholder", 33112), Separator(),
                      Item("Wave Editor", 33110), Item("Refresh Wave Display", 33460),
                      Popup("Scroll", {Item("Scroll Off", 33324), Item("Play-Scroll On", 33325),
                                       Item("Play-Scroll Off", 33326)}),
                      Item("Background Color...", 33117), Separator(),
                      Item("Transport Bar", 32851), Item("Recording Bar", 32852),
                      Item("Location Bar", 32853), Item("&Toolbar", 59392), Item("Grid Bar", 33323),
                      Item("Draw/Edit Bar", 33322), Item("&Status Bar", 59393), Separator(),
                      Popup("Tool", {Item("&Arrow", 32809), Item("&Pencil", 32810), Item("&Eraser", 32811),
                                     Item("&Scissors", 32812), Item("&Glue", 32813), Item("A&udition", 32814)}),
                      Popup("Draw/Edit Tool", {Item("Line", 33100), Item("Freehand", 33101), Item("Parabola", 33102),
                                               Item("Parabola", 33103), Item("Sine Curve", 33104),
                                               Item("Random", 33105)})}),
      Popup("&Insert", {Item("Insert Measure...", 32805), Item("Delete Measure...", 32806),
                        Item("Insert Track", 32807), Item("Delete Track", 32808)}),
      Popup("&Setup",
            {Item("Enable only during Rec/Play", 32855), Item("Disable Audio", 32856),
             Item("Reset Audio ", 33462), Item("Sync Settings...", 32772),
             Item("Metronome...", 32798), Item("Record/Playback...", 32799),
             Item("Remote Control...", 32801), Item("Wave Editor Setting...", 32803),
             Item("Tone Generator...", 32850), Item("Shortcut Key...", 32800),
             Item("Send All Note Off", 33459),
             Popup("MIDI", {Item("Device...", 32790), Item("Out Filter...", 32791), Item("In Filter...", 32792),
                            Item("Thru Filter...", 32793), Item("System Exclusive...", 32794)}),
             Popup("Audio", {Item("Device...", 32795), Item("Others...", 32796)}), Separator(),
             Popup("Default Window", {Item("Default window placeholder", 33330)}),
             Item("Play Back in Background", 32854)}),
      Popup("&Plug-in", {Item("Plug-in placeholder", 33113)}),
      Popup("&Window", {Item("&Cascade", 57650), Item("Tile &Horizontally", 57651),
                         Item("Tile &Vertically", 57652), Item("Close &All", 33061), Separator(),
                         Popup("Layout", {Item("Set...", 32816)})}),
      Popup("&Help", {Item("Contents", 57666), Item("Index", 57667), Separator(),
                      Item("&About Tunelark...", 57664)}),
  };
  return menu;
}

namespace {

const std::map<std::uint16_t, std::string>& CommandStrings() {
  static const std::map<std::uint16_t, std::string> strings = [] {
    // 33328 has a prompt and a name but no group, so code that splits these strings must cope with
    // two parts. It is a menu command and is not in ShortcutStringCommands().
    std::map<std::uint16_t, std::string> s = {
        {33328, "Clears the default song file\nClear"},
        {50000, "Select the track above\nTrack Select Up\nTrack Select"},
        {50001, "Select the track below\nTrack Select Down\nTrack Select"},
        {50002, "Move the cursor left\nCursor Left\nCursor"},
        {50003, "Move the cursor right\nCursor Right\nCursor"},
        {50004, "Edit at the cursor\nCursor Edit\nCursor"},
        {50010, "Play\nPlay\nTransport Bar"},
        {50011, "Stop\nStop\nTransport Bar"},
        {50012, "Play or Stop\nPlay Stop\nTransport Bar"},
        {50013, "Record\nRecord\nTransport Bar"},
        {50014, "Song Top\nSong Top\nTransport Bar"},
        {50015, "Song End\nSong End\nTransport Bar"},
        {50016, "Fast Forward\nFast Forward\nTransport Bar"},
        {50017, "Fast Rewind\nFast Rewind\nTransport Bar"},
        {50018, "Loop On/Off\nLoop\nTransport Bar"},
        {50019, "Metronome On/Off\nMetronome\nTransport Bar"},
        {50020, "Sync\nSync\nTransport Bar"},
        {50021, "Back Location\nBack Location\nTransport Bar"},
        {50030, "Location\nLocation\nLocation Bar"},
        {50031, "Transpose\nTranspose\nLocation Bar"},
        {50032, "Tempo\nTempo\nLocation Bar"},
        {50033, "Loop Start\nLoop Start\nLocation Bar"},
        {50034, "Loop End\nLoop End\nLocation Bar"},
        {50035, "Forward\nForward\nLocation Bar"},
        {50036, "Rewind\nRewind\nLocation Bar"},
        {50040, "Record Mode\nRecord Mode\nRecording Bar"},
        {50041, "Record Type\nRecord Type\nRecording Bar"},
        {50042, "Punch In\nPunch In\nRecording Bar"},
        {50043, "Punch Out\nPunch Out\nRecording Bar"},
        {50050, "Horizontal Zoom In\nHorizontal Zoom In\nZoom"},
        {50051, "Horizontal Zoom Out\nHorizontal Zoom Out\nZoom"},
        {50052, "Vertical Zoom In\nVertical Zoom In\nZoom"},
        {50053, "Vertical Zoom Out\nVertical Zoom Out\nZoom"},
        {50249, "Rest\nRest\nNote Palette"},
    };
    static constexpr std::array<std::string_view, 7> kNotes = {
        "Whole Note", "Half Note", "Quarter Note", "8th Note", "16th Note", "32nd Note",
        "64th Note"};
    // Starts at the half note, as there is no whole note triplet; an index here is one less than
    // that of the same note in kNotes.
    static constexpr std::array<std::string_view, 6> kTriplets = {
        "Half Note Triplet", "Quarter Note Triplet", "8th Note Triplet", "16th Note Triplet",
        "32nd Note Triplet", "64th Note Triplet"};
    // The name serves as prompt and shortcut name alike: 50252 becomes "Quarter Note\nQuarter
    // Note\nNote Palette". Assigning through [] replaces an existing entry silently, so these
    // numbers must stay clear of the literal ones above.
    auto add = [&](std::uint16_t id, const std::string& name) {
      s[id] = name + "\n" + name + "\nNote Palette";
    };
    // One counter runs through the three loops, starting right after Rest (50249), so loop order
    // and array order fix the numbers: plain notes 50250 to 50256, dotted 50257 to 50262, triplets
    // 50263 to 50268. The last one must match the end of the final range in
    // ShortcutStringCommands().
    std::uint16_t id = 50250;
    for (std::string_view note : kNotes) add(id++, std::string(note));
    // A dotted 64th note is not offered.
    for (std::size_t i = 0; i + 1 < kNotes.size(); ++i) add(id++, "Dotted " + std::string(kNotes[i]));
    for (std::string_view note : kTriplets) add(id++, std::string(note));
    return s;
  }();
  return strings;
}

} // namespace

// The vector has one element, and the entries to show are in its popup list. Positions count
// separators: the six tools take 0 to 5 and a separator 6, which puts "View" at 7. An entry
// inserted before it moves it.
const std::vector<MenuItem>& ContextMenuTable() {
  static const std::vector<MenuItem> menu = {Popup(
      "Popup",
      {Item("&Arrow", 32809), Item("&Pencil", 32810), Item("&Eraser", 32811),
       Item("&Scissors", 32812), Item("&Glue", 32813), Item("A&udition", 32814), Separator(),
       Popup("View", {Item("Start Wave Editor", 33110)}), Separator(), Item("Cu&t", 57635),
       Item("&Copy", 57634), Item("&Paste", 57637), Item("&Delete", 57632), Separator(),
       Item("Rename Block", 33118), Item("Create Link Block", 32786),
       Item("Delete Event of Displayed Parameter", 33329), Item("Block Color...", 33114),
       Separator()})};
  return menu;
}

// The view points into the static map, so nothing is copied. 50012 gives "Play or Stop\nPlay
// Stop\nTransport Bar"; 57600, a menu command without an entry in the map, gives nullopt.
std::optional<std::string_view> CommandString(std::uint16_t command) {
  const auto& strings = CommandStrings();
  const auto found = strings.find(command);
  if (found == strings.end()) return std::nullopt;
  return found->second;
}

std::span<const std::uint16_t> ShortcutStringCommands() {
  static const std::vector<std::uint16_t> commands = [] {
    std::vector<std::uint16_t> all;
    // Both ends are inclusive. The ranges ascend and do not overlap, which makes the result sorted
    // and free of duplicates without a sort: 5 + 12 + 7 + 4 + 4 + 20 = 52 commands.
    const std::pair<std::uint16_t, std::uint16_t> ranges[] = {
        {50000, 50004}, {50010, 50021}, {50030, 50036},
        {50040, 50043}, {50050, 50053}, {50249, 50268}};
    // The counter is 32 bits wide so that `id <= last` can become false for any 16-bit end; with a
    // 16-bit counter a range ending at 65535 would wrap to 0 and never stop.
    for (auto [first, last] : ranges)
      for (std::uint32_t id = first; id <= last; ++id) all.push_back(static_cast<std::uint16_t>(id));
    return all;
  }();
  return commands;
}

// Flags and code together tell keys apart: code 117 gives 57680 alone and 57681 with Shift.
// Letters are written as capitals because the virtual-key code of a letter is its uppercase ASCII
// value.
std::span<const DefaultKey> DefaultAccelerators() {
  // FVIRTKEY makes 46 the Delete key; read as a character it would be a full stop. The value has
  // to be constexpr, since brace initialisation accepts the int `v | FCONTROL` for an 8-bit field
  // only as a constant that fits.
  constexpr std::uint8_t v = FVIRTKEY | FNOINVERT;
  static constexpr DefaultKey keys[] = {
      {v | FCONTROL, 'C', 57634}, {v | FCONTROL, 'N', 57600}, {v | FCONTROL, 'O', 57601},
      {v | FCONTROL, 'S', 57603}, {v | FCONTROL, 'V', 57637}, {v, 110, 50014},
      {v, 46, 57632},             {v, 111, 50030},            {v, 40, 50001},
      {v, 117, 57680},            {v | FSHIFT, 117, 57681},   {v, 37, 50002},
      {v, 106, 50019},            {v, 13, 50004},             {v, 39, 50003},
      {v, 32, 50012},             {v, 109, 50018},            {v, 38, 50000},
      {v | FCONTROL, 'X', 57635}, {v | FCONTROL, 'Y', 57644}, {v | FCONTROL, 'Z', 57643},
  };
  return keys;
}

} // namespace app
