/*
 * Shows the document's current value in lists or a line edit and writes each choice back to it.
 * The document drives the views through OnUpdate with a hint, and a view reacts only to the hint
 * of its own kind. In the other direction a selection or text change stores a new value with
 * SetCurrentItemData and then reports kChanged to the site. The column views work from left to
 * right, because a choice in one column is followed by refilling the columns after it. The two
 * message views differ in what they keep: the data selection edits a private copy of the message,
 * while the letter editor rebuilds the message from the document's bytes.
 */
#include "devicedb/ui/voicevault/VoicevaultViews.h"

#include "devicedb/ItemValues.h"
#include "devicedb/ui/DialogLayout.h"
#include "devicedb/ui/WideningListBox.h"
#include "devicedb/voicevault/CQeltCustomDBDoc.h"
#include "devicedb/voicevault/CSysexDescriber.h"
#include "devicedb/voicevault/VoiceColumns.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace devicedb::ui::voicevault {

namespace {

using Patch = std::array<std::uint8_t, 3>;

// Takes the bytes in the order msb, lsb, program and does not look at the flags, so the result is
// a patch only while DBV_PATCH is set.
Patch PatchOf(const ItemValue& value) {
  return {value.data.bytes[0], value.data.bytes[1], value.data.bytes[2]};
}

// Starts from a fresh value, so no other flag, length or detail of the previous value is carried
// along.
ItemValue PatchValue(const Patch& patch) {
  ItemValue value;
  value.flags = DBV_PATCH;
  std::copy(patch.begin(), patch.end(), value.data.bytes);
  return value;
}

// An empty or unselected list reads as 0, which ApplyColumn takes as category 0 or as a zero byte.
int SelectedData(const WideningListBox& list) {
  const int selected = list.SelectedIndex();
  return selected < 0 ? 0 : list.ItemData(selected);
}

// With duplicates the first row wins. Without a match the selection is left alone, and the callers
// then fall back to row 0 where they need one.
void SelectFirstWith(WideningListBox& list, int data) {
  for (int row = 0; row < list.count(); ++row) {
    if (list.ItemData(row) == data) {
      list.SetSelectedIndex(row);
      return;
    }
  }
}

constexpr const char* kColumnLabels[3] = {"Category 1", "Category 2", "Category 3"};
constexpr const char* kColumnLabelsJapanese[3] = {"カテゴリ1", "カテゴリ2", "カテゴリ3"};

} // namespace

CQeltCustomDBDoc& VoicevaultView::Doc() const { return static_cast<CQeltCustomDBDoc&>(Document()); }

// ---- Columns ----------------------------------------------------------------------------------

ColumnsView::ColumnsView(CDMPropPage& page, QWidget* frame, int firstLabel, int firstList)
    : VoicevaultView(page, frame) {
  const DialogUnits du(font());
  // In dialog units the columns start at 7, 77 and 147 and are 68 wide, which leaves a gap of 2.
  // The control numbers run on from the first one: 2008 gives 2008, 2009 and 2010.
  for (int i = 0; i < 3; ++i) {
    m_labels[i] = Place(new QLabel(LocalText(kColumnLabels[i], kColumnLabelsJapanese[i]), this),
                        firstLabel + i, du, {7 + 70 * i, 7, 68, 8});
    m_labels[i]->setAlignment(Qt::AlignCenter);
    m_lists[i] = Place(new WideningListBox(this), firstList + i, du, {7 + 70 * i, 17, 68, 118});
  }
}

