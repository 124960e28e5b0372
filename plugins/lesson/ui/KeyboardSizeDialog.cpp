/*
 * Lets the student pick a keyboard size by radio button or have it worked out from two played
 * keys. A note posted to Handle enters through event, goes to OnNote and on to the note dialog
 * that AskNote has open; OnOtherSize turns the two answers into a size and checks the matching
 * button. The choice reaches m_steps and m_keys in accept, so after a cancel they keep the
 * constructor's values.
 */
#include "plugins/lesson/ui/KeyboardSizeDialog.h"

#include "platform/qtwindow/WindowHandle.h"
#include "plugins/lesson/LessonIds.h"
#include "plugins/lesson/ui/NoteNumberDialog.h"
#include "plugins/lesson/ui/DialogButtons.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace lesson {

namespace {

struct Choice {
  int id;  // the radio button's control id, also its id in the group
  int keys;
  const char* text;
};
constexpr Choice kChoices[] = {{1103, 88, "88Keys"}, {1102, 76, "76Keys"}, {1101, 61, "61Keys"}};

} // namespace

int SizeForSpan(int span) {
  // The span is one less than the number of keys: notes 36 to 96 give 60, hence 61 keys, and 21 to
  // 108 give 87, hence 88. The absolute value allows for the higher key being pressed first.
  span = std::abs(span);
  if (span < 62) return 61;
  if (span < 77) return 76;
  return 88;
}

KeyboardSizeDialog::KeyboardSizeDialog(int steps, int keys, QWidget* parent)
    : QDialog(parent), m_choice(new QButtonGroup(this)), m_steps(steps), m_keys(keys) {
  setObjectName("1100");
  setWindowTitle("Keyboard size");
  auto* group = new QGroupBox("Specify number of keys", this);
  auto* radios = new QHBoxLayout;
  for (const Choice& c : kChoices) {
    auto* radio = new QRadioButton(c.text, group);
    radio->setObjectName(QString::number(c.id));
    m_choice->addButton(radio, c.id);
    radios->addWidget(radio);
  }
  auto* other = new QPushButton("Click here for other size keyboards", group);
  other->setObjectName("1104");
  connect(other, &QPushButton::clicked, this, [this] { OnOtherSize(); });
  auto* inGroup = new QVBoxLayout(group);
  inGroup->addLayout(radios);
  inGroup->addWidget(other);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(OkCancelButtons(this));
  Choose(keys);
}

sys::HWND KeyboardSizeDialog::Handle() { return qtwindow::HandleOf(this); }

void KeyboardSizeDialog::Choose(int keys) {
  const int id = keys == 61 ? 1101 : keys == 76 ? 1102 : 1103;
  m_choice->button(id)->setChecked(true);
}

int KeyboardSizeDialog::ChosenKeys() const {
  for (const Choice& c : kChoices)
    if (m_choice->checkedId() == c.id) return c.keys;
  return 88;
}

void KeyboardSizeDialog::OnNote(int eventType, int note) {
  if (m_noteDialog) m_noteDialog->OnNote(eventType, note);
}

bool KeyboardSizeDialog::AskNote(UINT prompt, int* note) {
  NoteNumberDialog dialog(QString::fromUtf8(LessonString(prompt)), 0, this);
  // The dialog lives on the stack and exec runs a nested event loop, during which OnNote finds it
  // through this pointer. After a cancel the note is still written, but the false result tells the
  // caller to ignore it.
  m_noteDialog = &dialog;
  const bool ok = dialog.exec() == QDialog::Accepted;
  m_noteDialog = nullptr;
  *note = dialog.Note();
  return ok;
}

void KeyboardSizeDialog::OnOtherSize() {
  // The nested loop could deliver another call while a note dialog is open.
  if (m_noteDialog) return;
  int lowest = 0;
  int highest = 0;
  if (!AskNote(kStrPressLowest, &lowest) || !AskNote(kStrPressHighest, &highest)) return;
  Choose(SizeForSpan(highest - lowest));
}

void KeyboardSizeDialog::accept() {
  m_steps = 1;
  m_keys = ChosenKeys();
  QDialog::accept();
}

bool KeyboardSizeDialog::event(QEvent* event) {
  if (event->type() != qtwindow::MessageEvent::EventType()) return QDialog::event(event);
  const auto* message = static_cast<qtwindow::MessageEvent*>(event);
  if (message->message == kNoteMessage)
    OnNote(static_cast<int>(message->wParam), static_cast<int>(message->lParam));
  return true;
}

} // namespace lesson
