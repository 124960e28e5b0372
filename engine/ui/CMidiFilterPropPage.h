#pragma once
// The MIDI filter pages: a tree (1005) of the seven message kinds, a checked kind being
// blocked, with "Select All" (1006) and "Claer All" (13025). A click on an item's check
// picture or the space bar toggles it. OK hands the three filter words to the song and stores
// them in the application, each page changing only the kind bits of its own word.
// CMidiOutFilterPropPage, CMidiInFilterPropPage and CMidiThruFilterPropPage show the output,
// input and thru word. [UI thread]

#include "engine/ui/CheckPictureTree.h"
#include "engine/ui/MidiSetupContext.h"
#include "engine/ui/SetupSheet.h"
#include "song/PlayerSettings.h"

namespace engineui {

/// The seven message kinds in tree order, with their filter bits.
struct MidiFilterKind {
  const char* name;
  std::uint32_t bit;
};
extern const MidiFilterKind kMidiFilterKinds[7];

class CMidiFilterPropPage : public SetupPage {
 public:
  /// The tree's item data role holding an item's picture number (0 passes, 1 blocked).
  static constexpr int kImageRole = CheckPictureTree::kImageRole;
  static constexpr int kKindRole = Qt::UserRole;

  explicit CMidiFilterPropPage(const MidiSetupContext& context);

  void OnActivate() override;
  bool OnOK() override;
  /// Toggles `item`'s check.
  void Toggle(QTreeWidgetItem* item);
  /// Checks (1) or clears (0) every item.
  void SetAll(int image);

 protected:
  /// The word of the record this page shows and changes.
  virtual int WordIndex() const = 0;
  /// Sets or clears `bit` in this page's word of `record`.
  void SetFilterBit(bool checked, song::MidiFilterSettings& record, std::uint32_t bit) const;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const MidiSetupContext& m_context;
  CheckPictureTree* m_tree;
};

class CMidiOutFilterPropPage final : public CMidiFilterPropPage {
 public:
  explicit CMidiOutFilterPropPage(const MidiSetupContext& context) : CMidiFilterPropPage(context) {}

 protected:
  int WordIndex() const override { return 0; }
};

class CMidiInFilterPropPage final : public CMidiFilterPropPage {
 public:
  explicit CMidiInFilterPropPage(const MidiSetupContext& context) : CMidiFilterPropPage(context) {}

 protected:
  int WordIndex() const override { return 1; }
};

class CMidiThruFilterPropPage final : public CMidiFilterPropPage {
 public:
  explicit CMidiThruFilterPropPage(const MidiSetupContext& context) : CMidiFilterPropPage(context) {}

 protected:
  int WordIndex() const override { return 2; }
};

} // namespace engineui