// Keeps the tops and the label height set by the constructor and replaces only the horizontal
// layout and the list heights, so it can be called again. A width of 300 gives columns at 0, 100
// and 200, each 99 wide. The limits at 0 keep a very small frame from producing negative sizes.
void ColumnsView::LayOutColumns() {
  const int w = width() / 3;
  const int listTop = m_lists[0]->geometry().top();
  const QRect label = m_labels[0]->geometry();
  for (int i = 0; i < 3; ++i) {
    m_lists[i]->setGeometry(i * w, listTop, std::max(0, w - 1), std::max(0, height() - listTop));
    m_labels[i]->setGeometry(i * w, label.top(), std::max(0, w - 1), label.height());
  }
  DWORD locale = 0;
  if (GetSiteLocale(locale))
    for (WideningListBox* list : m_lists) list->setLocale(LocaleOfLcid(locale));
}

// ---- Voices -----------------------------------------------------------------------------------

CVoiceView::CVoiceView(CDMPropPage& page, QWidget* frame) : ColumnsView(page, frame, 2008, 2032) {
  for (int i = 0; i < 3; ++i) m_lists[i]->onSelectionChanged = [this, i] { ColumnChanged(i); };
}

void CVoiceView::OnInitialUpdate() {
  LayOutColumns();
  // Has to come before RefreshAll: the columns are filled from the patch bytes, and those of
  // another kind of value would mean nothing here.
  if (!(Doc().CurrentItemValue().flags & DBV_PATCH)) Doc().SetCurrentItemData(PatchValue({0, 0, 0}));
  RefreshAll();
  for (WideningListBox* list : m_lists)
    if (list->count() > 0 && list->SelectedIndex() < 0) list->SetSelectedIndex(0);
}

// The rows depend on the patch the document holds at this moment, so the value must be stored
// before a later column is filled. Row data is kept whole, since ApplyColumn needs the upper byte
// of a voice row. A column without rows is disabled.
void CVoiceView::FillColumn(int column) {
  WideningListBox& list = *m_lists[static_cast<std::size_t>(column)];
  list.ResetContent();
  if (Doc().TablesOpen()) {
    const Patch patch = PatchOf(Doc().CurrentItemValue());
    for (const VoiceColumnEntry& entry : BuildVoiceColumn(column, patch[0], patch[1], patch[2]))
      list.AddStringWiden(QString::fromLatin1(entry.name.c_str()), entry.data);
  }
  list.setEnabled(list.count() > 0);
}

void CVoiceView::SelectData(int column, int data) {
  SelectFirstWith(*m_lists[static_cast<std::size_t>(column)], data);
}

// All columns are filled before anything is selected. GetPatchSelectBytes turns the patch into one
// byte for each column, which is then looked up in the row data.
void CVoiceView::RefreshAll() {
  for (int column = 0; column < 3; ++column) FillColumn(column);
  const Patch select = GetPatchSelectBytes(PatchOf(Doc().CurrentItemValue()));
  for (int column = 0; column < 3; ++column) SelectData(column, select[static_cast<std::size_t>(column)]);
}

// Turns the selected rows into a patch. A voice row packs two bytes: with data 0x0105, category
// 126 gives {126, 1, 5}, whereas category 64 ignores the upper byte and gives {64, 0, 5}.
// Categories other than 0, 64, 126 and 127 leave the document unchanged.
void CVoiceView::ApplyColumn(int column) {
  ItemValue value = Doc().CurrentItemValue();
  const int cat = SelectedData(*m_lists[0]) & 0xFF;
  const int voice = SelectedData(*m_lists[1]);
  const auto lo = static_cast<std::uint8_t>(voice & 0xFF);
  const auto hi = static_cast<std::uint8_t>((voice >> 8) & 0xFF);
  Patch patch = PatchOf(value);
  if (cat == 64) {
    patch = {64, 0, lo};
  } else if (cat == 126 || cat == 127) {
    patch = {static_cast<std::uint8_t>(cat), hi, lo};
  } else if (cat == 0) {
    // A voice of the normal bank: only the column's own byte changes.
    const auto byteOf = [&](int c) {
      return static_cast<std::uint8_t>(SelectedData(*m_lists[static_cast<std::size_t>(c)]) & 0xFF);
    };
    // Without DBV_PATCH the old bytes are no patch to build on, so all three are taken from the
    // lists, each step working on the result of the one before.
    if (value.flags & DBV_PATCH) {
      patch = SetPatchSelectByte(column, patch, byteOf(column));
    } else {
      for (int c = 0; c < 3; ++c) patch = SetPatchSelectByte(c, patch, byteOf(c));
    }
  } else {
    return;  // plug-in categories: no plug-in voices are merged in this system
  }
  Doc().SetCurrentItemData(PatchValue(patch));
}

