#pragma once
// The controller view of both databases: a drop-down list of the device's controllers and the
// edits of the data bytes. Choosing a controller makes a new value with zero data bytes; the
// edits write the data bytes of the current value; an update with the controller hint selects
// the entries of the current value and shows its data. Each server gives its own controller
// list, control ids and document access. [UI thread]

#include "devicedb/DeviceDatabase.h"
#include "devicedb/ui/PageFrame.h"

#include <QString>

#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;

namespace devicedb::ui {

class NumberEdit;

/// One controller of the list.
struct ControllerChoice {
  enum Type : int { ControlChange = 0, Rpn = 1, Nrpn = 2 };
  QString name;
  Type type = ControlChange;
  std::uint8_t number = 0;  ///< control change number or parameter MSB
  std::uint8_t lsb = 0;     ///< parameter LSB
  std::uint32_t itemData = 0;  ///< the server's code of the entry
};

/// The control ids of one server's controller dialog.
struct ControllerControlIds {
  int combo, msbEdit, msbSpin, lsbEdit, lsbSpin;
  const char* japaneseControllerLabel;  ///< null when the Japanese dialog keeps English
};

class ControllerView : public PageView {
 public:
  ControllerView(CDMPropPage& page, QWidget* frame, const ControllerControlIds& ids);

  void OnInitialUpdate() override;
  void OnUpdate(int hint) override;

 protected:
  virtual std::vector<ControllerChoice> Choices() const = 0;
  virtual const ItemValue& Current() const = 0;
  virtual void Store(const ItemValue& value) = 0;

 private:
  void OnSelectionChanged(int index);
  /// Stores the edit's number into data byte d1 (control change) or `parameterByte`.
  void OnDataChanged(NumberEdit& edit, bool controlChangeToo, int parameterByte);

  std::vector<ControllerChoice> m_choices;
  QComboBox* m_combo;
  NumberEdit* m_msb;
  NumberEdit* m_lsb;
};

} // namespace devicedb::ui
