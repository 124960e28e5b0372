#pragma once
// CDeviceView: the manager's device page: every device in a two-column grid ("Device" and
// "Type": "Module" or "INI", "/Drum" for a drum device); the chosen row's device becomes the
// document's current device. [UI thread]

#include "devicedb/ui/PageFrame.h"

namespace devicedb {
class CDMDoc;
}

namespace devicedb::ui {

class DeviceGridList;

class CDeviceView final : public PageView {
 public:
  CDeviceView(CDMPropPage& page, QWidget* frame);

  void OnInitialUpdate() override;
  void OnUpdate(int hint) override;

 private:
  CDMDoc& Doc() const;
  void OnRowChanged();

  DeviceGridList* m_list;
};

} // namespace devicedb::ui
