#pragma once
// CPluginWrapper: runs a registered plug-in as an edit tool on the song. The plug-in is opened
// offline as an item of a plug-in group, the user adjusts it in its pages, and then each unit
// of work (a selected block with all its events, or the selected events of one block) is
// handed to it as a locked event list; what it changed is written back to the song inside
// one undo step named after the plug-in.
//
// Two variants: CBlockPluginWrapper works on the selected blocks, CEventPluginWrapper on the
// selected events. Link blocks are skipped in both. [UI thread]

#include "player/client/COMPSDoc.h"
#include "player/client/CommandFailure.h"
#include "pluginhost/clients/CLockedEventList.h"
#include "pluginhost/clients/CPluginGroup.h"

#include <memory>
#include <string>
#include <vector>

namespace pluginclients {

/// The registry lists a wrapper's group reads, in order.
inline constexpr const char* kWrapperPluginKeys[] = {"Software\\Corvane\\Zolm\\Plugins",
                                                     "Software\\Corvane\\Zolm\\PluginsNative"};
/// The interface of an object that has property pages.
inline constexpr IID kIidSpecifyPropertyPages =
    com::GuidLiteral("{B196B28B-BAB4-101A-B69C-00AA00341D07}");
/// Phase flags of the three processing passes of one unit.
inline constexpr DWORD kPhaseInputStart = 0x10080;
inline constexpr DWORD kPhaseUnit = 0x80;
inline constexpr DWORD kPhaseInputEnd = 0x20080;

class CPluginWrapper;

/// The modal dialog with a plug-in item's property pages.
class IPluginPageDialog {
 public:
  virtual ~IPluginPageDialog() = default;
  /// Shows the item's pages; true when the user chose OK. [UI thread]
  virtual bool RunModal(CPluginItem& item, CPluginWrapper& wrapper) = 0;
};

/// One unit of work: its block and its window in music time.
struct EditUnit {
  DWORD track = 0;
  DWORD block = 0;
  _MPBLOCKINFO info{};
  MPWINDOW window;
};

class CPluginWrapper : public IPluginGroupOwner {
 public:
  /// A wrapper over `doc` for the plug-in of `clsid`; its group is filled from the registry.
  /// Throws std::bad_alloc when the group cannot be made.
  CPluginWrapper(COMPSDoc* doc, std::string clsid);
  ~CPluginWrapper() override;
  CPluginWrapper(const CPluginWrapper&) = delete;
  CPluginWrapper& operator=(const CPluginWrapper&) = delete;

  /// Opens the plug-in offline; with pages shows them and applies, otherwise message 61705.
  /// True when the pages were shown.
  bool ShowProperties();
  /// Runs the page dialog; on OK saves a changed state with the group and applies the edit.
  virtual bool ShowPagesAndApply(CPluginItem& item);
  /// Runs the item over every unit. With `output`, the units' lists are handed to the caller
  /// instead of being written back.
  void ApplyEdit(CPluginItem& item,
                 std::vector<std::unique_ptr<CLockedEventList>>* output = nullptr);

  /// When set, the wrapper opens no undo step of its own.
  void SetNoUndoStep(bool set) { m_noUndoStep = set; }
  void SetPageDialog(IPluginPageDialog* dialog) { m_dialog = dialog; }
  CPluginGroup& Group() { return *m_group; }
  COMPSDoc* Document() const { return m_doc; }
  const std::string& Clsid() const { return m_clsid; }

  // ---- IPluginGroupOwner --------------------------------------------------------------------
  /// The document's song interfaces.
  HRESULT QueryOwnerInterface(REFIID iid, void** object) override;
  /// Sends through the document's output.
  HRESULT OutputEvent(tagMPEVENT* event, _MPASYNC_MODE mode) override;

 protected:
  /// Prepares the units; their number.
  virtual std::size_t FirstUnit() = 0;
  /// Fills `list` with the unit at `index` (link blocks skipped, `index` moved past the unit);
  /// false when no unit is left or it cannot be read.
  virtual bool CollectUnit(std::size_t& index, CLockedEventList& list, EditUnit& unit) = 0;
  /// Writes the committed changes of `list` into the unit's block.
  virtual void WriteUnit(CLockedEventList& list, const EditUnit& unit);
  /// A changed event about to be written (block variant hook).
  virtual void AdjustChangedEvent(tagMPEVENT&) {}
  /// An event the plug-in inserted; true when the variant placed it itself.
  virtual bool InsertResult(const EditUnit&, const tagMPEVENT&) { return false; }

  /// Reads the block of a unit; false for a missing or link block.
  bool ReadUnitBlock(DWORD track, DWORD block, EditUnit& unit);

 private:
  bool Process(CPluginItem& item, CLockedEventList& list, DWORD phase, const MPWINDOW& window);

  COMPSDoc* m_doc;
  std::unique_ptr<CPluginGroup> m_group;
  std::string m_clsid;
  bool m_noUndoStep = false;
  IPluginPageDialog* m_dialog = nullptr;
};

/// Works on each selected block with all its events; an inserted wave event becomes a block
/// of its own.
class CBlockPluginWrapper : public CPluginWrapper {
 public:
  using CPluginWrapper::CPluginWrapper;

 protected:
  std::size_t FirstUnit() override;
  bool CollectUnit(std::size_t& index, CLockedEventList& list, EditUnit& unit) override;
  bool InsertResult(const EditUnit& unit, const tagMPEVENT& event) override;
};

/// Works, block by block, on the selected events.
class CEventPluginWrapper : public CPluginWrapper {
 public:
  using CPluginWrapper::CPluginWrapper;

 protected:
  std::size_t FirstUnit() override;
  bool CollectUnit(std::size_t& index, CLockedEventList& list, EditUnit& unit) override;
};

} // namespace pluginclients
