/*
 * Classifies a plug-in's ports and turns an acceptable plug-in into a catalogue entry, using
 * lilv's data without instantiating the plug-in. PortRoles gives one role per port index, and
 * ProbePlugin rejects on those roles before it counts the audio ports. The text and feature
 * helpers free the lilv objects they receive, so results leave here as copied strings and plain
 * values.
 */
#include "mixengine/lv2/Lv2PluginProbe.h"

#include "mixengine/lv2/Lv2Features.h"

#include <algorithm>

namespace lv2bridge {
namespace {

// lilv's nodes for the port classes and properties the probe reads.
struct PortNodes {
  explicit PortNodes(LilvWorld* world)
      : audio(lilv_new_uri(world, LV2_CORE__AudioPort)),
        control(lilv_new_uri(world, LV2_CORE__ControlPort)),
        input(lilv_new_uri(world, LV2_CORE__InputPort)),
        optional(lilv_new_uri(world, LV2_CORE__connectionOptional)) {}
  ~PortNodes() {
    for (LilvNode* n : {audio, control, input, optional}) lilv_node_free(n);
  }
  // The destructor frees the four nodes, so a copy would free them a second time.
  PortNodes(const PortNodes&) = delete;
  PortNodes& operator=(const PortNodes&) = delete;

  LilvNode* audio;
  LilvNode* control;
  LilvNode* input;
  LilvNode* optional;
};

// Takes ownership of `node`: the text is copied out before the node is freed. A null node, or one
// without text, gives an empty string.
std::string TextOf(LilvNode* node) {
  std::string text = node && lilv_node_as_string(node) ? lilv_node_as_string(node) : "";
  lilv_node_free(node);
  return text;
}

bool RequiresOnlyOffered(const LilvPlugin* plugin) {
  LilvNodes* required = lilv_plugin_get_required_features(plugin);
  bool offered = true;
  LILV_FOREACH(nodes, it, required) {
    if (!OffersFeature(lilv_node_as_uri(lilv_nodes_get(required, it)))) offered = false;
  }
  // The collection belongs to the caller, so the loop runs to its end instead of returning at the
  // first feature not offered.
  lilv_nodes_free(required);
  return offered;
}

} // namespace

std::vector<PortRole> PortRoles(LilvWorld* world, const LilvPlugin* plugin) {
  const PortNodes nodes(world);
  const std::uint32_t count = lilv_plugin_get_num_ports(plugin);
  // A port that matches no branch below keeps Unusable, and one such port rejects the whole
  // plug-in.
  std::vector<PortRole> roles(count, PortRole::Unusable);
  for (std::uint32_t p = 0; p < count; ++p) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
    const bool input = lilv_port_is_a(plugin, port, nodes.input);
    // The port kind is tested before the optional property, so a connection-optional audio or
    // control port still gets connected.
    if (lilv_port_is_a(plugin, port, nodes.audio)) {
      roles[p] = input ? PortRole::AudioIn : PortRole::AudioOut;
    } else if (lilv_port_is_a(plugin, port, nodes.control)) {
      roles[p] = input ? PortRole::ControlIn : PortRole::ControlOut;
    } else if (lilv_port_has_property(plugin, port, nodes.optional)) {
      roles[p] = PortRole::Unconnected;
    }
  }
  return roles;
}

std::optional<Lv2PluginInfo> ProbePlugin(LilvWorld* world, const LilvPlugin* plugin) {
  if (!lilv_plugin_verify(plugin) || !RequiresOnlyOffered(plugin)) return std::nullopt;
  const std::vector<PortRole> roles = PortRoles(world, plugin);
  if (std::find(roles.begin(), roles.end(), PortRole::Unusable) != roles.end()) return std::nullopt;
  const auto inputs = static_cast<int>(std::count(roles.begin(), roles.end(), PortRole::AudioIn));
  const auto outputs = static_cast<int>(std::count(roles.begin(), roles.end(), PortRole::AudioOut));
  // For example, 1 in and 2 out passes; 2 in and 1 out, or no audio ports at all, does not.
  const bool usable = (inputs == outputs && (inputs == 1 || inputs == 2)) || (inputs == 1 && outputs == 2);
  if (!usable) return std::nullopt;
  Lv2PluginInfo info;
  // The plug-in owns its URI node, so it must not go through TextOf, which would free it.
  info.uri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
  info.name = TextOf(lilv_plugin_get_name(plugin));
  if (info.name.empty()) info.name = info.uri;
  info.clsid = ClassIdForUri(info.uri);
  info.inputs = inputs;
  info.channels = outputs;
  return info;
}

} // namespace lv2bridge
