/*
 * Fills the voice lists itself when the base dialog embeds no database page, and sends played
 * events to one mixer part. OnInitDialog reads the voice event already set on the dialog to decide
 * what the lists hold. SetPart has to run before anything is played, because SendEvent stamps the
 * stored port and channel on each event, whatever the event carried.
 */
#include "plugins/mixer/ui/voice/CVoiceNameDlg.h"

#include "plugins/mixer/ui/voice/VoiceNaming.h"

#include <QLabel>

namespace mixerui {

namespace {

constexpr DWORD kDrumChannel = 9;
constexpr BYTE kDrumBank = 127;
constexpr int kLabelIds[] = {1093, 1094, 1095};
const char* const kLabels[] = {"Bank Select MSB", "Bank Select LSB", "Program Change"};

} // namespace

CVoiceNameDlg::CVoiceNameDlg(mixer::CNerbMixerDocument& document, QWidget* parent)
    : CVoiceListDlg(parent), m_document(document) {
  setWindowTitle(tr("Select a Voice name"));
}

void CVoiceNameDlg::SetPart(DWORD port, DWORD channel, bool softSynth) {
  m_port = port;
  m_channel = channel;
  m_softSynth = softSynth;
}

void CVoiceNameDlg::OnInitDialog() {
  if (EmbedPage()) return;
  DropDatabase();
  for (std::size_t c = 0; c < std::size(kLabelIds); ++c)
    findChild<QLabel*>(QString::number(kLabelIds[c]))->setText(tr(kLabels[c]));
  const tagMPEVENT& voice = VoiceEvent();
  // Banks 127/0 and 0/0 pass this test; 0/1 or 8/0 end in the plain lists.
  if (voice.byPost2 != 0 || (voice.byPost1 != 0 && voice.byPost1 != kDrumBank)) {
    ShowPlainLists();
    return;
  }
  const QString msb = QString::number(voice.byPost1);
  ShowList(0, {msb}, voice.byPost1);
  ShowList(1, {"0"}, 0);
  if (voice.byPost1 == kDrumBank) {
    // The drum kit's name does not depend on the program, so a single entry carrying the part's
    // own program is enough.
    ShowList(2, {DefaultVoiceName(kDrumBank, 0, voice.byPost3)}, voice.byPost3);
    return;
  }
  QStringList names;
  for (int program = 0; program < 128; ++program) names << DefaultVoiceName(0, 0, static_cast<BYTE>(program));
  ShowList(2, names, 0);
}

bool CVoiceNameDlg::SendEvent(tagMPEVENT* event) {
  mixer::CMPEventBox box;
  box.Assign(*event);
  box.Event().dwPortID = m_port;
  box.Event().dwCh = m_channel;
  m_document.SendEvents(box.Event(), MPSENDTOPORT);
  // The test looks at the part's channel, not the event's. A patch 127/0/5 for a soft synth drum
  // part is followed by three part messages with the values 127, 0 and 5, in that order.
  if (event->eStatus != MPPATCH || m_channel != kDrumChannel || !m_softSynth) return true;
  mixer::CMPEventBox part;
  using Builder = void (mixer::CMPEventBox::*)(BYTE, BYTE, LONGLONG);
  const std::pair<Builder, BYTE> messages[] = {{&mixer::CMPEventBox::SetQeltPartBankMsb, event->byPost1},
                                               {&mixer::CMPEventBox::SetQeltPartBankLsb, event->byPost2},
                                               {&mixer::CMPEventBox::SetQeltPartProgram, event->byPost3}};
  for (const auto& [build, value] : messages) {
    (part.*build)(static_cast<BYTE>(kDrumChannel), value, 0);
    part.Event().dwPortID = m_port;
    m_document.SendEvents(part.Event(), MPSENDTOPORT);
  }
  return true;
}

} // namespace mixerui
