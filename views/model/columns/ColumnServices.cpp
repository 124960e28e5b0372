/*
 * Supplies the do-nothing defaults of the services and keeps the one installed pointer that
 * columns without their own services fall back on.
 */
#include "views/model/columns/ColumnServices.h"

#include <utility>

namespace views {

// The range test comes first because mode 3 indexes `inputFlags`; mode 2 ignores the flags, and
// any mode other than 2 or 3 counts as mono.
bool SongAudioSetup::IsStereoInput(std::uint32_t input) const {
  if (input >= InputCount()) return false;
  if (channelMode == 2) return true;
  return channelMode == 3 && (inputFlags[input] & kAudioInputInPair) != 0;
}

std::int32_t ColumnServices::LookupPortOrder(std::int32_t) const { return -1; }
bool ColumnServices::GetAudioSetup(const song::CVelmoDoc&, SongAudioSetup&) const { return false; }
void ColumnServices::SetAudioInputProperty(song::CVelmoDoc&, std::uint32_t, std::uint32_t, std::uint32_t,
                                           std::uint32_t) {}
std::vector<ToneMapChoice> ColumnServices::ToneMaps() const { return {}; }
song::CMidiPortMap* ColumnServices::AppMidiOutputPorts() { return nullptr; }
hostmidi::CToneMapList* ColumnServices::SavedToneMaps() { return nullptr; }
void ColumnServices::RefreshSongPortMaps() {}

namespace {

ColumnServices*& Installed() {
  static ColumnServices* installed = nullptr;
  return installed;
}

} // namespace

// Only the pointer is kept, so services must be replaced, or null installed, before they are
// destroyed.
ColumnServices* InstallColumnServices(ColumnServices* services) { return std::exchange(Installed(), services); }

ColumnServices& InstalledColumnServices() {
  static ColumnServices defaults;
  return Installed() ? *Installed() : defaults;
}

} // namespace views
