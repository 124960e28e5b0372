#pragma once
// A mixer document on the plug-in host's real player over a song of its own, and songs laid
// out the way the track map reads them.
#include "plugins/mixer/CNerbMixerDocument.h"
#include "plugins/mixer/tests/FakeHost.h"
#include "plugins/mixer/tests/MixerFixture.h"

#include "platform/registry/Registry.h"
#include "pluginhost/CPluginManager.h"
#include "pluginhost/tests/PluginTestSupport.h"
#include "song/CMidiPortMap.h"
#include "song/CVelmoDoc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mixertest {

inline constexpr DWORD kHostFormat[11] = {31, kRate, 0, kFrames, 0, 8, 0, 8, 0, 2, 0};

struct DocumentRig {
  registry::testing::TestHome home;
  EngineClassRegistration registration;
  pluginhosttest::FakeApplication app;
  pluginhosttest::RecordingSongServices services;
  song::CMidiPortMap appPorts;  ///< the application's MIDI ports, as the song sees them
  song::CVelmoDoc song{&services, &appPorts};
  pluginhost::CPluginManager manager{&song, 0};
  com::ComPtr<FakeMixerHost> host = com::MakeObject<FakeMixerHost>();
  com::ComPtr<PlayerWithMixerHost> player =
      com::MakeObject<PlayerWithMixerHost>(static_cast<IUnknown*>(static_cast<IMPTimeConvert*>(&manager)), host.Get());

  com::ComPtr<mixer::CNerbMixerDocument> NewDocument() { return com::MakeObject<mixer::CNerbMixerDocument>(); }

  /// Connects `doc` and runs the host's start: format, activation.
  /// `async` (may be null) receives what the document sends.
  void Start(mixer::CNerbMixerDocument& doc, DWORD chUnits = 8, IMPAsyncOutput* async = nullptr) {
    DWORD flags = 0x77;
    doc.Session().Parameters().inputUnitCount = static_cast<std::int32_t>(chUnits);
    ASSERT_EQ(doc.MPConnect(player.Get(), async, MPMODE_PLAY, 0, &flags), S_OK);
    ASSERT_EQ(doc.SetFormat(kHostFormat), S_OK);
    ASSERT_EQ(doc.Activate(), S_OK);
  }

  /// Replaces the song's tracks by a control track and the tracks 1..`last` of the mixer's
  /// layout (MIDI 1-32 and 49-64 on the channel of their number, audio 33-48 and 65-96), all
  /// unnamed.
  void MakeLayoutSong(int last = 96);
  /// The track numbered `number` and its place in the song.
  song::CTrack& Track(int number);
  song::Position PositionOf(int number);
  /// Adds a MIDI output port to the song; its id.
  DWORD AddSongPort(const std::string& name);
  /// Adds a MIDI input port to the song, as a keyboard the application opened; its id, the one
  /// its played events carry.
  DWORD AddInputPort(const std::string& name);
  /// Changes the song's track `number` (through the song, as the user would).
  void SetTrack(int number, const std::string& name, int mute = -1, int kind = -1, int channel = -1);
};

/// Inserts into `track` of `doc`'s song, in one step, a block from `start` (music time) of
/// `length` holding `events` at their times (within the block, music time).
void InsertBlockOf(mixer::CNerbMixerDocument& doc, DWORD track, LONGLONG start, LONGLONG length,
                   std::vector<tagMPEVENT> events);

/// The whole content of `stream`.
std::vector<std::uint8_t> Bytes(IStream* stream);
/// Runs `script` with python3-olefile's `o` opened on the compound file `file`; its output.
std::string OlefileRun(const std::vector<std::uint8_t>& file, const std::string& script);
/// The compound file's streams and storages, one path a line.
std::string OlefileTree(const std::vector<std::uint8_t>& file);

}  // namespace mixertest
