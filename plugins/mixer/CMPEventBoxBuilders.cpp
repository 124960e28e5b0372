// The events the mixer builds and recognises: system-on messages, master volume, the tone
// generator's part voice messages, bank select, program change, and the two meta markers.
#include "plugins/mixer/MPRecordBoxes.h"

#include "player/TaskMemory.h"

#include <cctype>
#include <cstring>
#include <new>

namespace mixer {

namespace {

constexpr BYTE kGmSystemOn[] = {0x7E, 0x7F, 0x09, 0x01, 0xF7};
constexpr BYTE kQeltSystemOn[] = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
constexpr BYTE kGuideTrackMarker[] = {0x7F, 0x43, 0x7B, 0x0C};

}  // namespace

// Has to run before SetData, which overwrites the data pointer without looking at what was there.
// It also sets the music time format, so the time arguments of the builders are in music time.
void CMPEventBox::Start(_MPEVENT_TYPE kind, DWORD channel, LONGLONG time) {
  Clear();
  m_event.eStatus = kind;
  m_event.dwCh = channel;
  m_event.rtTime = time;
  m_event.eTimeFormat = MPTIME_MUSIC;
}

// Copies the bytes into task memory, so callers may pass a local array. Size and pointer are set
// only after the allocation succeeded; on bad_alloc the event still has no data from this call.
void CMPEventBox::SetData(const BYTE* bytes, DWORD size) {
  auto* data = static_cast<BYTE*>(player::TaskAlloc(size));
  if (!data) throw std::bad_alloc();
  std::memcpy(data, bytes, size);
  m_event.dwSize = size;
  m_event.pData = data;
}

bool CMPEventBox::DataIs(const BYTE* bytes, DWORD size) const {
  // The sizes are compared before the bytes, so nothing is read past the event's data, and a
  // longer message that merely begins with the same bytes does not match.
  return m_event.eStatus == MPSYS_EX1 && m_event.dwSize == size && m_event.pData &&
         std::memcmp(m_event.pData, bytes, size) == 0;
}

void CMPEventBox::SetGmSystemOn(LONGLONG time) {
  Start(MPSYS_EX1, 0, time);
  SetData(kGmSystemOn, sizeof kGmSystemOn);
}

void CMPEventBox::SetQeltSystemOn(LONGLONG time) {
  Start(MPSYS_EX1, 0, time);
  SetData(kQeltSystemOn, sizeof kQeltSystemOn);
}

void CMPEventBox::SetMasterVolume(BYTE value, LONGLONG time) {
  // MIDI master volume has a fine and a coarse byte. The fine one is fixed at 0 and the value goes
  // into the coarse one: a value of 100 gives 7F 7F 04 01 00 64 F7.
  const BYTE data[] = {0x7F, 0x7F, 0x04, 0x01, 0x00, value, 0xF7};
  Start(MPSYS_EX1, 0, time);
  SetData(data, sizeof data);
}

// The tone generator's part parameters: 1 bank select MSB, 2 bank select LSB, 3 program.
void CMPEventBox::SetQeltPart(BYTE part, BYTE parameter, BYTE value, LONGLONG time) {
  // For part 2, parameter 3 and value 5 the data is 43 10 4C 08 02 03 05 F7. The closing F7 is
  // part of the data and counts in its size.
  const BYTE data[] = {0x43, 0x10, 0x4C, 0x08, part, parameter, value, 0xF7};
  Start(MPSYS_EX1, 0, time);
  SetData(data, sizeof data);
}

void CMPEventBox::SetQeltPartBankMsb(BYTE part, BYTE value, LONGLONG time) { SetQeltPart(part, 1, value, time); }
void CMPEventBox::SetQeltPartBankLsb(BYTE part, BYTE value, LONGLONG time) { SetQeltPart(part, 2, value, time); }
void CMPEventBox::SetQeltPartProgram(BYTE part, BYTE value, LONGLONG time) { SetQeltPart(part, 3, value, time); }

// Bank select uses controller 0 for the high byte and controller 32 for the low byte; IsBankMsb
// and IsBankLsb test for the same two numbers.
void CMPEventBox::SetBankMsb(DWORD channel, BYTE value, LONGLONG time) { SetControl(channel, 0, value, 0, time); }

void CMPEventBox::SetBankLsb(DWORD channel, BYTE value, LONGLONG time) { SetControl(channel, 32, value, 0, time); }

void CMPEventBox::SetProgram(DWORD channel, BYTE program, LONGLONG time) {
  Start(MPPROG_CHNG, channel, time);
  m_event.byPost1 = program;
}

void CMPEventBox::SetControl(DWORD channel, BYTE controller, BYTE value, BYTE third, LONGLONG time) {
  Start(MPCNTRL_CHNG, channel, time);
  m_event.byPost1 = controller;
  m_event.byPost2 = value;
  m_event.byPost3 = third;
}

int CMPEventBox::IsGmSystemOn() const { return DataIs(kGmSystemOn, sizeof kGmSystemOn) ? 1 : 0; }

int CMPEventBox::IsQeltSystemOn() const { return DataIs(kQeltSystemOn, sizeof kQeltSystemOn) ? 1 : 0; }

// Unlike the system-on tests this is no full comparison: bytes 1, 4 and 5 are left open, so a
// message for any device id and any volume is recognised. The size check comes first and makes
// d[6] the last valid byte.
int CMPEventBox::IsMasterVolume() const {
  const BYTE* d = m_event.pData;
  return m_event.eStatus == MPSYS_EX1 && m_event.dwSize == 7 && d && d[0] == 0x7F && d[2] == 0x04 &&
                 d[3] == 0x01 && d[6] == 0xF7
             ? 1
             : 0;
}

int CMPEventBox::IsBankMsb() const { return m_event.eStatus == MPCNTRL_CHNG && m_event.byPost1 == 0 ? 1 : 0; }
int CMPEventBox::IsBankLsb() const { return m_event.eStatus == MPCNTRL_CHNG && m_event.byPost1 == 32 ? 1 : 0; }
int CMPEventBox::IsProgram() const { return m_event.eStatus == MPPROG_CHNG ? 1 : 0; }
int CMPEventBox::IsPatch() const { return m_event.eStatus == MPPATCH ? 1 : 0; }

int CMPEventBox::IsLyricsMarker() const {
  // MPMETA is tested as a bit, not as the whole status. Six bytes are needed for the type byte,
  // the dollar sign and four letters; text after them is accepted.
  if (!(m_event.eStatus & MPMETA) || !m_event.pData || m_event.dwSize < 6) return 0;
  const BYTE* d = m_event.pData;
  const char* letters = "lyrc";
  if (d[0] != 0x07 || d[1] != '$') return 0;
  // Letter case does not matter: "$Lyrc" and "$LYRC" both match.
  for (int i = 0; i < 4; ++i)
    if (std::tolower(d[2 + i]) != letters[i]) return 0;
  return 1;
}

int CMPEventBox::IsGuideTrackMarker() const {
  // A prefix test: data longer than the marker still counts, while shorter data is refused before
  // the comparison.
  return (m_event.eStatus & MPMETA) && m_event.pData && m_event.dwSize >= sizeof kGuideTrackMarker &&
                 std::memcmp(m_event.pData, kGuideTrackMarker, sizeof kGuideTrackMarker) == 0
             ? 1
             : 0;
}

}  // namespace mixer
