#pragma once
// CVoiceView: the manager's voice page: up to three list levels that follow the current
// device's voice tree in its select order; each choice stores its number into the current
// patch and refills the levels below. [UI thread]

#include "devicedb/ui/PageFrame.h"

#include <array>

class QLabel;

namespace devicedb {
class CDMDoc;
}

namespace devicedb::ui {

class WideningListBox;

class CVoiceView final : public PageView {
 public:
  CVoiceView(CDMPropPage& page, QWidget* frame);

  void OnInitialUpdate() override;
  void OnUpdate(int hint) override;

 private:
  CDMDoc& Doc() const;
  void FillLevel(int level);
  void OnLevelChanged(int level);
  void StoreLevel(int level);

  std::array<QLabel*, 3> m_labels{};
  std::array<WideningListBox*, 3> m_lists{};
  std::array<int, 3> m_lastSelection{-1, -1, -1};
};

} // namespace devicedb::ui
