#pragma once
// The host features the LV2 bridge offers a plug-in: URID mapping (map and unmap) and the
// two flag-only features (hard real-time capable, live) that need no data from the host.

#include <lilv/lilv.h>
#include <lv2/core/lv2.h>

namespace lv2bridge {

/// Whether the bridge offers the feature with `uri`. [any thread]
bool OffersFeature(const char* uri);

/// The null-terminated feature array passed to every instantiation; valid while the process
/// runs. The URID map behind it is shared by all instances and takes a short lock.
/// [any thread]
const LV2_Feature* const* HostFeatures();

} // namespace lv2bridge
