#pragma once
// CVoiceListDlg: the "Voice List" dialog in which a MIDI channel's voice (bank select MSB and
// LSB, program) is chosen. When the device database describes the channel's tone generator,
// its own voice page is embedded and the dialog grows to fit it; otherwise three plain lists
// (MSB and LSB 0 to 127, programs 1 to 128) show. With "Click Monitor" checked every change
// of voice is auditioned: the voice, then eight notes (14, 26 ... 98) 200 ms apart. Sending
// is SendEvent's job, which the base leaves undone. [UI thread]

#include "devicedb/DeviceDatabase.h"
#include "pluginsdk/pages/PageDialog.h"

#include <QBasicTimer>
#include <QStringList>

class QCheckBox;
class QListWidget;

namespace pluginpages {

inline constexpr int kIdClickMonitor = 1092;
inline constexpr int kIdMsbList = 1096;
inline constexpr int kIdLsbList = 1097;
inline constexpr int kIdProgramList = 1098;
/// Notes of an audition: one pitch class over eight octaves.
inline constexpr BYTE kAuditionNotes[8] = {14, 26, 38, 50, 62, 74, 86, 98};
inline constexpr int kAuditionStepMs = 200;

class CVoiceListDlg : public PageDialog {
 public:
  explicit CVoiceListDlg(QWidget* parent = nullptr);
  ~CVoiceListDlg() override;

  /// The database (not owned; null for the plain lists) and the channel's item in it.
  void SetDatabase(IDeviceDatabase* database, const GUID& item);
  /// The voice to start from (kind MPPATCH: MSB, LSB, program in the data bytes); the
  /// dialog's choice is read back from VoiceEvent().
  void SetVoiceEvent(const tagMPEVENT& voice) { m_voice = voice; }
  const tagMPEVENT& VoiceEvent() const { return m_voice; }
  void SetClickMonitor(bool on);
  bool ClickMonitor() const;

  /// Embeds the database's page, else shows the plain lists.
  virtual void OnInitDialog();
  int RunModal();

  /// Auditions the current voice when "Click Monitor" is checked.
  void Audition();
  /// Ends a running audition (the note's end is sent).
  void StopAudition();
  /// The running audition timer's id, 0 when none.
  int AuditionTimerId() const { return m_audition.timerId(); }

 protected:
  /// Sends one event; true when sent. The base sends nothing.
  virtual bool SendEvent(tagMPEVENT* event);
  void timerEvent(QTimerEvent* event) override;

  /// Embeds the database's page for the channel's item; false without a database or when
  /// the page cannot be shown.
  bool EmbedPage();
  /// The database the dialog works with: null once the plain lists are used.
  IDeviceDatabase* Database() const { return m_database; }
  void DropDatabase() { m_database = nullptr; }
  /// Column 0 (bank MSB), 1 (bank LSB) or 2 (program): shows its label and fills its list
  /// with `texts`, row r standing for the value `firstValue` + r; the voice's value is
  /// selected.
  void ShowList(std::size_t column, const QStringList& texts, BYTE firstValue);
  /// The three lists of numbers: MSB and LSB 0 to 127, programs 1 to 128.
  void ShowPlainLists();

 private:
  DatabaseItem VoiceItem() const;
  void SendNote(BYTE note, BYTE velocity);

  QCheckBox* m_clickMonitor;
  IDeviceDatabase* m_database = nullptr;
  GUID m_item{};
  tagMPEVENT m_voice{};
  com::ComPtr<IUnknown> m_object;
  QBasicTimer m_audition;
  tagMPEVENT m_note{};
  int m_step = 0;
};

} // namespace pluginpages
