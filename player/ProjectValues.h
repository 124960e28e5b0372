#pragma once
// Project values: values a client stores with the song project under a key GUID through
// MPPARAM_PROJECT_VALUE, as a 32-byte record {key, VARIANT}. The player keeps a copy of what is
// written and notifies every client with the key as the message type.

#include "player/PlayerContract.h"
#include "platform/com/Variant.h"

/// The record of MPPARAM_PROJECT_VALUE: the key, then its value.
struct ProjectValueRecord {
  GUID key;
  VARIANT value;
};
static_assert(sizeof(ProjectValueRecord) == 32);

/// The value stored under `key`. It shares the player's own string, array or object: read it,
/// or VariantCopy it to keep it, but never clear it. E_INVALIDARG without parameters; else the
/// player's answer (E_FAIL when the project holds no such value). [any thread]
HRESULT ReadProjectValue(IMPParameters* parameters, REFGUID key, VARIANT& value);
/// Stores `value` under `key`. E_INVALIDARG without parameters; else the player's answer.
/// [any thread]
HRESULT WriteProjectValue(IMPParameters* parameters, REFGUID key, const VARIANT& value);
