/*
 * Lets the user pick a voice and plays a short run of notes with it. OnInitDialog first tries to
 * embed the database item's own page; if that fails it clears m_database and shows three plain
 * number lists that edit m_voice. Audition later reads m_database to tell which of the two holds
 * the choice. SetDatabase therefore has to come before OnInitDialog or RunModal. A timer moves the
 * notes along, and both the voice and the notes go out through SendEvent.
 */
#include "pluginsdk/pages/CVoiceListDlg.h"

#include "devicedb/VoiceItems.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimerEvent>

#include <algorithm>
#include <iterator>
#include <optional>

namespace pluginpages {
namespace {

constexpr BYTE kAuditionVelocity = 100;
constexpr int kButtonRoom = 14;
constexpr int kButtonGapBelowPage = 4;
// The page lies 2 pixels in from the sides and 1 from the top and bottom.
const QMargins kPageMargins(2, 1, 2, 1);

struct ListColumn {
  int labelId;
  const char* label;
  int listId;
  // Program Change shows 1 to 128 while the stored byte stays 0 to 127.
  int first;  ///< the number shown for index 0
};
constexpr ListColumn kColumns[] = {{1093, "MSB", kIdMsbList, 0},
                                   {1094, "LSB", kIdLsbList, 0},
                                   {1095, "Program Change", kIdProgramList, 1}};

} // namespace

CVoiceListDlg::CVoiceListDlg(QWidget* parent)
    : PageDialog([this] {
        // This runs before the dialog's own members are constructed, so it may build the options
        // but must not touch m_clickMonitor or the voice.
        PageHostOptions options;
        options.site.statusChange = [this](DWORD flags) {
          if (flags & PROPPAGESTATUS_DIRTY) Audition();
          return S_OK;
        };
        options.site.pageContainer = E_FAIL;
        options.pageMargins = kPageMargins;
        return options;
      }(), parent),
      m_clickMonitor(new QCheckBox(tr("Click Monitor"), this)) {
  setWindowTitle(tr("Voice List"));
  m_clickMonitor->setObjectName(QString::number(kIdClickMonitor));
  connect(AddButton(kIdOk, tr("OK")), &QPushButton::clicked, this, &QDialog::accept);
  connect(AddButton(kIdCancel, tr("Cancel")), &QPushButton::clicked, this, &QDialog::reject);
  // The status stays note-on for good; SendNote with velocity 0 ends a note, as MIDI defines.
  m_note.eStatus = MPNOTE_ON;
  m_note.byPost1 = 60;
  resize(460, 300);
  const QSize button = Button(kIdOk)->sizeHint();
  Button(kIdOk)->setGeometry(10, 300 - button.height() - 10, button.width(), button.height());
  Button(kIdCancel)->setGeometry(20 + button.width(), 300 - button.height() - 10, button.width(),
                                 button.height());
  m_clickMonitor->move(30 + 2 * button.width(), 300 - button.height() - 10);
  for (std::size_t c = 0; c < std::size(kColumns); ++c) {
    auto* label = new QLabel(tr(kColumns[c].label), this);
    label->setObjectName(QString::number(kColumns[c].labelId));
    label->setGeometry(10 + static_cast<int>(c) * 150, 10, 140, 20);
    label->hide();
    auto* list = new QListWidget(this);
    list->setObjectName(QString::number(kColumns[c].listId));
    list->setGeometry(10 + static_cast<int>(c) * 150, 32, 140, 200);
    list->hide();
  }
}

CVoiceListDlg::~CVoiceListDlg() {
  StopAudition();
  // The pages go while the members still exist, because their status callback reaches Audition
  // through `this`.
  Host().ClearPages();
}

void CVoiceListDlg::SetDatabase(IDeviceDatabase* database, const GUID& item) {
  m_database = database;
  m_item = item;
}

void CVoiceListDlg::SetClickMonitor(bool on) { m_clickMonitor->setChecked(on); }

bool CVoiceListDlg::ClickMonitor() const { return m_clickMonitor->isChecked(); }

void CVoiceListDlg::OnInitDialog() {
  if (EmbedPage()) return;
  m_database = nullptr;
  ShowPlainLists();
}

int CVoiceListDlg::RunModal() {
  OnInitDialog();
  return exec();
}

bool CVoiceListDlg::EmbedPage() {
  if (!m_database) return false;
  DatabaseItem item = VoiceItem();
  CLSID page{};
  com::ComPtr<IUnknown> object;
  if (FAILED(m_database->GetItemPage(&item, &page, object.Put()))) return false;
  PageHost& host = Host();
  IUnknown* objects[] = {object.Get()};
  if (FAILED(host.AddPage(page, 1, objects))) return false;
  const QSize button = Button(kIdOk)->sizeHint();
  const SIZE size = host.Page(0)->size;
  const int width = std::max<int>(size.cx, this->width());
  // A page of 500 x 240 with buttons 24 high gives a dialog 500 x 278 with the buttons at y 244. A
  // narrower page is widened to the dialog's present width.
  resize(width, button.height() + size.cy + kButtonRoom);
  host.setGeometry(0, 0, width, size.cy);
  for (QWidget* w : {static_cast<QWidget*>(Button(kIdOk)), static_cast<QWidget*>(Button(kIdCancel)),
                     static_cast<QWidget*>(m_clickMonitor)})
    w->move(w->x(), size.cy + kButtonGapBelowPage);
  if (FAILED(host.ActivatePage(0, SW_SHOW))) {
    host.ClearPages();
    return false;
  }
  m_object = object;
  return true;
}

void CVoiceListDlg::ShowPlainLists() {
  for (std::size_t c = 0; c < std::size(kColumns); ++c) {
    QStringList numbers;
    for (int i = 0; i < 128; ++i) numbers << QString::number(i + kColumns[c].first);
    ShowList(c, numbers, 0);
  }
}

void CVoiceListDlg::ShowList(std::size_t column, const QStringList& texts, BYTE firstValue) {
  BYTE* field[] = {&m_voice.byPost1, &m_voice.byPost2, &m_voice.byPost3};
  findChild<QLabel*>(QString::number(kColumns[column].labelId))->show();
  auto* list = findChild<QListWidget*>(QString::number(kColumns[column].listId));
  list->clear();
  list->addItems(texts);
  list->setCurrentRow(std::clamp<int>(*field[column] - firstValue, 0, static_cast<int>(texts.size()) - 1));
  list->show();
  // Connected after the row is preselected, so filling the list neither writes to m_voice nor
  // starts an audition. `field` is copied into the lambda and its pointers lead into m_voice, so
  // they outlast this call.
  connect(list, &QListWidget::currentRowChanged, this, [this, column, firstValue, field](int row) {
    // Qt reports row -1 when no row is current, for example after the list is cleared.
    if (row < 0) return;
    *field[column] = static_cast<BYTE>(firstValue + row);
    Audition();
  });
}

DatabaseItem CVoiceListDlg::VoiceItem() const {
  DatabaseItem item;
  item.id = m_item;
  item.kind = DBK_VOICES;
  return item;
}

void CVoiceListDlg::Audition() {
  if (!m_clickMonitor->isChecked()) return;
  // Works on a copy, so a patch from the database does not overwrite m_voice.
  tagMPEVENT voice = m_voice;
  if (m_database) {
    const std::optional<devicedb::SelectedVoice> selected = devicedb::SelectedDatabaseVoice(*m_database, m_item);
    if (!selected) return;
    voice.eStatus = MPPATCH;
    selected->patch.CopyTo(voice);
  }
  // The old note is ended before the new voice goes out. If SendEvent refuses the voice, no note
  // follows and the timer stays stopped.
  StopAudition();
  m_step = 0;
  if (!SendEvent(&voice)) return;
  SendNote(kAuditionNotes[0], kAuditionVelocity);
  m_audition.start(kAuditionStepMs, this);
}

void CVoiceListDlg::StopAudition() {
  // A running timer means a note is sounding, and m_note.byPost1 still holds its number, so this
  // must come before the next SendNote.
  if (!m_audition.isActive()) return;
  SendNote(m_note.byPost1, 0);
  m_audition.stop();
}

// This version sends nothing and reports false, which ends Audition before its first note.
bool CVoiceListDlg::SendEvent(tagMPEVENT*) { return false; }

void CVoiceListDlg::timerEvent(QTimerEvent* event) {
  if (event->timerId() != m_audition.timerId()) {
    PageDialog::timerEvent(event);
    return;
  }
  // Each tick ends the sounding note and stops the timer, then starts the next note if one is
  // left. The first tick takes m_step from 0 to 1; after the last note the timer is not restarted.
  StopAudition();
  if (++m_step < static_cast<int>(std::size(kAuditionNotes))) {
    SendNote(kAuditionNotes[m_step], kAuditionVelocity);
    m_audition.start(kAuditionStepMs, this);
  }
}

void CVoiceListDlg::SendNote(BYTE note, BYTE velocity) {
  m_note.byPost1 = note;
  m_note.byPost2 = velocity;
  SendEvent(&m_note);
}

} // namespace pluginpages
