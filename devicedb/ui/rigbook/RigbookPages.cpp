/*
 * Ties four page class ids to the views they show over the manager document. Each table entry
 * names a creator built from a recipe, and the recipe supplies the interface to ask for, the
 * conversion to a document and the view to make. The controller and template views hold no data of
 * their own: they adapt shared base views by reading and storing the current value in the
 * document.
 */
#include "devicedb/ui/rigbook/RigbookPages.h"

#include "devicedb/rigbook/CDMDoc.h"
#include "devicedb/ui/CDMPropPage.h"
#include "devicedb/ui/ControllerView.h"
#include "devicedb/ui/SysexTemplateView.h"
#include "devicedb/ui/rigbook/CDeviceView.h"
#include "devicedb/ui/rigbook/CVoiceView.h"
#include "platform/sys/CodePage.h"

namespace devicedb::ui {

namespace {

// The cast from void* is unchecked, so `self` must hold exactly a CDMDoc pointer; a pointer to one
// of its base classes could give a wrong address.
ViewedDocument* ManagerDocument(void* self) { return static_cast<CDMDoc*>(self); }

// This downcast is unchecked too. It holds for the views below because their recipes use
// ManagerDocument, which yields a CDMDoc.
CDMDoc& ManagerOf(ViewedDocument& document) { return static_cast<CDMDoc&>(document); }

/// The controllers of the current device's Controller.ini.
class CControllerView final : public ControllerView {
 public:
  CControllerView(CDMPropPage& page, QWidget* frame)
      : ControllerView(page, frame, {1004, 1005, 1006, 1007, 1008, "コントローラー"}) {}

 private:
  std::vector<ControllerChoice> Choices() const override {
    std::vector<ControllerEntry> entries;
    ManagerOf(Document()).ListControllers(entries);
    std::vector<ControllerChoice> choices;
    for (const ControllerEntry& entry : entries) {
      ControllerChoice choice;
      choice.name = QString::fromStdWString(sys::WideFromLegacy(entry.name));
      // The number is carried over without translation, so the values of the two type enumerations
      // have to agree.
      choice.type = static_cast<ControllerChoice::Type>(entry.type);
      choice.number = entry.number;
      choice.lsb = entry.lsb;
      // Packs the three parts into one number, with the type above bit 15, the number from bit 8
      // and the LSB lowest: type 1, number 7, LSB 39 gives 0x010727. The parts stay separable only
      // while number and LSB fit in 8 bits each.
      choice.itemData = (static_cast<std::uint32_t>(entry.type) << 16) |
                        (static_cast<std::uint32_t>(entry.number) << 8) | entry.lsb;
      choices.push_back(std::move(choice));
    }
    return choices;
  }
  // Returns a reference to the document's value, so the view has no copy that could fall behind
  // it.
  const ItemValue& Current() const override { return ManagerOf(Document()).CurrentItemValue(); }
  void Store(const ItemValue& value) override { ManagerOf(Document()).SetCurrentValue(value); }
};

/// The templates of the current device's SysexTemplate.ini.
class CSysexView final : public SysexTemplateView {
 public:
  CSysexView(CDMPropPage& page, QWidget* frame) : SysexTemplateView(page, frame, {1010, 1009, 1005}) {}

 private:
  void LoadTemplates(TemplateNode& root) override { ManagerOf(Document()).LoadTemplates(root); }
  const ItemValue& Current() const override { return ManagerOf(Document()).CurrentItemValue(); }
  void Store(const ItemValue& value) override { ManagerOf(Document()).SetCurrentValue(value); }
};

// The recipes are template arguments of CreatePage in the table below, so they must stay constant
// expressions, and each page gets its own creator function.
constexpr PageRecipe kDevicePropPage{L"", 300, 300, IDatabaseSelf::kIid, &ManagerDocument,
                                   &MakeViewOf<CDeviceView>};
constexpr PageRecipe kVoicePropPage{L"", 300, 300, IDatabaseSelf::kIid, &ManagerDocument,
                                  &MakeViewOf<CVoiceView>};
constexpr PageRecipe kControllerPropPage{L"", 100, 100, IDatabaseSelf::kIid, &ManagerDocument,
                                       &MakeViewOf<CControllerView>};
constexpr PageRecipe kSysexPropPage{L"", 300, 300, IDatabaseSelf::kIid, &ManagerDocument,
                                  &MakeViewOf<CSysexView>};

const com::ClassEntry kPages[] = {
    {CLSID_DMDeviceListPage, nullptr, nullptr, "Apartment",
     "Database Manager DeviceList Property Page", &CreatePage<kDevicePropPage>},
    {CLSID_DMVoiceListPage, nullptr, nullptr, "Apartment",
     "Database Manager VoiceList Property Page", &CreatePage<kVoicePropPage>},
    {CLSID_DMControllerListPage, nullptr, nullptr, "Apartment",
     "Database Manager ControllerList Property Page", &CreatePage<kControllerPropPage>},
    {CLSID_DMSysexTemplateListPage, nullptr, nullptr, "Apartment",
     "Database Manager SysexTemplateList Property Page", &CreatePage<kSysexPropPage>},
};

} // namespace

// The span refers to a table with static storage, so it stays valid after the call.
std::span<const com::ClassEntry> RigbookPageClasses() { return kPages; }

} // namespace devicedb::ui
