#pragma once
// The class id and ProgIDs of the document and page manager, for its module and for the
// programs that look it up (the catalogue plug-in, the installation tool).

#include "platform/com/Guid.h"

/// The document and page manager's class.
inline constexpr CLSID kClsidLeafwardenOb = com::GuidLiteral("{2CA3F942-4E18-4DBB-8EFB-0BAEC975B587}");
/// Its ProgID with the version, and the one without.
inline constexpr char kLeafwardenProgId[] = "Leafwarden.LeafwardenOb.1";
inline constexpr char kLeafwardenVersionIndependentProgId[] = "Leafwarden.LeafwardenOb";
/// The ProgID the programs look the manager up by (the version-independent one).
inline constexpr const wchar_t* kPageManagerProgId = L"Leafwarden.LeafwardenOb";
