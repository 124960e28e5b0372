#pragma once
// CEffectFrame: the editor window of one insert effect, a top-level window with a bar over
// the effect's pages: a lamp that switches the effect on and off, the list of the effect's
// presets (a separator first; choosing a preset loads it and the page shows its values) and
// "List", which names a new preset or deletes saved ones. The window deletes itself when
// closed and tells the slot. [UI thread]

#include "plugins/mixer/CInsertSlot.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;
class QToolButton;

namespace mixerui {

class CEffectView;
class CParameterSetupListDlg;

/// Control ids of the bar.
inline constexpr int kEffectPresetList = 150;
inline constexpr int kEffectListButton = 151;
inline constexpr int kEffectLamp = 152;

class CEffectFrame final : public QWidget, public mixer::EffectEditor {
 public:
  CEffectFrame(const QString& caption, mixer::CInsertSlot& slot);
  ~CEffectFrame() override;

  /// False when the effect's pages could not be made.
  bool Created() const;
  mixer::CInsertSlot& GetSlot() { return m_slot; }
  CEffectView& View() { return *m_view; }
  QComboBox& PresetList() { return *m_presets; }
  QPushButton& ListButton() { return *m_listButton; }
  QToolButton& Lamp() { return *m_lamp; }

  /// The caption, " : " and `text`.
  void SetPageCaption(const QString& text);
  void SetLamp(bool on) override;
  /// Destroys the window at once (the slot is going).
  void Close() override;
  /// The separator and the effect's presets; selects `name`, else the entry selected before,
  /// else the separator.
  void FillPresetList(const QString& name = {});
  /// The lamp: switches the effect and has its unit redrawn.
  void OnToggleEffect();
  /// The preset list dialog; after OK the edits are applied and the last saved name chosen.
  void OnPresetList();
  /// How the preset list dialog runs (exec unless a test drives it).
  void SetListDialogRunner(std::function<int(CParameterSetupListDlg&)> run) { m_runList = std::move(run); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnPresetSelected(int index);
  /// The slot forgets this window.
  void Detach();

  mixer::CInsertSlot& m_slot;
  QString m_caption;
  QToolButton* m_lamp;
  QComboBox* m_presets;
  QPushButton* m_listButton;
  CEffectView* m_view;
  std::function<int(CParameterSetupListDlg&)> m_runList;
  bool m_attached = true;
};

/// The factory the slots use: the window for `slot`, shown; null when its pages cannot be made.
mixer::EffectEditor* OpenEffectEditor(mixer::CInsertSlot& slot, const std::string& caption);

} // namespace mixerui
