/*
 * Turns a column kind or a stored caption into a ready column object. The caption overload looks
 * the name up in kGridColumns and passes the kind on to the kind overload, which settles the width
 * and then picks the class. Most kinds are a plain CTrkColumn around a logic object; switches,
 * buttons and the voice cell have classes of their own.
 */
#include "views/ui/columns/TrackColumnFactory.h"

#include "views/model/columns/AudioInputLogic.h"
#include "views/model/columns/ChannelLogic.h"
#include "views/model/columns/NameLogic.h"
#include "views/model/columns/NumberEditLogic.h"
#include "views/model/columns/ParameterLogic.h"
#include "views/model/columns/PluginSlotLogic.h"
#include "views/model/columns/PortLogic.h"
#include "views/model/columns/ToneMapLogic.h"
#include "views/model/columns/TypeLogic.h"
#include "views/ui/columns/CSwitchColumn.h"
#include "views/ui/columns/CVoiceColumn.h"

#include <strings.h>

namespace views {
namespace {

// The grid's columns: caption and default width.
struct GridColumn {
  TrackColumnKind kind;
  std::string_view caption;
  int defaultWidth;
};

// Only kinds listed here can be made by caption; the others are reached by kind alone. Changing a
// caption makes the lookup answer null for a column order stored with the old one.
constexpr GridColumn kGridColumns[] = {
    {TrackColumnKind::Port, "Port", 120},      {TrackColumnKind::Channel, "Ch", 30},
    {TrackColumnKind::Record, "Rec", 20},      {TrackColumnKind::Name, "Name", 60},
    {TrackColumnKind::Solo, "Solo", 20},       {TrackColumnKind::Mute, "Mute", 20},
    {TrackColumnKind::Transpose, "Trans", 50}, {TrackColumnKind::Type, "Type", 50},
    {TrackColumnKind::Offset, "Offset", 50},   {TrackColumnKind::Parameter, "Parameter", 60},
};

constexpr int kPanelCellWidth = 79;

// `args` go to the logic's constructor, such as the slot number 1u for PluginSlotLogic; the column
// takes ownership of the logic.
template <typename Logic, typename... Args>
std::unique_ptr<CTrkColumn> Plain(int width, Args... args) {
  return std::make_unique<CTrkColumn>(std::make_unique<Logic>(args...), width);
}

// Grid kinds take their table width, so Channel gives 30; the buttons and the captionless panel
// cells are not in the table and fall to the switch.
int DefaultWidth(TrackColumnKind kind) {
  for (const GridColumn& column : kGridColumns)
    if (column.kind == kind) return column.defaultWidth;
  switch (kind) {
    case TrackColumnKind::RecButton:
    case TrackColumnKind::SoloButton:
    case TrackColumnKind::MuteButton: return CSwitchButton::kWidth;
    default: return kPanelCellWidth;
  }
}

} // namespace

std::unique_ptr<CTrkColumn> CreateTrackColumn(TrackColumnKind kind, int width) {
  // Settled before the switch, so a negative width is treated like 0: Voice gets 79 for either.
  if (width <= 0) width = DefaultWidth(kind);
  switch (kind) {
    case TrackColumnKind::Port: return Plain<PortLogic>(width);
    case TrackColumnKind::Channel: return Plain<ChannelLogic>(width);
    case TrackColumnKind::Record: return std::make_unique<CSwitchColumn>(TrackSwitch::Record, width);
    case TrackColumnKind::Name: return Plain<NameLogic>(width);
    case TrackColumnKind::Solo: return std::make_unique<CSwitchColumn>(TrackSwitch::Solo, width);
    case TrackColumnKind::Mute: return std::make_unique<CSwitchColumn>(TrackSwitch::Mute, width);
    case TrackColumnKind::Transpose: return Plain<TransposeLogic>(width);
    case TrackColumnKind::Type: return Plain<TypeLogic>(width);
    case TrackColumnKind::Offset: return Plain<OffsetLogic>(width);
    case TrackColumnKind::Parameter: return Plain<ParameterLogic>(width);
    // The buttons take no width, so one asked for by the caller has no effect.
    case TrackColumnKind::RecButton: return std::make_unique<CRecButton>();
    case TrackColumnKind::SoloButton: return std::make_unique<CSoloButton>();
    case TrackColumnKind::MuteButton: return std::make_unique<CMuteButton>();
    case TrackColumnKind::AudioInput: return Plain<AudioInputLogic>(width);
    case TrackColumnKind::AudioMode: return Plain<AudioModeLogic>(width);
    case TrackColumnKind::ToneMap: return Plain<ToneMapLogic>(width);
    case TrackColumnKind::PluginSlot1: return Plain<PluginSlotLogic>(width, 1u);
    case TrackColumnKind::PluginSlot2: return Plain<PluginSlotLogic>(width, 2u);
    case TrackColumnKind::PluginSlot3: return Plain<PluginSlotLogic>(width, 3u);
    case TrackColumnKind::PluginSlot4: return Plain<PluginSlotLogic>(width, 4u);
    case TrackColumnKind::Voice: return std::make_unique<CVoiceColumn>(width);
  }
  return nullptr;
}

std::unique_ptr<CTrkColumn> CreateTrackColumn(std::string_view caption, int width) {
  // The sizes are compared first because strncasecmp stops after caption.size() characters:
  // without that, "Na" would match "Name" and an empty caption would match "Port".
  for (const GridColumn& column : kGridColumns)
    if (column.caption.size() == caption.size() &&
        strncasecmp(column.caption.data(), caption.data(), caption.size()) == 0)
      return CreateTrackColumn(column.kind, width);
  return nullptr;
}

} // namespace views
