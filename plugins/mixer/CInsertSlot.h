#pragma once
// CInsertSlot: one insert effect placed in a unit's engine bus. It asks the engine to create
// the effect at the chain position of its slot, holds the effect's parameter and persistence
// interfaces, switches it on and off, and saves and restores the effect's own state.
#include "plugins/mixer/EffectEditor.h"
#include "plugins/mixer/MixerTypes.h"
#include "mixengine/IMixEngine.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Storage.h"
#include "platform/com/PropertyPage.h"
#include "platform/dmo/EffectPages.h"

#include <string>
#include <vector>

namespace mixer {

/// One step of a preset edit: delete the preset `name`, or save the effect's state under it.
struct PresetEdit {
  bool remove = false;
  std::string name;
};

class CMixerUnit;
class MixerOwner;

/// The name an effect class is registered under; its class id in braces when it has none.
std::string EffectClassName(const GUID& classId);

class CInsertSlot {
 public:
  CInsertSlot() = default;
  ~CInsertSlot() { Release(); }
  CInsertSlot(const CInsertSlot&) = delete;
  CInsertSlot& operator=(const CInsertSlot&) = delete;

  /// Creates the effect of `descriptor` in `unit`'s bus at the chain position of `slot`
  /// (the occupied slots below it). 1 on success; 0 for an empty descriptor, an effect the
  /// host's list lacks, a unit without bus or a failed creation. [UI thread]
  int Create(CMixerUnit* unit, int slot, const InsertSlotDescriptor& descriptor, DWORD flags);
  /// Takes over `insert` (one reference) of effect `classId`, which the engine already holds
  /// in the chain.
  void Attach(CMixerUnit* unit, int slot, IMixInsert* insert, const GUID& classId);
  /// Closes the editor window, then releases every interface of the effect.
  void Release();

  /// Enabled flag, list index and class id of the effect.
  InsertSlotDescriptor GetDescriptor() const;
  /// 1 when the engine reports the insert on.
  int IsEnabled() const;
  /// Switches the effect; a failed switch of an effect that the engine cannot run shows
  /// "This effect type is invalid.".
  void SetEnabled(bool on);

  /// The effect's state into `stream` (sized to the effect's maximum first). E_FAIL without
  /// stream or without the effect's persistence.
  HRESULT SaveEffectState(IStream* stream, BOOL clearDirty);
  HRESULT LoadEffectState(IStream* stream);
  /// The effect's state stream "FX<slot>" (per-slot form) or "FX" in `storage`.
  HRESULT SaveToStorage(IStorage* storage, bool perSlot);
  HRESULT LoadFromStorage(IStorage* storage, bool perSlot);

  /// The class id in brace form, or without braces and dashes (`plain`); 0 when it cannot be
  /// converted.
  int GetClassIdString(std::string& text, bool plain) const;

  /// The presets file: the mixer's folder and "amixfx.stg"; empty without an owner.
  std::string GetPresetFilePath() const;
  /// The names of the presets stored for this effect's class; `names` stays as it was when
  /// the file or the class's storages are missing.
  void EnumPresets(std::vector<std::string>& names) const;
  /// Loads the effect's state from the preset `name`; false when any step fails.
  bool LoadPreset(const std::string& name);
  /// Applies `edits` in order (creating the file and storages as needed) and compacts the
  /// file when a preset was saved. The last saved name, or "".
  std::string EditPresets(const std::vector<PresetEdit>& edits);
  /// Rewrites the presets file without the space freed by deletions: the content is copied
  /// into a temporary file beside it, which is renamed over it. False when any step fails
  /// (the file stays as it was).
  bool CompactPresetFile() const;

  // ---- Editor window
  /// Opens the editor window unless one is open: "Unable to find a page" when the effect has
  /// no page, "Failed to create" when the window cannot be made. [UI thread]
  void ShowEditor();
  EffectEditor* Editor() const { return m_editor; }
  /// The window forgets the slot: called by the window as it goes. [UI thread]
  void EditorClosed() { m_editor = nullptr; }
  /// "<effect> [ <unit>: <slot + 1> ]"; the effect is named by its registered class name.
  std::string GetCaption() const;
  /// The unit's kind and index and the slot's number.
  void GetUnitAddress(int& kind, int& index, int& slot) const;
  /// The class ids of the effect's pages: its own, else the parameter page when it has
  /// parameters. Task memory the caller frees. E_NOINTERFACE when it has neither.
  HRESULT GetPages(CAUUID* pages) const;
  /// Whether the effect can save its state (and so keep presets).
  bool HasPersistence() const { return m_persistence != nullptr; }
  /// The document's redraw of the slot's unit.
  void PostUnitUpdate() const;

  IMixInsert* Insert() const { return m_insert.Get(); }
  IEffectParameters* Parameters() const { return m_parameters.Get(); }
  const GUID& ClassId() const { return m_classId; }
  int SlotNumber() const { return m_slot; }
  CMixerUnit* Unit() const { return m_unit; }

 private:
  void TakeInterfaces();
  std::wstring StreamName(bool perSlot) const;
  /// The two storage names under which this effect's presets sit.
  bool PresetStorageNames(std::string& outer, std::string& inner) const;

  com::ComPtr<IEffectParameters> m_parameters;
  com::ComPtr<IPersistStream> m_persistence;
  com::ComPtr<IMixInsert> m_insert;
  MixerOwner* m_owner = nullptr;
  CMixerUnit* m_unit = nullptr;
  int m_slot = 0;
  int m_effectIndex = -1;
  GUID m_classId{};
  EffectEditor* m_editor = nullptr;
};

}  // namespace mixer