// Stores the choice, sets the columns to the left to match the resulting patch, then refills those
// to the right. For each of these the order is fill, select, apply, because FillColumn of the next
// column reads what ApplyColumn has just stored. The site is told once, when the value has
// settled.
void CVoiceView::ColumnChanged(int column) {
  ApplyColumn(column);
  const Patch select = GetPatchSelectBytes(PatchOf(Doc().CurrentItemValue()));
  for (int j = 0; j < column; ++j) SelectData(j, select[static_cast<std::size_t>(j)]);
  for (int j = column + 1; j < 3; ++j) {
    FillColumn(j);
    WideningListBox& list = *m_lists[static_cast<std::size_t>(j)];
    if (list.count() > 0 && list.SelectedIndex() < 0) list.SetSelectedIndex(0);
    ApplyColumn(j);
  }
  NotifySiteStatus(kChanged);
}

// A current value that is not a patch leaves the lists as they are.
void CVoiceView::OnUpdate(int hint) {
  if (hint == kHintVoice && (Doc().CurrentItemValue().flags & DBV_PATCH)) RefreshAll();
}

// ---- A/D presets ------------------------------------------------------------------------------

CADPresetView::CADPresetView(CDMPropPage& page, QWidget* frame)
    : ColumnsView(page, frame, 2008, 2032) {
  // The same left to right pass as in CVoiceView, except that WriteColumn reports to the site
  // itself: a choice in column 0 sends three reports.
  for (int i = 0; i < 3; ++i) {
    m_lists[i]->onSelectionChanged = [this, i] {
      WriteColumn(i);
      for (int j = i + 1; j < 3; ++j) {
        FillColumn(j);
        if (m_lists[j]->count() > 0 && m_lists[j]->SelectedIndex() < 0) m_lists[j]->SetSelectedIndex(0);
        WriteColumn(j);
      }
    };
  }
}

void CADPresetView::OnInitialUpdate() {
  LayOutColumns();
  // Unlike the voice columns, these rows do not depend on the current value, so they can be filled
  // before the default patch is stored. SelectBytes does need the patch.
  for (int column = 0; column < 3; ++column) FillColumn(column);
  if (!(Doc().CurrentItemValue().flags & DBV_PATCH)) Doc().SetCurrentItemData(PatchValue({0, 0, 0}));
  SelectBytes();
}

void CADPresetView::FillColumn(int column) {
  WideningListBox& list = *m_lists[static_cast<std::size_t>(column)];
  list.ResetContent();
  // Row data is cut to its low byte so that it can equal the single patch bytes SelectBytes
  // searches for.
  if (Doc().TablesOpen())
    for (const VoiceColumnEntry& entry : PresetTable::FillColumn(column))
      list.AddStringWiden(QString::fromLatin1(entry.name.c_str()), entry.data & 0xFF);
  list.setEnabled(list.count() > 0);
}

void CADPresetView::SelectBytes() {
  const ItemValue& current = Doc().CurrentItemValue();
  // Columns 0 and 1 show bytes 1 and 2 of the patch. Byte 0 has no column, and column 2 has no
  // byte, so it looks for 0.
  const int bytes[3] = {current.data.bytes[1], current.data.bytes[2], 0};
  for (int column = 0; column < 3; ++column) {
    WideningListBox& list = *m_lists[static_cast<std::size_t>(column)];
    SelectFirstWith(list, bytes[column]);
    if (list.count() > 0 && list.SelectedIndex() < 0) list.SetSelectedIndex(0);
  }
}

