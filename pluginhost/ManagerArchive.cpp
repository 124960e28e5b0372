/*
 * Runs CPluginManager::Serialize over a stream in either direction, the sink or source choosing
 * which, with archive::Guard turning the outcome into a Result.
 */
#include "pluginhost/ManagerArchive.h"

#include "platform/archive/CArchive.h"
#include "platform/archive/StreamBytes.h"
#include "pluginhost/CPluginManager.h"

namespace pluginhost {

archive::Result StoreManager(CPluginManager& manager, IStream* stream) {
  if (!stream) return {E_POINTER, CArchiveException::none, "no stream"};
  archive::StreamSink sink(stream);
  return archive::Guard([&] {
    CArchive ar(sink);
    manager.Serialize(ar);
    // Closing inside the guarded lambda lets a failure while flushing buffered bytes reach the
    // result.
    ar.Close();
  });
}

archive::Result LoadManager(CPluginManager& manager, IStream* stream) {
  if (!stream) return {E_POINTER, CArchiveException::none, "no stream"};
  archive::StreamSource source(stream);
  return archive::Guard([&] {
    CArchive ar(source);
    manager.Serialize(ar);
    ar.Close();
  });
}

} // namespace pluginhost
