#pragma once
// The arranger module's names: its two classes as the host creates them and the module name
// that its bundle, its resource library and its instance rule go by.

#include "platform/com/Guid.h"

namespace arranger {

/// The arranger document the host creates when the user opens the plug-in.
inline constexpr CLSID kClsidBandkitDocument = com::GuidLiteral("{D6BC96B5-BF34-4596-9FDB-C44E0F7E0E0D}");
/// The arranger's property page, which holds the panel.
inline constexpr CLSID kClsidBandkitPage = com::GuidLiteral("{5831E68B-56BD-445E-8B5D-25B61B998310}");

/// The module's name: its bundle root ":/Bandkit" and its display name.
inline constexpr const char* kBandkitModule = "Bandkit";
/// The resource library beside the module.
inline constexpr const char* kBandkitResourceLibrary = "BandkitRes.rcc";

} // namespace arranger
