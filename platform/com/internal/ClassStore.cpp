#include "platform/com/internal/ClassStore.h"

namespace com::internal {

// TODO: read "CLSID\{...}\InprocServer32" once the registry store is in the build.
std::optional<std::string> InprocServerPath(REFCLSID) { return std::nullopt; }

} // namespace com::internal
