#pragma once
// Keys of the project values that plug-ins share through MPPARAM_PROJECT_VALUE. A write by one
// client makes the player broadcast a notification whose GUID is the key, so every plug-in
// that shows the value follows it.

#include "platform/com/Guid.h"

/// Chord diagrams in high position (VT_BOOL); shared by the lyrics and chord-form plug-ins.
inline constexpr GUID CHORD_HIGH_POSITION =
    com::GuidLiteral("{8E0D6908-2E07-4C16-B25C-58775224D682}");
/// Capo fret, in the value's lowest byte whatever its type; lyrics and chord-form plug-ins.
inline constexpr GUID CHORD_CAPO = com::GuidLiteral("{39E30707-9A12-4E4A-A55A-11A01E617FB9}");
/// Order of the parts (VT_ARRAY | VT_UI1); shared by the lesson and mixer plug-ins.
inline constexpr GUID PART_PRIORITY = com::GuidLiteral("{FA390001-4A88-11D8-A6E0-003031800E36}");
/// Guide channel plus one (VT_UI4); shared by the lesson and mixer plug-ins.
inline constexpr GUID GUIDE_CHANNEL = com::GuidLiteral("{FA390003-4A88-11D8-A6E0-003031800E36}");
