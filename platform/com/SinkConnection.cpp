/*
 * Finds the connection point for a sink interface on a source object, then connects or disconnects
 * a sink there. Both entry points repeat the lookup through FindPoint, so between calls the caller
 * needs to keep only the source, the interface id and the cookie.
 */
#include "platform/com/SinkConnection.h"

#include "platform/com/ComPtr.h"

namespace com {

namespace {

HRESULT FindPoint(IUnknown* source, REFIID sinkIid, ComPtr<IConnectionPoint>& point) {
  ComPtr<IConnectionPointContainer> container;
  if (FAILED(source->QueryInterface(IID_IConnectionPointContainer, container.PutVoid())) ||
      !container)
    return E_NOINTERFACE;
  const HRESULT hr = container->FindConnectionPoint(sinkIid, point.Put());
  // Turns success with a null point into a failure, so callers may dereference after checking only
  // the HRESULT.
  if (SUCCEEDED(hr) && !point) return E_FAIL;
  return hr;
}

} // namespace

HRESULT AdviseSink(IUnknown* source, REFIID sinkIid, IUnknown* sink, DWORD* cookie) {
  if (!source || !sink || !cookie) return E_POINTER;
  ComPtr<IConnectionPoint> point;
  const HRESULT hr = FindPoint(source, sinkIid, point);
  if (FAILED(hr)) return hr;
  DWORD made = 0;
  const HRESULT advised = point->Advise(sink, &made);
  if (SUCCEEDED(advised)) *cookie = made;
  return advised;
}

HRESULT UnadviseSink(IUnknown* source, REFIID sinkIid, DWORD cookie) {
  if (!source) return E_POINTER;
  ComPtr<IConnectionPoint> point;
  const HRESULT hr = FindPoint(source, sinkIid, point);
  if (FAILED(hr)) return hr;
  return point->Unadvise(cookie);
}

} // namespace com
