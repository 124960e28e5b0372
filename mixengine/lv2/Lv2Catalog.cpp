#include "mixengine/lv2/Lv2Catalog.h"

#include <uuid/uuid.h>

#include <lv2/core/lv2.h>

namespace lv2bridge {
namespace {

// The URL namespace of name-based UUIDs.
const uuid_t kUrlNamespace = {0x6b, 0xa7, 0xb8, 0x11, 0x9d, 0xad, 0x11, 0xd1,
                              0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};

std::string TextOf(LilvNode* node) {
  std::string text = node && lilv_node_as_string(node) ? lilv_node_as_string(node) : "";
  lilv_node_free(node);
  return text;
}

} // namespace

CLSID ClassIdForUri(const std::string& uri) {
  uuid_t id;
  uuid_generate_sha1(id, kUrlNamespace, uri.data(), uri.size());
  CLSID clsid;
  clsid.Data1 = (std::uint32_t{id[0]} << 24) | (std::uint32_t{id[1]} << 16) |
                (std::uint32_t{id[2]} << 8) | id[3];
  clsid.Data2 = static_cast<std::uint16_t>((id[4] << 8) | id[5]);
  clsid.Data3 = static_cast<std::uint16_t>((id[6] << 8) | id[7]);
  for (int i = 0; i < 8; ++i) clsid.Data4[i] = id[8 + i];
  return clsid;
}

Lv2Catalog& Lv2Catalog::Instance() {
  static Lv2Catalog catalog;
  return catalog;
}

Lv2Catalog::Lv2Catalog() : m_world(lilv_world_new()) {
  lilv_world_load_all(m_world);
  LilvNode* audio = lilv_new_uri(m_world, LV2_CORE__AudioPort);
  LilvNode* control = lilv_new_uri(m_world, LV2_CORE__ControlPort);
  LilvNode* input = lilv_new_uri(m_world, LV2_CORE__InputPort);
  LilvNode* output = lilv_new_uri(m_world, LV2_CORE__OutputPort);
  const LilvPlugins* all = lilv_world_get_all_plugins(m_world);
  LILV_FOREACH(plugins, it, all) {
    const LilvPlugin* plugin = lilv_plugins_get(all, it);
    LilvNodes* required = lilv_plugin_get_required_features(plugin);
    const bool needsFeatures = required && lilv_nodes_size(required) > 0;
    lilv_nodes_free(required);
    if (needsFeatures) continue;
    const std::uint32_t ports = lilv_plugin_get_num_ports(plugin);
    int audioIn = 0;
    int audioOut = 0;
    bool usable = true;
    for (std::uint32_t p = 0; p < ports; ++p) {
      const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
      const bool isAudio = lilv_port_is_a(plugin, port, audio);
      if (!isAudio && !lilv_port_is_a(plugin, port, control)) {
        usable = false;  // atom, CV and event ports need host support we do not give
        break;
      }
      if (isAudio && lilv_port_is_a(plugin, port, input)) ++audioIn;
      if (isAudio && lilv_port_is_a(plugin, port, output)) ++audioOut;
    }
    if (!usable || audioIn != audioOut || audioIn < 1 || audioIn > 2) continue;
    Lv2PluginInfo info;
    info.uri = lilv_node_as_uri(lilv_plugin_get_uri(plugin));
    info.name = TextOf(lilv_plugin_get_name(plugin));
    if (info.name.empty()) info.name = info.uri;
    info.clsid = ClassIdForUri(info.uri);
    info.channels = audioIn;
    m_plugins.push_back(std::move(info));
  }
  for (LilvNode* n : {audio, control, input, output}) lilv_node_free(n);
}

Lv2Catalog::~Lv2Catalog() { lilv_world_free(m_world); }

const Lv2PluginInfo* Lv2Catalog::Find(REFCLSID clsid) const {
  for (const Lv2PluginInfo& info : m_plugins)
    if (info.clsid == clsid) return &info;
  return nullptr;
}

const LilvPlugin* Lv2Catalog::PluginOf(const Lv2PluginInfo& info) const {
  LilvNode* uri = lilv_new_uri(m_world, info.uri.c_str());
  const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(m_world), uri);
  lilv_node_free(uri);
  return plugin;
}

} // namespace lv2bridge
