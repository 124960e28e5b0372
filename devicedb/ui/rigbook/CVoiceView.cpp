/*
 * Shows the voice choices of the current item value in three lists side by side and writes choices
 * back to the document. A choice made in a list goes through OnLevelChanged, which stores it and
 * then refills the lists to its right from the document. A voice hint goes the other way and
 * selects the rows that match the stored bytes. Those selections are made by code, so they do not
 * come back as choices.
 */
#include "devicedb/ui/rigbook/CVoiceView.h"

#include "devicedb/rigbook/CDMDoc.h"
#include "devicedb/ui/DialogLayout.h"
#include "devicedb/ui/WideningListBox.h"
#include "platform/sys/CodePage.h"

#include <QLabel>

namespace devicedb::ui {

namespace {

constexpr const char* kEnglish[3] = {"Category 1", "Category 2", "Category 3"};
constexpr const char* kJapanese[3] = {"カテゴリ1", "カテゴリ2", "カテゴリ3"};

} // namespace

CVoiceView::CVoiceView(CDMPropPage& page, QWidget* frame) : PageView(page, frame) {
  const DialogUnits du(font());
  for (int i = 0; i < 3; ++i) {
    m_labels[i] = Place(new QLabel(LocalText(kEnglish[i], kJapanese[i]), this), 1010 + i, du,
                        {7 + 70 * i, 7, 68, 8});
    m_labels[i]->setAlignment(Qt::AlignCenter);
    m_lists[i] = Place(new WideningListBox(this), 1000 + i, du, {7 + 70 * i, 17, 68, 118});
    m_lists[i]->onSelectionChanged = [this, i] { OnLevelChanged(i); };
  }
}

CDMDoc& CVoiceView::Doc() const { return static_cast<CDMDoc&>(Document()); }

void CVoiceView::OnInitialUpdate() {
  // A page 400 pixels wide gives w = 133: columns start at 0, 133 and 266, each 132 wide, which
  // leaves a gap of one pixel between them.
  const int w = width() / 3;
  const int listTop = m_lists[0]->geometry().top();
  const QRect label = m_labels[0]->geometry();
  for (int i = 0; i < 3; ++i) {
    m_lists[i]->setGeometry(i * w, listTop, w - 1, std::max(0, height() - listTop));
    m_labels[i]->setGeometry(i * w, label.top(), w - 1, label.height());
  }
  DWORD siteLocale = 0;
  if (GetSiteLocale(siteLocale)) {
    for (WideningListBox* list : m_lists) list->setLocale(LocaleOfLcid(siteLocale));
  }
  // The lists must be filled before OnUpdate runs, as it can only select rows that exist.
  for (int level = 0; level < 3; ++level) FillLevel(level);
  OnUpdate(kHintVoice);
}

void CVoiceView::FillLevel(int level) {
  WideningListBox& list = *m_lists[static_cast<std::size_t>(level)];
  list.ResetContent();
  std::vector<SectionEntry> entries;
  // The entries depend on the document's current value, so a caller that changes the value must
  // store it before filling.
  Doc().ListVoiceLevel(level, Doc().CurrentItemValue(), entries);
  for (const SectionEntry& entry : entries)
    list.AddStringWiden(QString::fromStdWString(sys::WideFromLegacy(entry.name)), entry.number);
  list.setEnabled(list.count() > 0);
}

void CVoiceView::OnLevelChanged(int level) {
  const int index = m_lists[static_cast<std::size_t>(level)]->SelectedIndex();
  int& last = m_lastSelection[static_cast<std::size_t>(level)];
  // Skips a report that leaves this level on the row last handled, so nothing is stored or
  // refilled twice.
  if (index == last) return;
  last = index;
  StoreLevel(level);
  for (int below = level + 1; below < 3; ++below) FillLevel(below);
}

void CVoiceView::StoreLevel(int level) {
  ItemValue value = Doc().CurrentItemValue();
  // An existing patch keeps its bytes above the chosen level; the levels below move to their first
  // entry, and an empty lower list leaves its byte alone.
  if (value.flags & DBV_PATCH) {
    WideningListBox& list = *m_lists[static_cast<std::size_t>(level)];
    const int selected = list.SelectedIndex();
    if (selected < 0) return;
    value = Doc().SetSelectByte(level, value, static_cast<std::uint8_t>(list.ItemData(selected)));
    for (int j = level + 1; j < 3; ++j) {
      WideningListBox& lower = *m_lists[static_cast<std::size_t>(j)];
      if (lower.count() == 0) continue;
      lower.SetSelectedIndex(0);
      value = Doc().SetSelectByte(j, value, static_cast<std::uint8_t>(lower.ItemData(0)));
    }
  } else {
    // Any other kind of value is replaced by a fresh patch, so all three bytes are set here. A
    // list without a selection takes its first entry and an empty one gives 255: numbers 5 and 9
    // over an empty third list store 5, 9, 255.
    value = ItemValue{};
    value.flags = DBV_PATCH;
    for (int j = 0; j < 3; ++j) {
      WideningListBox& list = *m_lists[static_cast<std::size_t>(j)];
      int number = 255;
      if (list.count() > 0) {
        if (list.SelectedIndex() < 0) list.SetSelectedIndex(0);
        number = list.ItemData(list.SelectedIndex());
      }
      value = Doc().SetSelectByte(j, value, static_cast<std::uint8_t>(number));
    }
  }
  Doc().SetCurrentValue(value);
  NotifySiteStatus(kChanged);
}

void CVoiceView::OnUpdate(int hint) {
  if (hint != kHintVoice) return;
  const ItemValue& current = Doc().CurrentItemValue();
  if (!(current.flags & DBV_PATCH)) return;
  const std::vector<std::uint8_t> select = Doc().GetSelectBytes(current);
  // The document may return fewer than three bytes; lists beyond them keep their selection.
  for (std::size_t i = 0; i < 3 && i < select.size(); ++i) {
    WideningListBox& list = *m_lists[i];
    for (int row = 0; row < list.count(); ++row)
      if (list.ItemData(row) == select[i]) list.SetSelectedIndex(row);
  }
}

} // namespace devicedb::ui
