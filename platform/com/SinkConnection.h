#pragma once
// Advising and unadvising a sink on an object's connection point in one call each: the
// object's IConnectionPointContainer, the point of the sink interface, then Advise or
// Unadvise. The helpers hold no reference beyond the call.

#include "platform/com/ConnectionPoints.h"

namespace com {

/// Connects `sink` to the point of `sinkIid` on `source` and writes the cookie to *cookie
/// (left unchanged on failure). E_POINTER for a null argument; E_NOINTERFACE when `source`
/// has no connection points; else the failure of FindConnectionPoint or Advise. [any thread]
HRESULT AdviseSink(IUnknown* source, REFIID sinkIid, IUnknown* sink, DWORD* cookie);

/// Ends the connection `cookie` on the point of `sinkIid` on `source`. E_POINTER for a null
/// source; E_NOINTERFACE without connection points; else what FindConnectionPoint or
/// Unadvise answers. [any thread]
HRESULT UnadviseSink(IUnknown* source, REFIID sinkIid, DWORD cookie);

} // namespace com
