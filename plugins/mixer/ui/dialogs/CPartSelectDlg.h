#pragma once
// CPartSelectDlg: "Select Parts for Practice", one check box per MIDI group. Guide parts the
// song defines are checked and fixed, channels chosen by the user checked, accompaniment
// channels unchecked; groups without a role are hidden. OK needs at least one checked box and
// turns checked accompaniment channels into chosen ones and unchecked chosen ones back into
// accompaniment. [UI thread]

#include "plugins/mixer/MixerTypes.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;

namespace mixerui {

/// Control id of group i's box: 3001 + i.
inline constexpr int kPartSelectFirstBox = 3001;

class CPartSelectDlg final : public QDialog {
 public:
  /// `entries` must outlive the dialog; OK writes the changed roles into it.
  CPartSelectDlg(mixer::PartSelection& entries, QWidget* parent);
  QCheckBox* Box(int group) const { return m_boxes[static_cast<std::size_t>(group)]; }
  QPushButton* OkButton() const { return m_ok; }

  /// Does nothing while no box is checked.
  void accept() override;

 private:
  bool AnyChecked() const;
  void UpdateOk();

  mixer::PartSelection& m_entries;
  std::array<QCheckBox*, 16> m_boxes{};
  QPushButton* m_ok;
};

} // namespace mixerui
