/*
 * Forwards ranges of command numbers to the track views and works out the target of the two
 * location steps. Both the views and the song are fetched through the context each time a handler
 * runs, so they may come and go after installation. A location step reads the play position, packs
 * the views' grid at that position into a small struct, and passes both to a calculation that
 * touches no view itself.
 */
#include "app/ui/ViewCommands.h"

#include "app/ui/CommandDispatcher.h"
#include "views/ui/ITrackViews.h"
#include "song/CVelmoDoc.h"

namespace app {

namespace {

/// The command ranges whose work is the views': clipboard and selection, the history and
/// measure dialogs, block commands, plug-in jobs and effects, tools, wave display, scroll,
/// background colour, the master-track section's entries, cursor, zoom and the splitter's
/// zoom buttons.
struct Range {
  // Both ends belong to the range; a single command has the same number twice.
  std::uint16_t first, last;
};
constexpr Range kViewRanges[] = {
    {32773, 32773}, {32777, 32777}, {32805, 32806}, {57632, 57632}, {57634, 57635}, {57637, 57637}, {57640, 57640},
    {57642, 57642}, {32778, 32787}, {32858, 32958}, {32960, 33060}, {33121, 33321},
    {33463, 33463}, {32809, 32814}, {33118, 33118}, {33460, 33460}, {33324, 33326},
    {33117, 33117}, {9000, 9020},   {2050, 2070},
    {50002, 50004}, {50050, 50053}, {102, 105},
};

enum : std::uint16_t { kForward = 50035, kRewind = 50036 };

} // namespace

std::int32_t LocationTarget(const song::CVelmoDoc& doc, std::int32_t position, bool forward,
                            const LocationGrid& grid) {
  const song::MusicalPosition at = doc.TickToMeasure(position);
  const bool onBarLine = at.beat == 1 && at.tick == 0;
  const std::int32_t step = grid.singleTicks ? 1 : grid.stepTicks;
  // Stepping back 480 from 100 gives 0, not -380.
  std::int32_t target = forward ? position + step : (position < step ? 0 : position - step);
  target = grid.snap(target);
  // The test comes after snapping, so a snap that crosses the bar line is caught as well. From
  // inside measure 3, a step that lands in measure 2 becomes the start of 3, and one that lands in
  // 4 or beyond becomes the start of 4. From a bar line the step is left as it is.
  if (!onBarLine && doc.TickToMeasure(target).measure != at.measure)
    target = doc.MeasureToTick({forward ? at.measure + 1 : at.measure, 1, 0});
  return target;
}

void InstallViewCommands(CommandDispatcher& dispatcher, ViewCommandContext context) {
  auto views = context.views;
  for (const Range range : kViewRanges) {
    dispatcher.On(range.first, range.last, [views](std::uint16_t command) {
      if (views::ITrackViews* v = views()) v->RunCommand(command);
    });
    dispatcher.OnUpdate(range.first, range.last, [views](std::uint16_t command, CommandState& state) {
      views::ITrackViews* v = views();
      // Enabled is the starting value; the views may still change it.
      state.enabled = v != nullptr;
      if (v) v->UpdateCommand(command, state.enabled, state.checked);
    });
  }
  dispatcher.On(kForward, kRewind, [context](std::uint16_t command) {
    song::CVelmoDoc* doc = context.song();
    views::ITrackViews* v = context.views();
    if (!doc || !v || !context.hasLocationBar || !context.hasLocationBar()) return;
    const std::int32_t position = doc->GetPlayPosition();
    const LocationGrid grid{v->GridTicks(position), (v->GridCode() & 0x80) != 0,
                            [v](std::int32_t tick) { return v->SnapToGrid(tick); }};
    doc->Locate(LocationTarget(*doc, position, command == kForward, grid));
  });
  dispatcher.OnUpdate(kForward, kRewind, [views](std::uint16_t, CommandState& state) {
    state.enabled = views() != nullptr;
  });
}

} // namespace app
