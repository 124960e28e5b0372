#pragma once
// The views of the custom voice database's pages: the voice selector, the system exclusive
// data selection, display letter and display bitmap editors, and the A/D preset selector.
// Each reads the document's current value and writes every change back at once. [UI thread]

#include "devicedb/DeviceDatabase.h"
#include "devicedb/ui/PageFrame.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;

namespace devicedb {
class CQeltCustomDBDoc;
}

namespace devicedb::ui {

class WideningListBox;

namespace voicevault {

/// Base of the views: the document as the custom voice database.
class VoicevaultView : public PageView {
 public:
  using PageView::PageView;

 protected:
  CQeltCustomDBDoc& Doc() const;
};

/// Three labelled list columns over the client width, as the voice and preset views show.
class ColumnsView : public VoicevaultView {
 public:
  ColumnsView(CDMPropPage& page, QWidget* frame, int firstLabel, int firstList);

 protected:
  /// Lays the columns out over the client width and gives the lists the site's locale.
  void LayOutColumns();
  std::array<QLabel*, 3> m_labels{};
  std::array<WideningListBox*, 3> m_lists{};
};

/// Category, voice and variation of the tone generator's voices.
class CVoiceView final : public ColumnsView {
 public:
  CVoiceView(CDMPropPage& page, QWidget* frame);
  void OnInitialUpdate() override;
  void OnUpdate(int hint) override;

 private:
  void FillColumn(int column);
  void ApplyColumn(int column);
  void ColumnChanged(int column);
  void RefreshAll();
  void SelectData(int column, int data);
};

/// The A/D presets (the table holds none: three empty, disabled lists).
class CADPresetView final : public ColumnsView {
 public:
  CADPresetView(CDMPropPage& page, QWidget* frame);
  void OnInitialUpdate() override;
  void OnUpdate(int hint) override;

 private:
  void FillColumn(int column);
  void WriteColumn(int column);
  void SelectBytes();
};

/// Every value of the message's parameter; choosing one writes it into the message.
class CSysexDataView final : public VoicevaultView {
 public:
  CSysexDataView(CDMPropPage& page, QWidget* frame);
  void OnInitialUpdate() override;
  void OnUpdate(int hint) override;

 private:
  void OnSelectionChanged();

  WideningListBox* m_list;
  DatabaseItem m_item;              ///< the page's item; its buffer is m_message
  std::vector<BYTE> m_message;
  std::vector<std::uint32_t> m_codes;
};

/// The characters a display letter message writes.
class CLetterDataView final : public VoicevaultView {
 public:
  CLetterDataView(CDMPropPage& page, QWidget* frame);
  void OnInitialUpdate() override;
  void OnUpdate(int hint) override;

 private:
  void OnTextChanged();

  QLineEdit* m_edit;
  int m_start = 0;
};

} // namespace voicevault
} // namespace devicedb::ui
