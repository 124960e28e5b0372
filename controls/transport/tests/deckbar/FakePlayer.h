#pragma once
// A player of the transport bar's tests: the parameters the bar reads and writes held as plain
// fields, every write recorded, time conversion in 4/4 (3840 ticks a measure), and the two
// sinks' connection points. The rig shows a Deckbar control in a window, connected to it.

#include "controls/transport/CDeckbarCtrl.h"
#include "controls/transport/CDeckbarView.h"
#include "platform/qtwindow/WindowHandle.h"
#include "player/tests/FakePlayer.h"

#include <QApplication>
#include <QWidget>

#include <cstring>
#include <set>
#include <vector>

namespace transport::testing {

inline constexpr LONGLONG kMeasure = player::testing::kTicksPerMeasure;
inline constexpr LONGLONG kBeat = player::testing::kTicksPerQuarter;

struct Write {
  GUID param;
  std::vector<unsigned char> bytes;
  /// The first 8 bytes as a 64-bit value, the next 8 as a second one.
  LONGLONG First() const { return Field(0); }
  LONGLONG Second() const { return Field(8); }
  LONGLONG Field(std::size_t at) const {
    LONGLONG value = 0;
    if (bytes.size() >= at + sizeof value) std::memcpy(&value, bytes.data() + at, sizeof value);
    else if (bytes.size() >= at + 4) std::memcpy(&value, bytes.data() + at, 4);
    return value;
  }
};

class FakePlayer final : public player::testing::FakePlayer {
 public:
  FakePlayer() { refused = {IMPSongData::kIid, IMPPorts::kIid, IHostDevices::kIid, IMPAsyncOutput::kIid}; }

  HRESULT MPGetParameter(REFGUID param, LONGLONG, LONGLONG*, DWORD size, void* value) override {
    auto* words = static_cast<LONG*>(value);
    if (param == MPPARAM_TRANSPORT && size == 4) {
      *static_cast<DWORD*>(value) = transport;
    } else if (param == MPPARAM_POSITION && size == 16) {
      std::memcpy(value, &position, sizeof position);
    } else if (param == MPPARAM_LOOP && size == 24) {
      std::memcpy(value, &loopStart, 8);
      std::memcpy(static_cast<char*>(value) + 8, &loopEnd, 8);
    } else if (param == MPPARAM_SONG_END && size == 8) {
      std::memcpy(value, &songEnd, 8);
    } else if (param == MPPARAM_PLAY_TEMPO && size == 8) {
      words[0] = speed;
      words[1] = speedFlag;
    } else if (param == MPPARAM_TRACK_VALUE && size == 8) {
      if (words[1] == failRecordChannel) return E_FAIL;
      if (readyChannels.count(words[1])) words[0] = 1;
    } else {
      return E_INVALIDARG;
    }
    return S_OK;
  }

  HRESULT MPSetParameter(REFGUID param, LONGLONG, DWORD size, const void* value) override {
    const auto* bytes = static_cast<const unsigned char*>(value);
    writes.push_back({param, std::vector<unsigned char>(bytes, bytes + size)});
    if (param == MPPARAM_TRANSPORT) {
      transport = *static_cast<const DWORD*>(value) & ~DWORD{0x0C};
    } else if (param == MPPARAM_POSITION) {
      std::memcpy(&position, value, sizeof position);
    } else if (param == MPPARAM_LOOP) {
      std::memcpy(&loopStart, bytes, 8);
      std::memcpy(&loopEnd, bytes + 8, 8);
    } else if (param == MPPARAM_PLAY_TEMPO) {
      // Like a song with recorded audio: the change is refused and announced.
      if (refuseSpeed) {
        Announce(MPMSG_PLAY_TEMPO_CHANGED);
        return E_FAIL;
      }
      speed = static_cast<const LONG*>(value)[0];
    }
    return S_OK;
  }

  HRESULT MPTimeToMeasure(LONGLONG time, _MPTIME_FORMAT, DWORD, DWORD* measure, DWORD* beat, DWORD* tick) override {
    player::testing::FourFourMeasure(time, measure, beat, tick);
    return S_OK;
  }
  HRESULT MPMeasureToTime(DWORD measure, DWORD beat, DWORD tick, LONGLONG* time, _MPTIME_FORMAT, DWORD) override {
    *time = player::testing::FourFourTime(measure, beat, tick);
    return S_OK;
  }
  HRESULT MPGetResolution(_MPTIME_FORMAT, DWORD* ticks) override {
    *ticks = player::testing::kTicksPerQuarter;
    return S_OK;
  }

  /// The writes of `param`.
  std::vector<Write> WritesOf(const GUID& param) const {
    std::vector<Write> found;
    for (const Write& w : writes)
      if (w.param == param) found.push_back(w);
    return found;
  }

  DWORD transport = 0;
  struct {
    LONGLONG time = 0;
    DWORD format = MPTIME_MUSIC;
    DWORD reserved = 0;
  } position;
  LONGLONG loopStart = 0;
  LONGLONG loopEnd = 0;
  LONGLONG songEnd = 40 * kMeasure;
  LONG speed = 100;
  LONG speedFlag = 0;
  bool refuseSpeed = false;
  std::set<LONG> readyChannels;
  LONG failRecordChannel = 0;
  std::vector<Write> writes;
};

/// A Deckbar control of one pattern in a shown window, connected to a fake player.
struct DeckbarRig {
  explicit DeckbarRig(short pattern = 0, bool connect = true) {
    control->SetPanelPattern(pattern);
    site.parent = &page;
    control->SetSite(&site);
    page.resize(600, 100);
    page.show();
    if (connect) control->MPConnect(static_cast<IMPParameters*>(player.Get()), nullptr, MPMODE_PLAY, 0, nullptr);
  }
  ~DeckbarRig() {
    control->MPDisconnect();
    control->SetSite(nullptr);
  }
  DeckbarRig(const DeckbarRig&) = delete;
  DeckbarRig& operator=(const DeckbarRig&) = delete;

  CDeckbarDocument& Doc() { return control->Document(); }
  CDeckbarView* View() const {
    return control->m_pFrame ? dynamic_cast<CDeckbarView*>(control->m_pFrame->GetActiveView()) : nullptr;
  }
  CRgnPushButton* Button(PanelWidget widget) const { return View()->Button(widget); }
  /// Hands the view one of its document's messages as the player's thread would post it.
  void Deliver(UINT message, LPARAM lParam = 0) { qtwindow::SendToWidget(View(), message, 0, lParam); }
  /// Lets the view take what was posted to it.
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }

  com::ComPtr<FakePlayer> player = com::MakeObject<FakePlayer>();
  com::ComPtr<CDeckbarCtrl> control = com::MakeObject<CDeckbarCtrl>();
  QWidget page;
  pagehost::PageControlSite site;
};

} // namespace transport::testing
