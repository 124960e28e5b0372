#pragma once
// The catalogue plug-in in its least form: the plug-in the program loads last at start-up.
// It hosts the document and page manager ("Leafwarden.LeafwardenOb") when one is registered
// (hands it its host, starts it up, shuts it down when the program disconnects the plug-in),
// and handles the program's command line and every line handed over by a second start: page
// files (.dcf, .zolm, .dpk) go to the page manager, a Standard MIDI File goes to the host as
// a song stream (replacing the song's tracks; a handed-over file asks first unless the song is
// still the start-up one), and a MIDI file of the program's own command line then plays.

#include "content/pages/ILeafwarden.h"
#include "outside/catalog/CPageManagerHost.h"
#include "platform/com/ComObject.h"
#include "player/PlayerInterfaces.h"
#include "pluginhost/CatalogInterface.h"

#include <string>
#include <string_view>

namespace outside {

/// The catalogue plug-in's class.
inline constexpr CLSID CLSID_CatalogPlugin = com::GuidLiteral("{9AF712E1-C939-11D5-AA3A-00E0180EE84A}");

class CCatalogPlugin final : public com::ComObject<IMPInitialise, ICatalogCommandLine> {
 public:
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode,
                    DWORD timeContext, DWORD* queueFlags) override;
  HRESULT MPDisconnect() override;
  HRESULT PassCommandLine(LPCOLESTR text) override;

  /// True when a page manager was created.
  bool HostsPageManager() const { return static_cast<bool>(m_pageManager); }

 private:
  /// Opens the page files among the arguments of `line` in the page manager.
  void HandlePageFiles(std::string_view line);
  /// Loads the Standard MIDI Files among the arguments of `line`; `startup` for the program's
  /// own command line, whose song plays.
  void HandleSongs(std::string_view line, bool startup);
  /// Creates the page manager, hands it its host and starts it up.
  void StartPageManager();
  /// Hands one MIDI file to the host; true when it was loaded.
  bool LoadMidiFile(const std::string& path, bool ask);
  /// "Replace the current song with `what`?"; true when the user answers Yes.
  static bool MayReplaceSong(const std::string& what);
  void Play();

  com::ComPtr<IUnknown> m_player;
  com::ComPtr<IHostActions> m_host;
  com::ComPtr<ILeafwarden> m_pageManager;
  com::ComPtr<CPageManagerHost> m_pageHost;
  bool m_songReplaced = false;  ///< the song is no longer the start-up one
  std::string m_unshownSong;    ///< a song loaded before the page manager was there to show it
};

/// True for a page file the page manager opens (".dcf", ".zolm", ".dpk", any letter case).
bool IsPageFile(const std::string& path);
/// True when the file at `path` begins as a Standard MIDI File ("MThd").
bool IsStandardMidiFile(const std::string& path);

} // namespace outside