// Column 0 goes to byte 1 and column 1 to byte 2. Column 2 changes no byte, yet the value is still
// stored and reported.
void CADPresetView::WriteColumn(int column) {
  ItemValue value = Doc().CurrentItemValue();
  if (!(value.flags & DBV_PATCH)) value = PatchValue({0, 0, 0});
  if (column < 2)
    value.data.bytes[column + 1] =
        static_cast<BYTE>(SelectedData(*m_lists[static_cast<std::size_t>(column)]) & 0xFF);
  Doc().SetCurrentItemData(value);
  NotifySiteStatus(kChanged);
}

void CADPresetView::OnUpdate(int hint) {
  if (hint != kHintPreset || !(Doc().CurrentItemValue().flags & DBV_PATCH)) return;
  for (int column = 0; column < 3; ++column) FillColumn(column);
  SelectBytes();
}

// ---- Data selection ---------------------------------------------------------------------------

CSysexDataView::CSysexDataView(CDMPropPage& page, QWidget* frame) : VoicevaultView(page, frame) {
  const DialogUnits du(font());
  m_list = Place(new WideningListBox(this), 2035, du, {0, 0, 200, 180});
  m_list->onSelectionChanged = [this] { OnSelectionChanged(); };
}

// Makes the private copy of the message that the describer works on and fills the list with the
// parameter's choices. With no message the list stays empty and m_message, being empty, makes
// OnSelectionChanged do nothing.
void CSysexDataView::OnInitialUpdate() {
  m_list->setGeometry(rect().adjusted(2, 2, -2, -2));
  const std::string_view bytes = BufferBytes(Doc().CurrentItemValue());
  if (!bytes.empty()) {
    m_item = Doc().PageItem();
    m_item.name = nullptr;  // the document's record keeps its own name
    m_item.icon = nullptr;
    m_message.assign(bytes.begin(), bytes.end());
    m_item.value.flags = Doc().CurrentItemValue().flags;
    m_item.value.length = static_cast<DWORD>(m_message.size());
    // Points into m_message, so the vector must be filled before this line and must not be resized
    // while m_item is in use.
    m_item.value.data.buffer = m_message.data();
    // texts and m_codes run in parallel. OnUpdate uses a position in m_codes as a row number, so
    // the rows have to stay in this order.
    std::vector<std::string> texts;
    CSysexDescriber(m_item.value, Doc().Site(), m_item.eventId).BuildChoiceList(texts, m_codes);
    for (std::size_t i = 0; i < texts.size(); ++i)
      m_list->AddStringWiden(QString::fromLatin1(texts[i].c_str()), static_cast<int>(i));
  }
  OnUpdate(kHintSysex);
}

// The describer is handed m_item.value, whose buffer is m_message, and the row's text tells it
// which value to set. The document then receives the result.
void CSysexDataView::OnSelectionChanged() {
  const int selected = m_list->SelectedIndex();
  if (selected < 0 || m_message.empty()) return;
  CSysexDescriber(m_item.value, Doc().Site(), m_item.eventId)
      .ApplyText(m_list->item(selected)->text().toStdString());
  Doc().SetCurrentItemData(m_item.value);
  NotifySiteStatus(kChanged);
}

