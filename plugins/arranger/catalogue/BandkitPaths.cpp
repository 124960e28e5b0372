/*
 * Builds each arranger path by appending to BandkitFolder, which asks for the home again on every
 * call and caches nothing.
 */
#include "plugins/arranger/catalogue/BandkitPaths.h"

#include "platform/registry/Home.h"

namespace arranger {

std::string BandkitFolder() { return registry::ZolmHome() + "/Bandkit/"; }
std::string StyleListPath() { return BandkitFolder() + "aaSList.ini"; }
std::string StyleTablePath() { return BandkitFolder() + "aaSTable.ini"; }
std::string StyleFolder() { return BandkitFolder() + "Style/"; }

} // namespace arranger
