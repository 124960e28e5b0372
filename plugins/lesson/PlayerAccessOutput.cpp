// CPlayerAccess: the transport and the messages to the keyboard.
#include "plugins/lesson/CPlayerAccess.h"

#include <cstring>

namespace lesson {

namespace {

struct PositionRecord {
  LONGLONG time;
  DWORD format;
  DWORD pad;
};
// The record goes to the player as raw bytes together with its size, so its layout must stay 8 + 4
// + 4 bytes.
static_assert(sizeof(PositionRecord) == 16);
static_assert(sizeof(LoopRange) == 24);

} // namespace

// `time` is written only on success, so on FALSE the caller's value is unchanged.
BOOL CPlayerAccess::GetPosition(LONGLONG* time) {
  if (!time || !m_parameters) return FALSE;
  PositionRecord position{0, MPTIME_MUSIC, 0};
  if (FAILED(m_parameters->MPGetParameter(MPPARAM_POSITION, 0, nullptr, sizeof position, &position)))
    return FALSE;
  *time = position.time;
  return TRUE;
}

BOOL CPlayerAccess::LocateToStart() {
  const LONGLONG start = 0;
  return Locate(&start, MPTIME_MUSIC);
}

BOOL CPlayerAccess::Locate(const LONGLONG* time, DWORD format) {
  if (!time || !m_parameters) return FALSE;
  const PositionRecord position{*time, format, 0};
  return SUCCEEDED(m_parameters->MPSetParameter(MPPARAM_POSITION, 0, sizeof position, &position));
}

BOOL CPlayerAccess::GetLoop(LoopRange* loop) {
  if (!loop || !m_parameters) return FALSE;
  return SUCCEEDED(m_parameters->MPGetParameter(MPPARAM_LOOP, 0, nullptr, sizeof *loop, loop));
}

BOOL CPlayerAccess::ReadTransport(DWORD* state) {
  if (!state || !m_parameters) return FALSE;
  return SUCCEEDED(m_parameters->MPGetParameter(MPPARAM_TRANSPORT, 0, nullptr, sizeof *state, state));
}

BOOL CPlayerAccess::Play() {
  DWORD state = 0;
  if (!ReadTransport(&state)) return FALSE;
  // When the bit is already set, nothing is written and the call still succeeds, so repeated calls
  // cause no further transport change.
  if (state & 0x1) return TRUE;
  state |= 0x1;
  return SUCCEEDED(m_parameters->MPSetParameter(MPPARAM_TRANSPORT, 0, sizeof state, &state));
}

BOOL CPlayerAccess::Stop() {
  DWORD state = 0;
  if (!ReadTransport(&state)) return FALSE;
  if ((state & 0x3) == 0) return TRUE;
  // Clears both low bits and keeps the rest, so a state of 0x7 is written back as 0x4.
  state &= ~DWORD{0x3};
  return SUCCEEDED(m_parameters->MPSetParameter(MPPARAM_TRANSPORT, 0, sizeof state, &state));
}

// Anything but a note-on or note-off is turned away with S_FALSE, which SUCCEEDED accepts; only a
// missing output gives E_FAIL here. The event is copied because port, track and time are
// overwritten, and the caller's record must keep its own.
HRESULT CPlayerAccess::SendNoteEvent(DWORD port, const tagMPEVENT* event) {
  if (!event || (event->eStatus != MPNOTE_ON && event->eStatus != MPNOTE_OFF)) return S_FALSE;
  if (!m_output) return E_FAIL;
  tagMPEVENT copy = *event;
  copy.dwPortID = port;
  copy.dwTrackID = 0;
  copy.rtTime = 0;
  return m_output->MPOutput(&copy, MPSENDTOPORT);
}

HRESULT CPlayerAccess::SendSysEx(DWORD port, DWORD channel, const BYTE* bytes, DWORD length) {
  if (!m_output || !bytes || length < 2) return E_FAIL;
  // The player copies long data when it queues it, so the message may live on the stack.
  BYTE data[16];
  // The first byte, 0xF0, is not sent as data because the event status stands for it. A message
  // may therefore have up to 17 bytes; the 6 of SetLocalControl leave 5.
  if (length - 1 > sizeof data) return E_INVALIDARG;
  std::memcpy(data, bytes + 1, length - 1);
  tagMPEVENT event{};
  event.eStatus = MPSYS_EX1;
  event.dwPortID = port;
  event.dwCh = channel;
  event.dwSize = length - 1;
  event.pData = data;
  return m_output->MPOutput(&event, MPSENDTOPORT);
}

void CPlayerAccess::SetLocalControl(DWORD port, bool on) {
  const BYTE message[] = {0xF0, 0x43, 0xB0, 0x7A, static_cast<BYTE>(on ? 0x7F : 0x00), 0xF7};
  SendSysEx(port, 1, message, sizeof message);
}

void CPlayerAccess::SelectGuideChannel(DWORD port, int channel) {
  // A channel of -1 becomes 255, which matches no `i`, so all sixteen messages carry 0 and no
  // channel stays selected. For channel 2, only the third message carries 1.
  const int selected = channel & 0xFF;
  for (BYTE i = 0; i < 16; ++i) {
    const BYTE message[] = {0xF0, 0x43, 0x73, 0x01, 0x11, i, 0x47,
                            static_cast<BYTE>(i == selected ? 1 : 0), 0xF7};
    SendSysEx(port, i, message, sizeof message);
  }
}

void CPlayerAccess::SetGuideLamps(DWORD port, bool on) {
  const BYTE message[] = {0xF0, 0x43, 0x73, 0x01, 0x50, 0x14, 0x00, 0x00,
                          static_cast<BYTE>(on ? 1 : 0), 0xF7};
  SendSysEx(port, 0, message, sizeof message);
}

// Shares its layout with SetGuideLamps and KeyLampOff: the eighth byte tells the three apart
// (0x00, 0x02, 0x03) and the ninth carries the switch or the note, cut to one byte.
void CPlayerAccess::KeyLampOn(DWORD port, int note) {
  const BYTE message[] = {0xF0, 0x43, 0x73, 0x01, 0x50, 0x14, 0x00, 0x02,
                          static_cast<BYTE>(note), 0xF7};
  SendSysEx(port, 0, message, sizeof message);
}

void CPlayerAccess::KeyLampOff(DWORD port, int note) {
  const BYTE message[] = {0xF0, 0x43, 0x73, 0x01, 0x50, 0x14, 0x00, 0x03,
                          static_cast<BYTE>(note), 0xF7};
  SendSysEx(port, 0, message, sizeof message);
}

} // namespace lesson
