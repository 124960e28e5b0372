#include "shared/pictures/GdiPlusSession.h"

namespace pictures {

namespace {
int g_starts = 0;  // modules link this library statically: each has its own count
} // namespace

BOOL StartGdiPlus() {
  ++g_starts;
  return TRUE;
}

void StopGdiPlus() {
  if (g_starts > 0) --g_starts;
}

bool GdiPlusStarted() { return g_starts > 0; }

} // namespace pictures