// Derives a code from the current message and selects the row that has it in m_codes. When no code
// comes out, or none matches, the selection stays as it is.
void CSysexDataView::OnUpdate(int hint) {
  if (hint != kHintSysex) return;
  const ItemValue& current = Doc().CurrentItemValue();
  const std::string_view bytes = BufferBytes(current);
  if (current.flags != DBV_SYSEX || bytes.empty()) return;
  std::optional<std::uint32_t> code;
  const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  if (b(0) != 0x7F) {
    // Packs up to four data bytes from index 6 on, lowest first, leaving out the last byte of the
    // message. Nine bytes with 01 and 02 at indices 6 and 7 give 0x0201.
    std::uint32_t packed = 0;
    for (std::size_t i = 6, k = 0; i + 1 < bytes.size() && k < 4; ++i, ++k)
      packed |= static_cast<std::uint32_t>(b(i)) << (8 * k);
    code = packed;
  } else if (bytes.size() >= 6) {
    // Byte 1 is not compared, so a message matches whatever it holds there. Only the Master Volume
    // record yields a code; the size check above keeps the reads up to index 5 in range.
    for (const UniversalRecord& u : UniversalRecords()) {
      if (u.id[0] == b(0) && u.id[1] == b(2) && u.id[2] == b(3) &&
          u.dataCount + 5u == bytes.size() && std::string_view(u.name) == "Master Volume")
        code = (b(4) & 0x7Fu) * 128 + (b(5) & 0x7Fu);
    }
  }
  if (!code) return;
  const auto found = std::find(m_codes.begin(), m_codes.end(), *code);
  if (found != m_codes.end()) m_list->SetSelectedIndex(static_cast<int>(found - m_codes.begin()));
}

// ---- Display letters --------------------------------------------------------------------------

CLetterDataView::CLetterDataView(CDMPropPage& page, QWidget* frame) : VoicevaultView(page, frame) {
  const DialogUnits du(font());
  m_edit = Place(new QLineEdit(this), 2004, du, {7, 7, 200, 14});
  connect(m_edit, &QLineEdit::textChanged, this, [this] { OnTextChanged(); });
}

void CLetterDataView::OnInitialUpdate() { OnUpdate(kHintSysex); }

// Reads byte 5 as the start position and the text from index 6 up to a zero byte or the last byte,
// which is not text. A start of 10 leaves room for 22 characters.
void CLetterDataView::OnUpdate(int hint) {
  if (hint != kHintSysex) return;
  const ItemValue& current = Doc().CurrentItemValue();
  const std::string_view bytes = BufferBytes(current);
  if (!(current.flags & DBV_SYSEX) || bytes.empty()) return;
  m_start = bytes.size() > 5 ? static_cast<std::uint8_t>(bytes[5]) : 0;
  std::string text;
  for (std::size_t i = 6; i + 1 < bytes.size() && bytes[i] != '\0'; ++i) text.push_back(bytes[i]);
  // A start past the 32 positions leaves no room rather than a negative limit.
  const QSignalBlocker quiet(m_edit);
  // Signals are blocked at this point, since textChanged would otherwise run OnTextChanged and
  // write the text just read back into the document. The limit is set first so that setText
  // already obeys it.
  m_edit->setMaxLength(std::max(0, 32 - m_start));
  m_edit->setText(QString::fromLatin1(text.data(), static_cast<int>(text.size())));
}

// Builds a new message from the first six bytes of the old one, the text and a closing F7. "AB"
// gives 9 bytes: the header at 0 to 5, the letters at 6 and 7, F7 at 8. If the old message is
// shorter than six bytes, the rest of the header stays zero.
void CLetterDataView::OnTextChanged() {
  const std::string_view bytes = BufferBytes(Doc().CurrentItemValue());
  if (!(Doc().CurrentItemValue().flags & DBV_SYSEX) || bytes.empty()) return;
  const QByteArray text = m_edit->text().toLatin1();
  std::string message(static_cast<std::size_t>(text.size()) + 7, '\0');
  std::copy_n(bytes.begin(), std::min<std::size_t>(6, bytes.size()), message.begin());
  std::copy(text.begin(), text.end(), message.begin() + 6);
  message.back() = '\xF7';
  ItemValue value = Doc().CurrentItemValue();
  value.length = static_cast<DWORD>(message.size());
  value.data.buffer = reinterpret_cast<BYTE*>(message.data());
  Doc().SetCurrentItemData(value);  // the document copies the bytes
  NotifySiteStatus(kChanged);
}

} // namespace devicedb::ui::voicevault
