/*
 * Builds the table of property page classes that the voice database's module offers. Each table
 * entry joins a class id to a factory instantiated from a page recipe, and the recipe ties a title
 * to the document interface to ask for, the conversion of its pointer and the view to make. Two
 * views are defined here and adapt the general controller and template views to the document,
 * while the others come from the voicevault views. The two hold no value of their own: Current
 * reads the document's value and Store replaces it.
 */
#include "devicedb/ui/voicevault/VoicevaultPages.h"

#include "devicedb/ui/CDMPropPage.h"
#include "devicedb/ui/ControllerView.h"
#include "devicedb/ui/SysexTemplateView.h"
#include "devicedb/ui/voicevault/CBitmapDataView.h"
#include "devicedb/ui/voicevault/VoicevaultViews.h"
#include "devicedb/voicevault/CQeltCustomDBDoc.h"
#include "devicedb/voicevault/SysexTemplateTable.h"
#include "devicedb/voicevault/VoiceLookups.h"

namespace devicedb::ui {

namespace {

// Undoes CQeltCustomDBDoc::GetSelf, which hands out its this pointer as void*. The cast has to
// name that same class first; going straight from void* to ViewedDocument would skip the base
// class adjustment.
ViewedDocument* VoiceDocument(void* self) { return static_cast<CQeltCustomDBDoc*>(self); }

// The downcast is unchecked. It holds because the recipes below all obtain their document through
// VoiceDocument.
CQeltCustomDBDoc& VoiceDocOf(ViewedDocument& document) {
  return static_cast<CQeltCustomDBDoc&>(document);
}

/// The tone generator's control changes, RPNs and NRPNs.
class CControllerView final : public ControllerView {
 public:
  CControllerView(CDMPropPage& page, QWidget* frame)
      : ControllerView(page, frame, {2028, 2004, 2006, 2005, 2007, nullptr}) {}

 private:
  // Unpacks the controller code of the lookup table. A code below 0x10000 is a control change
  // number; above that, the high word tells RPN (1) from NRPN and the two low bytes are the number
  // pair. Code 0x10002 becomes an RPN with number 0 and lsb 2.
  std::vector<ControllerChoice> Choices() const override {
    std::vector<ControllerChoice> choices;
    for (const lookups::ControllerInfo& c : lookups::ListControllers()) {
      ControllerChoice choice;
      choice.name = QString::fromLatin1(c.name.c_str());
      choice.itemData = c.code;
      if (c.code < 0x10000) {
        choice.number = static_cast<std::uint8_t>(c.code);
      } else {
        choice.type = (c.code >> 16) == 1 ? ControllerChoice::Rpn : ControllerChoice::Nrpn;
        choice.number = static_cast<std::uint8_t>(c.code >> 8);
        choice.lsb = static_cast<std::uint8_t>(c.code);
      }
      choices.push_back(std::move(choice));
    }
    return choices;
  }
  const ItemValue& Current() const override { return VoiceDocOf(Document()).CurrentItemValue(); }
  void Store(const ItemValue& value) override { VoiceDocOf(Document()).SetCurrentItemData(value); }
};

/// The templates made from the parameter address map and the universal messages.
class CSysexView final : public SysexTemplateView {
 public:
  CSysexView(CDMPropPage& page, QWidget* frame) : SysexTemplateView(page, frame, {0, 2027, 2004}) {}

 private:
  // Before the document's Initialize has opened the tables, root stays as it was passed in.
  void LoadTemplates(TemplateNode& root) override {
    if (VoiceDocOf(Document()).TablesOpen()) root = ListSysexTemplates();
  }
  const ItemValue& Current() const override { return VoiceDocOf(Document()).CurrentItemValue(); }
  void Store(const ItemValue& value) override { VoiceDocOf(Document()).SetCurrentItemData(value); }
};

// The same interface id that CQeltCustomDBDoc::GetItemPage queries for the object it returns with
// a page.
constexpr IID kSelf = IVoicevaultSelf::kIid;
constexpr PageRecipe kVoicePage{L"Voice Select", 300, 300, kSelf, &VoiceDocument,
                              &MakeViewOf<voicevault::CVoiceView>};
constexpr PageRecipe kControllerPage{L"", 100, 100, kSelf, &VoiceDocument, &MakeViewOf<CControllerView>};
constexpr PageRecipe kSysexPage{L"System Exclusive Template", 300, 300, kSelf, &VoiceDocument,
                              &MakeViewOf<CSysexView>};
constexpr PageRecipe kSysexDataPage{L"System Exclusive Data Select", 300, 280, kSelf,
                                  &VoiceDocument, &MakeViewOf<voicevault::CSysexDataView>};
constexpr PageRecipe kLetterPage{L"DISPLAY LETTER", 340, 100, kSelf, &VoiceDocument,
                               &MakeViewOf<voicevault::CLetterDataView>};
constexpr PageRecipe kBitmapPage{L"DISPLAY BITMAP", 525, 250, kSelf, &VoiceDocument,
                               &MakeViewOf<voicevault::CBitmapDataView>};
constexpr PageRecipe kPresetPage{L"A/D Preset", 100, 100, kSelf, &VoiceDocument,
                               &MakeViewOf<voicevault::CADPresetView>};

// The order matters at the end: RegisteredVoicevaultPageClasses cuts off the last entry, so a new
// page that is to be registered goes before the preset page.
const com::ClassEntry kPages[] = {
    {CLSID_VVVoiceListPage, nullptr, nullptr, "Apartment",
     "Database Manager VoiceList Property Page", &CreatePage<kVoicePage>},
    {CLSID_VVControllerListPage, nullptr, nullptr, "Apartment",
     "Database Manager ControllerList Property Page", &CreatePage<kControllerPage>},
    {CLSID_VVSysexTemplatePage, nullptr, nullptr, "Apartment",
     "Database Manager SysexTemplateList Property Page", &CreatePage<kSysexPage>},
    {CLSID_VVSysexDataPage, nullptr, nullptr, "Apartment",
     "Database Manager SysexDataSelectionList Property Page", &CreatePage<kSysexDataPage>},
    {CLSID_VVLetterPage, nullptr, nullptr, "Apartment",
     "Database Manager SysexDisplayLetter Property Page", &CreatePage<kLetterPage>},
    {CLSID_VVBitmapPage, nullptr, nullptr, "Apartment",
     "Database Manager SysexDisplayBitmap Property Page", &CreatePage<kBitmapPage>},
    {CLSID_VVPresetPage, nullptr, nullptr, "Apartment",
     "Database Manager A/D Preset Property Page", &CreatePage<kPresetPage>},
};

} // namespace

std::span<const com::ClassEntry> VoicevaultPageClasses() { return kPages; }

// Of the seven entries the first six are returned. The span points into the static table, so it
// stays valid for the life of the module.
std::span<const com::ClassEntry> RegisteredVoicevaultPageClasses() {
  return std::span<const com::ClassEntry>(kPages).first(std::size(kPages) - 1);
}

} // namespace devicedb::ui
