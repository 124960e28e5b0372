/*
 * Builds the song that a mixer document under test works on, edits it, and inspects compound
 * files. MakeLayoutSong comes first, since the track helpers find a track by counting from the
 * song's first one. Blocks and events go in through the document, while tracks and ports are
 * changed on the song directly. A failed ASSERT leaves only the helper it stands in, so the
 * calling test runs on.
 */
#include "plugins/mixer/tests/DocumentRig.h"

#include "pluginsdk/CMPLockScope.h"

#include "platform/storage/MemoryStream.h"
#include "song/CMidiPortMap.h"
#include "song/CTrack.h"

#include <cstdio>
#include <unistd.h>
#include <fstream>

namespace mixertest {

namespace {

bool IsAudioLayoutNumber(int n) { return (n >= 33 && n <= 48) || n >= 65; }

}  // namespace

// The exclusive lock spans deletion, adding and renumbering, so other holders of the song lock
// never meet a half-built song. Channels are zero-based and wrap every 16 tracks: track 18 gets
// (18 - 1) % 16 = 1, track 33 gets 0.
void DocumentRig::MakeLayoutSong(int last) {
  song::SongLockHold hold(song.Lock(), song::CSongLock::Exclusive);
  song.DeleteAllTracks(true);
  for (int n = 0; n <= last; ++n) {
    auto track = std::make_unique<song::CTrack>(&song);
    song::SongTrackInfo info;
    info.kind = n && IsAudioLayoutNumber(n) ? song::kTrackKindAudio : song::kTrackKindMidi;
    info.channel = n ? (n - 1) % 16 : 0;
    info.index = n;
    track->SetTrackInfo(info, false);
    if (n == 0) track->AddMasterDefaults();
    ASSERT_NE(song.AddTrackAtEnd(std::move(track)), nullptr);
  }
  song.RenumberTracks();
}

// Number 0 is the control track. The walk has no end check, so the song must hold more than
// `number` tracks.
song::Position DocumentRig::PositionOf(int number) {
  song::Position p = song.GetFirstTrackPosition();
  for (int i = 0; i < number; ++i) p = p->next;
  return p;
}

song::CTrack& DocumentRig::Track(int number) { return *song.GetTrack(PositionOf(number)); }

// Starts from the track's current info, so a negative argument keeps that field; the name is
// always replaced, even by an empty one.
void DocumentRig::SetTrack(int number, const std::string& name, int mute, int kind, int channel) {
  song::SongTrackInfo info = Track(number).Info();
  info.name = name;
  if (mute >= 0) info.mute = mute;
  if (kind >= 0) info.kind = kind;
  if (channel >= 0) info.channel = channel;
  ASSERT_NE(song.SetTrackInfo(PositionOf(number), info, false), nullptr);
}

DWORD DocumentRig::AddSongPort(const std::string& name) {
  song::MidiPortSettings settings;
  settings.name = name;
  return song.MidiOutputPorts()->AddPort(std::make_unique<song::CMidiPort>(settings));
}

DWORD DocumentRig::AddInputPort(const std::string& name) {
  song::MidiPortSettings settings;
  settings.name = name;
  return song.MidiInputPorts()->AddPort(std::make_unique<song::CMidiPort>(settings));
}

void InsertBlockOf(mixer::CNerbMixerDocument& doc, DWORD track, LONGLONG start, LONGLONG length,
                   std::vector<tagMPEVENT> events) {
  // Held until the function returns, so the block and its events go in under one lock.
  pluginsdk::CMPLockScope scope(doc.GetSongData(), 1, "test events");
  _MPBLOCKINFO block{};
  block.dwKind = 2;
  block.rtStart = start;
  block.rtLength = length;
  block.eTimeFormat = MPTIME_MUSIC;
  DWORD id = 0;
  ASSERT_TRUE(doc.InsertBlk(track, id, block));
  for (tagMPEVENT& event : events) {
    event.eTimeFormat = MPTIME_MUSIC;
    ASSERT_TRUE(doc.InsertEvnt(track, id, event, nullptr));
  }
}

std::vector<std::uint8_t> Bytes(IStream* stream) {
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(storage::ReadWholeStream(stream, bytes), S_OK);
  return bytes;
}

std::string OlefileRun(const std::vector<std::uint8_t>& file, const std::string& script) {
  // Tests run in parallel processes: each file is the process's own.
  const std::string stem = ::testing::TempDir() + "/mixer-state-" + std::to_string(getpid());
  const std::string path = stem + ".stg";
  const std::string code = stem + ".py";
  // The unnamed streams close at the end of their statements, so both files are complete before
  // Python opens them.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(file.size()));
  std::ofstream(code) << "import olefile, struct, sys\no = olefile.OleFileIO(sys.argv[1])\n" << script << "\n";
  const std::string command = "/usr/bin/python3 " + code + " " + path;
  std::string out;
  // Only standard output is captured: a script that fails early yields whatever it had printed,
  // perhaps nothing.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  std::remove(path.c_str());
  std::remove(code.c_str());
  return out;
}

std::string OlefileTree(const std::vector<std::uint8_t>& file) {
  // The doubled backslash leaves the escape for Python to read; a single one would break its
  // string literal across two lines.
  return OlefileRun(file, "print('\\n'.join('/'.join(e) for e in o.listdir(streams=True, storages=True)))");
}

}  // namespace mixertest
