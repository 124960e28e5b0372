#pragma once
// Saving an object into a stream together with its class id, and creating it again from the
// stream: the form in which streams hold persistable objects (16 bytes of class id, then the
// object's own IPersistStream::Save data).

#include "platform/com/Stream.h"

/// Writes the 16 bytes of `clsid` (Data1, Data2, Data3 little-endian, then Data4) at the
/// stream's position. E_POINTER for a null stream; STG_E_WRITEFAULT for a short write; else the
/// stream's failure. [the object's thread]
HRESULT WriteClassStm(IStream* stream, REFCLSID clsid);

/// Reads 16 bytes written by WriteClassStm. STG_E_READFAULT when fewer are left (*clsid is
/// then GUID_NULL); E_POINTER for null arguments. [the object's thread]
HRESULT ReadClassStm(IStream* stream, CLSID* clsid);

/// Writes the object's class id (IPersist::GetClassID) and its data (Save with clearDirty
/// TRUE); a null `object` writes GUID_NULL alone. E_POINTER for a null stream; else the first
/// failure. [the object's thread]
HRESULT OleSaveToStream(IPersistStream* object, IStream* stream);

/// Reads a class id, creates the class in-process (CoCreateInstance), loads it from the
/// stream and returns its interface `iid`. A stored GUID_NULL or an unregistered class gives
/// REGDB_E_CLASSNOTREG; a failed Load its code. *object is nullptr on failure.
/// [the object's thread]
HRESULT OleLoadFromStream(IStream* stream, REFIID iid, void** object);
