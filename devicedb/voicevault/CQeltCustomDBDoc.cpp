/*
 * Serves the custom voice database to its host: it names voices, drum keys, controllers and system
 * exclusive messages, supplies icons and pages, and answers table queries. Initialize has to run
 * before items can be named, although the database can describe itself earlier. GetItemInfo picks
 * a naming helper by the value's flags, and GetItemText uses the same helpers on the document's
 * current value. That value is set by SelectItem, by GetItemPage for message data, and by the
 * views, which read it back when UpdateViews tells them to. Plug-in records are gathered on
 * request and belong to the document until it is destroyed.
 */
#include "devicedb/voicevault/CQeltCustomDBDoc.h"

#include "devicedb/CDMItemList.h"
#include "devicedb/CDatabaseItemPatch.h"
#include "devicedb/ControlChangeNames.h"
#include "devicedb/IconLibrary.h"
#include "devicedb/voicevault/CSysexDescriber.h"
#include "devicedb/voicevault/VoiceLookups.h"
#include "devicedb/voicevault/VoiceTables.h"
#include "platform/com/Border.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace devicedb {

namespace {

using lookups::ControllerKind;

constexpr DWORD kControllerFlags = DBV_CONTROL_CHANGE | DBV_RPN | DBV_NRPN;

// NRPN is the answer for whatever is left, so callers check kControllerFlags first. If several
// bits are set, control change wins over RPN.
ControllerKind KindOf(DWORD flags) {
  if (flags & DBV_CONTROL_CHANGE) return ControllerKind::ControlChange;
  if (flags & DBV_RPN) return ControllerKind::Rpn;
  return ControllerKind::Nrpn;
}

std::string ItemNameBytes(const DatabaseItem& item) {
  // Names given by a client are wide; the tables compare plain characters.
  std::string bytes;
  // Characters up to 0xFF keep their value and others become a question mark: 0x0416 turns into
  // '?'. A null name gives an empty string.
  for (const wchar_t* p = item.name; p && *p; ++p)
    bytes.push_back(*p < 0x100 ? static_cast<char>(*p) : '?');
  return bytes;
}

// The old name must be null or task memory, as it is freed here. Clearing the pointer before the
// new name is made keeps a failure from leaving it dangling. Callers that still need the old name
// take it out with ItemNameBytes beforehand.
HRESULT StoreName(DatabaseItem& item, const std::string& name) {
  CoTaskMemFree(item.name);
  item.name = nullptr;
  return SetItemNameFromLegacy(&item.name, name);
}

} // namespace

// Reads the number in front of a colon: "3:x" gives 3. Text without a colon, a negative number or
// one from 255 up gives 8, and a colon with no number before it gives 0.
int CategoryNumber(const char* text) {
  const char* colon = std::strchr(text, ':');
  if (!colon) return 8;
  const int n = std::atoi(text);
  return n < 0 || n >= 255 ? 8 : n;
}

// Picks an icon index by searching the name for known words, after dropping tabs, raising letters
// to upper case and reducing runs of spaces to one. A name with no known word gives 8.
int ClassifyDrumIcon(const std::string& raw) {
  std::string name;
  for (char c : raw) {
    if (c == '\t') continue;
    name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  // Removes one space of a pair until no pair is left, so three spaces take two rounds.
  for (std::size_t at; (at = name.find("  ")) != std::string::npos;) name.erase(at, 1);
  struct Group {
    int icon;
    std::vector<const char*> words;
  };
  // The first group with a hit wins, so the order counts. Open hi-hats stand before the general
  // ones because "HI-HAT" is also found in "HI-HAT OPEN"; that name gives 5, while "HI-HAT PEDAL"
  // gives 4.
  static const Group kGroups[] = {
      {1, {"KICK"}},
      {2, {"SNARE", "RIM"}},
      {3, {"CYMBAL"}},
      {5, {"HI-HAT OPEN", "HIHAT OPEN"}},
      {4, {"HI-HAT", "HIHAT", "HI-HAT CLOSE", "HIHAT CLOSE"}},
      {6, {"TOM"}},
      {7, {"SURDO", "HI Q", "WHIP SLAP", "SCRATCH", "METRONOME", "BRUSH", "CASTANET", "STICK",
           "TAMBOURINE", "COWBELL", "BONGO", "CONGA", "TIMBALE", "AGOGO", "CABASA", "MARACAS",
           "WHISTLE", "GUIRO", "CLAVES", "WOOD BLOCK", "CUICA", "TRIANGLE", "SHAKER", "BELL",
           "VIBRASLAP", "GRAN CASSA"}},
  };
  for (const Group& g : kGroups)
    for (const char* w : g.words)
      if (name.find(w) != std::string::npos) return g.icon;
  return 8;
}

// Only the first registered manager is used. Its module path is cut at the last '/', so "/a/b/m"
// gives "/a/b". No manager, no path or no slash gives an empty string.
std::string FindIconLibraryFolder() {
  // The manager registers itself under this key; its module's folder holds the libraries.
  const std::vector<std::string> managers =
      registry::SubkeyNames(HKEY_LOCAL_MACHINE, kDatabaseManagerKey);
  if (managers.empty()) return {};
  const std::string path =
      registry::ReadString(HKEY_CLASSES_ROOT, "CLSID\\" + managers.front() + "\\InprocServer32", "")
          .value_or("");
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

HICON LoadGroupIcon(int id) {
  // A small keyboard: white keys with black ones, framed in the group's colour.
  static constexpr std::uint32_t kColours[9] = {0xFF2060C0, 0xFFC04020, 0xFF20A040,
                                                0xFF8040C0, 0xFFC0A020, 0xFF20A0A0,
                                                0xFFA02080, 0xFF606060, 0xFF404040};
  // Ids 1000 to 1008 select colours 0 to 8; the clamp keeps other ids inside the table.
  const int group = std::clamp(id - 1000, 0, 8);
  std::vector<std::uint32_t> pixels(256, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      std::uint32_t& p = pixels[static_cast<std::size_t>(y * 16 + x)];
      const bool frame = x == 0 || y == 0 || x == 15 || y == 15;
      // Black keys fill columns 2, 5, 8, 11 and 14 of rows 3 to 8. The frame is tested before them
      // and wins at the edges.
      const bool blackKey = y >= 3 && y < 9 && x % 3 == 2;
      p = frame ? kColours[group] : blackKey ? 0xFF000000 : 0xFFFFFFFF;
    }
  }
  return CreateIconFromPixels(16, 16, std::move(pixels));
}

// Releases what each plug-in's GetInfo handed over. The strings go before the array that holds
// them, and the count is used only when there is an array.
CQeltCustomDBDoc::~CQeltCustomDBDoc() {
  for (PluginRecord& record : m_plugins) {
    CoTaskMemFree(record.info.name);
    DestroyIcon(record.info.pictures[0]);
    DestroyIcon(record.info.pictures[1]);
    for (BYTE s = 0; record.info.strings && s < record.info.stringCount; ++s)
      CoTaskMemFree(record.info.strings[s]);
    CoTaskMemFree(record.info.strings);
  }
}

// No reference is added: the pointer is good only as long as the caller holds an interface of this
// object. VoiceDocument in the page module casts it back.
HRESULT CQeltCustomDBDoc::GetSelf(void** self) {
  if (!self) return E_POINTER;
  *self = this;
  return S_OK;
}

HRESULT CQeltCustomDBDoc::Initialize(IUnknown* site) {
  m_site = com::ComPtr<IUnknown>(site);
  m_tablesOpen = true;
  return S_OK;
}

// Lets go of the site only. m_tablesOpen stays set, so items can still be named afterwards, with a
// null site passed to the message describer.
HRESULT CQeltCustomDBDoc::Terminate() {
  m_site = nullptr;
  return S_OK;
}

// ---- Naming -----------------------------------------------------------------------------------

HRESULT CQeltCustomDBDoc::GetItemInfo(DatabaseItem* item) {
  if (!item) return E_INVALIDARG;
  return com::CallAtBorder([&]() -> HRESULT {
    // Comes before the check for open tables, because the database's own name and icon need none
    // of them.
    if (item->kind & DBK_DESCRIBE) {
      if (FAILED(StoreName(*item, kVoicevaultName))) return E_OUTOFMEMORY;
      if (item->kind & DBK_ICON) {
        const int n = CategoryNumber(kVoicevaultCategory);
        item->icon = LoadGroupIcon(n <= 7 ? 1000 + n : 1008);
      }
      return S_OK;
    }
    // With closed tables the result still tells items of a known sort (E_FAIL) from those that
    // could not be named in any case (E_INVALIDARG).
    if (!m_tablesOpen) {
      const DWORD flags = item->value.flags;
      return flags & (DBV_PATCH | kControllerFlags | DBV_SYSEX) || (item->kind & kKindPreset)
                 ? E_FAIL
                 : E_INVALIDARG;
    }
    // Has to precede the flag tests: a preset value carries DBV_PATCH too and would otherwise be
    // named as a voice.
    if (item->kind & kKindPreset) {
      if (FAILED(StoreName(*item, "---"))) return E_OUTOFMEMORY;
      return S_DBITEM_GENERATED;
    }
    if (item->value.flags & DBV_PATCH) return DescribePatchItem(*item);
    if (item->value.flags & kControllerFlags) return DescribeControllerItem(*item);
    if (item->value.flags & DBV_SYSEX) return DescribeSysexItem(*item);
    return E_INVALIDARG;
  });
}

// Works in both directions. With kKindByName the item's name is looked up and the patch bytes, and
// for drums the key, are written into the item; otherwise the name is found from the numbers. A
// name the tables do not know leaves the numbers untouched and ends in the generated text.
HRESULT CQeltCustomDBDoc::DescribePatchItem(DatabaseItem& item) const {
  BYTE* d = item.value.data.bytes;
  const bool drum = item.kind & DBK_DRUM;
  const bool byName = (item.kind & kKindByName) && item.name;
  HRESULT result = S_OK;
  std::string name;
  if (byName) {
    name = ItemNameBytes(item);
    if (drum) {
      if (const auto found = lookups::DrumKeyForName(name)) {
        d[0] = found->first.msb;
        d[1] = found->first.lsb;
        d[2] = found->first.program;
        item.drumKey = found->second;
      } else {
        name.clear();
      }
    } else if (const auto patch = lookups::PatchForVoiceName(name)) {
      d[0] = patch->msb;
      d[1] = patch->lsb;
      d[2] = patch->program;
    } else {
      name.clear();
    }
  } else if (drum) {
    name = lookups::DrumKeyName(d[0], d[1], d[2], item.drumKey);
  } else {
    name = lookups::VoiceNameForPatch(d[0], d[1], d[2]);
  }
  // S_DBITEM_GENERATED tells the caller that the text is made up here and not a table name. It
  // also keeps the item from getting an icon below.
  if (name.empty()) {
    name = drum ? FormatText("No Drum Key : %d", static_cast<int>(item.drumKey)) : "Silence";
    result = S_DBITEM_GENERATED;
  }
  // A name may carry its icon index after a comma: "Abc,12" is stored as "Abc" and asks for icon
  // 12.
  std::string iconText;
  if (const std::size_t comma = name.find(','); comma != std::string::npos) {
    iconText = name.substr(comma + 1);
    name.resize(comma);
  }
  if ((item.kind & DBK_ICON) && result == S_OK) {
    int index;
    // An index given in the name comes first, then the drum words. For other voices msb 0 uses the
    // program in groups of eight, so program 25 gives 3; msb 126 or 127 gives 17 and the remaining
    // banks 16.
    if (!iconText.empty())
      index = std::atoi(iconText.c_str());
    else if (drum)
      index = ClassifyDrumIcon(name);
    else
      index = d[0] == 0 ? d[2] / 8 : (d[0] == 126 || d[0] == 127) ? 17 : 16;
    const std::string library =
        FindIconLibraryFolder() + (drum ? "/DMDrumIcon.lib" : "/DMPatchIcon.lib");
    item.icon = LoadLibraryIcon(library, index);
    // Returns before StoreName, so a missing icon leaves the item's name as it came. Numbers found
    // by name have already been written by then.
    if (!item.icon) return E_FAIL;
  }
  if (FAILED(StoreName(item, name))) return E_OUTOFMEMORY;
  return result;
}

// A known name fills in the numbers, and otherwise the numbers give the name. If the name is
// unknown, the text below is made from the bytes the item came with.
HRESULT CQeltCustomDBDoc::DescribeControllerItem(DatabaseItem& item) const {
  BYTE* d = item.value.data.bytes;
  const ControllerKind kind = KindOf(item.value.flags);
  std::string name;
  if ((item.kind & kKindByName) && item.name) {
    if (const auto numbers = lookups::ControllerForName(kind, ItemNameBytes(item))) {
      d[0] = numbers->first;
      d[1] = numbers->second;
      name = ItemNameBytes(item);
    }
  } else {
    name = lookups::ControllerName(kind, d[0], d[1]);
  }
  if (!name.empty()) return FAILED(StoreName(item, name)) ? E_OUTOFMEMORY : S_OK;
  // Numbers the tables do not name get a text made of them.
  switch (kind) {
    // A control change has a single number, so only the first byte is used here, whereas the other
    // two kinds show both.
    case ControllerKind::ControlChange:
      name = FormatText("%s %d", ControlChangeName(d[0]), d[0]);
      break;
    case ControllerKind::Rpn: name = FormatText("RPN (MSB:%d,LSB:%d)", d[0], d[1]); break;
    case ControllerKind::Nrpn: name = FormatText("NRPN (MSB:%d,LSB:%d)", d[0], d[1]); break;
  }
  return FAILED(StoreName(item, name)) ? E_OUTOFMEMORY : S_DBITEM_GENERATED;
}

HRESULT CQeltCustomDBDoc::DescribeSysexItem(DatabaseItem& item) const {
  std::string name;
  if (item.value.data.buffer && item.value.length) {
    CSysexDescriber describer(item.value, m_site.Get(), item.eventId);
    // A given name is applied to the message before it is described, so the text returned belongs
    // to the changed message. The step flags go on to Describe, and an item without bytes skips
    // both.
    if ((item.kind & kKindByName) && item.name) describer.ApplyText(ItemNameBytes(item));
    name = describer.Describe(item.kind & (kStepUp | kStepDown));
  }
  if (!name.empty()) return FAILED(StoreName(item, name)) ? E_OUTOFMEMORY : S_OK;
  // Without a description the bytes themselves become the name: 43 10 gives "SysEx: 43 10".
  name = "SysEx:";
  for (unsigned char b : BufferBytes(item.value)) name += FormatText(" %02X", b);
  return FAILED(StoreName(item, name)) ? E_OUTOFMEMORY : S_DBITEM_GENERATED;
}

// ---- Pages and selection ----------------------------------------------------------------------

HRESULT CQeltCustomDBDoc::GetItemPage(DatabaseItem* item, CLSID* page, IUnknown** object) {
  if (!item || !page || !object) return E_INVALIDARG;
  *object = nullptr;
  return com::CallAtBorder([&]() -> HRESULT {
    // The whole kind is compared, not single bits as in SelectItem, so a combination of kinds ends
    // in the default branch.
    switch (item->kind) {
      case DBK_VOICES: *page = CLSID_VVVoiceListPage; break;
      case DBK_CONTROLLERS: *page = CLSID_VVControllerListPage; break;
      case DBK_SYSEX_TEMPLATES: *page = CLSID_VVSysexTemplatePage; break;
      case kKindSysexData: {
        // The page for a message depends on its content, so the value becomes current first and
        // the describer looks at the document's copy. m_pageItem is what CSysexDataView starts
        // from. The current value stays replaced even when no page is found.
        m_pageItem = *item;
        SetCurrentItemData(item->value);
        ItemValue& current = const_cast<ItemValue&>(m_currentValue.Get());
        const int dataKind =
            m_tablesOpen ? CSysexDescriber(current, m_site.Get(), item->eventId).GetDataKind() : 1;
        // Kind 1 means there is no page, and closed tables count as that. Kind 2 opens the letter
        // editor, 3 the bitmap editor, and the others the selection list.
        if (dataKind == 1) return E_INVALIDARG;
        *page = dataKind == 2   ? CLSID_VVLetterPage
                : dataKind == 3 ? CLSID_VVBitmapPage
                                : CLSID_VVSysexDataPage;
        break;
      }
      default: return E_INVALIDARG;
    }
    // The query adds a reference that the caller has to release. The current id changes only once
    // this has succeeded.
    if (FAILED(QueryInterface(IVoicevaultSelf::kIid, reinterpret_cast<void**>(object))))
      return E_FAIL;
    m_currentId = item->id;
    return S_OK;
  });
}

HRESULT CQeltCustomDBDoc::SelectItem(DatabaseItem* item) {
  if (!item) return E_INVALIDARG;
  // The value must be stored before UpdateViews, since the views read it from the document when
  // they refresh.
  SetCurrentItemData(item->value);
  m_currentId = item->id;
  int hint = 0;
  // If several bits are set the first match decides. A kind without a match still reaches the
  // views, with hint 0.
  if (item->kind & DBK_VOICES) hint = kHintVoice;
  else if (item->kind & DBK_CONTROLLERS) hint = kHintController;
  else if (item->kind & (DBK_SYSEX_TEMPLATES | kKindSysexData)) hint = kHintSysex;
  else if (item->kind & kKindPreset) hint = kHintPreset;
  UpdateViews(hint);
  return S_OK;
}

// Names the document's current value, not the one in the item. The item's kind says what the
// caller expects, and a current value of another sort gives E_FAIL.
HRESULT CQeltCustomDBDoc::GetItemText(DatabaseItem* item) {
  if (!item) return E_INVALIDARG;
  return com::CallAtBorder([&]() -> HRESULT {
    const ItemValue& current = m_currentValue.Get();
    item->value.flags = current.flags;
    item->value.detail = nullptr;
    const DWORD kind = item->kind;
    if (kind & DBK_VOICES) {
      if (!(current.flags & DBV_PATCH)) return E_FAIL;
      std::copy_n(current.data.bytes, 3, item->value.data.bytes);
      return DescribePatchItem(*item);
    }
    if (kind & DBK_CONTROLLERS) {
      if (!(current.flags & kControllerFlags)) return E_FAIL;
      std::copy_n(current.data.bytes, 4, item->value.data.bytes);
      return DescribeControllerItem(*item);
    }
    if (kind & (DBK_SYSEX_TEMPLATES | kKindSysexData)) {
      if (!(current.flags & DBV_SYSEX)) return E_FAIL;
      // The caller gets its own copy of the message in task memory, so later edits in a page do
      // not reach it. If naming fails the copy is freed and the pointer cleared, leaving nothing
      // to release.
      if (FAILED(SetItemBuffer(item->value, m_currentValue.Bytes()))) return E_OUTOFMEMORY;
      const HRESULT named = DescribeSysexItem(*item);
      if (FAILED(named)) {
        CoTaskMemFree(item->value.data.buffer);
        item->value.data.buffer = nullptr;
      }
      return named;
    }
    if (kind & kKindPreset) {
      if (!(current.flags & DBV_PATCH)) return E_FAIL;
      std::copy_n(current.data.bytes, 3, item->value.data.bytes);
      return FAILED(StoreName(*item, "---")) ? E_OUTOFMEMORY : S_DBITEM_GENERATED;
    }
    // Other kinds succeed without a text; only the flags and the detail pointer have been changed.
    return S_OK;
  });
}

// Lists the controllers as items. The new list reaches the caller only after the last record, so a
// failure on the way leaves the output null.
HRESULT CQeltCustomDBDoc::EnumChildren(DatabaseItem* item, IDatabaseItemList** list) {
  if (!item || !list || !(item->kind & DBK_CONTROLLERS)) return E_INVALIDARG;
  *list = nullptr;
  return com::CallAtBorder([&]() -> HRESULT {
    com::ComPtr<CDMItemList> items = com::MakeObject<CDMItemList>();
    for (const lookups::ControllerInfo& c : lookups::ListControllers()) {
      DatabaseItem record;
      // The same coding as in CControllerView::Choices: 0x10001 gives an RPN with bytes 0 and 1.
      if (c.code < 0x10000) {
        record.value.flags = DBV_CONTROL_CHANGE;
        record.value.data.bytes[0] = static_cast<BYTE>(c.code);
      } else {
        record.value.flags = (c.code >> 16) == 1 ? DBV_RPN : DBV_NRPN;
        record.value.data.bytes[0] = static_cast<BYTE>(c.code >> 8);
        record.value.data.bytes[1] = static_cast<BYTE>(c.code);
        record.value.detail = NewItemPatch(c.minimum, c.maximum, c.defaultValue, c.useDataLsb);
      }
      if (FAILED(SetItemNameFromLegacy(&record.name, c.name))) {
        // The record is not in the list yet, so its range object has to be released here.
        if (record.value.detail) record.value.detail->Release();
        return E_OUTOFMEMORY;
      }
      items->Append(record);
    }
    *list = items.Detach();
    return S_OK;
  });
}

// ---- IQeltVoiceTable --------------------------------------------------------------------------

HRESULT CQeltCustomDBDoc::GetDatabaseInfo(VoiceDatabaseInfo* info) {
  if (!info) return E_INVALIDARG;
  *info = tables::DatabaseInfo();
  return S_OK;
}

HRESULT CQeltCustomDBDoc::GetParameterMap(const ParameterBlock** table, DWORD* count) {
  // The caller receives a pointer into the table itself and must neither change nor free it. The
  // kit and group queries work the same way.
  if (!table || !count) return E_INVALIDARG;
  *table = tables::ParameterMap().data();
  *count = static_cast<DWORD>(tables::ParameterMap().size());
  return S_OK;
}

HRESULT CQeltCustomDBDoc::GetEffectTypeTable(DWORD block, const EffectTypeRecord** table,
                                             DWORD* count) {
  if (!table || !count) return E_INVALIDARG;
  const std::span<const EffectTypeRecord> types = tables::EffectTypes(static_cast<int>(block));
  if (types.empty()) {
    // Both cases are errors, but only block 3 also clears the outputs. For other blocks without
    // types they stay as they were.
    if (block == 3) {
      *table = nullptr;
      *count = 0;
    }
    return E_INVALIDARG;
  }
  *table = types.data();
  *count = static_cast<DWORD>(types.size());
  return S_OK;
}

HRESULT CQeltCustomDBDoc::GetEffectCategoryName(DWORD index, OLECHAR** name) {
  if (!name) return E_INVALIDARG;
  // Index 255 succeeds without a name and leaves the output untouched, so the caller should have
  // set it to null.
  if (index == 255) return S_OK;
  const wchar_t* text = tables::EffectCategoryName(static_cast<int>(index));
  if (!text) return E_INVALIDARG;
  return SetItemName(name, text);
}

HRESULT CQeltCustomDBDoc::GetDrumKitTable(const KitRecord** table, DWORD* count) {
  if (!table || !count) return E_INVALIDARG;
  *table = tables::Kits().data();
  *count = static_cast<DWORD>(tables::Kits().size());
  return S_OK;
}

HRESULT CQeltCustomDBDoc::GetParameterGroupTable(const ParameterGroup** table, DWORD* count) {
  if (!table || !count) return E_INVALIDARG;
  *table = tables::ParameterGroups().data();
  *count = static_cast<DWORD>(tables::ParameterGroups().size());
  return S_OK;
}

HRESULT CQeltCustomDBDoc::QueryOption(DWORD option, DWORD* value) {
  // Option 0 is refused; every other option is answered with 0.
  if (option == 0 || !value) return E_INVALIDARG;
  *value = 0;
  return S_OK;
}

// Tells whether a patch names something playable, first among the voices and then among the drum
// kits. S_FALSE means neither; *lsb may have become 0 even then, because FindDrumKit falls back to
// that bank.
HRESULT CQeltCustomDBDoc::ResolveVoicePatch(BYTE msb, BYTE* lsb, BYTE program) {
  if (!lsb) return E_INVALIDARG;
  // The lookup gets copies, so the caller's lsb is replaced only when a voice is found. The names
  // "Silence" and "*****" do not count as one.
  BYTE l = *lsb;
  BYTE p = program;
  const std::string name = lookups::VoiceNameForPatch(msb, l, p);
  if (!name.empty() && name != "Silence" && name != "*****") {
    *lsb = l;
    return S_OK;
  }
  BYTE kitProgram = program;
  return FindDrumKit(msb, lsb, &kitProgram) == S_OK ? S_OK : S_FALSE;
}

// S_OK means the kit exists, S_FALSE that its bank exists without this program, and E_FAIL that
// there is no such bank. *program is only read.
HRESULT CQeltCustomDBDoc::FindDrumKit(BYTE msb, BYTE* lsb, BYTE* program) {
  if (!lsb || !program) return E_INVALIDARG;
  bool bank = false;
  for (const KitRecord& kit : tables::Kits()) {
    if (kit.msb != msb || kit.lsb != *lsb) continue;
    if (kit.program == *program) return S_OK;
    bank = true;
  }
  if (bank) return S_FALSE;
  // An unknown bank is tried again with lsb 0. If the only kit is 127, 0, 0, a request for 127, 5,
  // 0 ends with S_OK and *lsb set to 0. The inner call has lsb 0 already, so the recursion stops
  // after one level.
  if (*lsb != 0) {
    BYTE zero = 0;
    const HRESULT again = FindDrumKit(msb, &zero, program);
    if (again == S_OK || again == S_FALSE) {
      *lsb = 0;
      return again;
    }
  }
  return E_FAIL;
}

// Corrects an effect type in place rather than refusing it. A known pair stays, and a known msb
// with an unknown lsb gets lsb 0. An unknown msb becomes 0, or 64 when block 2 asks for 64 or
// more: 70, 3 turns into 64, 0. Block 3 fails before the pointers are looked at.
HRESULT CQeltCustomDBDoc::ValidateEffectType(DWORD block, BYTE* msb, BYTE* lsb) {
  if (block == 3) return E_FAIL;
  if (block > 4 || !msb || !lsb) return E_INVALIDARG;
  const std::span<const EffectTypeRecord> types = tables::EffectTypes(static_cast<int>(block));
  if (std::any_of(types.begin(), types.end(),
                  [&](const EffectTypeRecord& t) { return t.msb == *msb && t.lsb == *lsb; }))
    return S_OK;
  if (std::any_of(types.begin(), types.end(),
                  [&](const EffectTypeRecord& t) { return t.msb == *msb; })) {
    *lsb = 0;
    return S_OK;
  }
  *msb = block == 2 && *msb >= 64 ? 64 : 0;
  *lsb = 0;
  return S_OK;
}

// Each subkey name is read as a class id. Text that is not one gives GUID_NULL, and the record is
// dropped later if no object can be created from it.
void CQeltCustomDBDoc::LoadPluginList() {
  for (const std::string& name :
       registry::SubkeyNames(HKEY_LOCAL_MACHINE, "Software\\Corvane\\QeltPluginDatabase")) {
    PluginRecord record;
    record.clsid = com::ParseGuid(name.substr(0, 128)).value_or(GUID_NULL);
    m_plugins.push_back(record);
  }
}

HRESULT CQeltCustomDBDoc::GetPluginDatabaseInfo(PluginDatabaseInfo** array, DWORD* count) {
  if (!array || !count) return E_INVALIDARG;
  return com::CallAtBorder([&]() -> HRESULT {
    // While no plug-in has been kept, each call reads the registry again. Once there is one, the
    // stored records are reused.
    if (m_plugins.empty()) {
      LoadPluginList();
      // Each plug-in describes itself once; one that cannot is dropped for good.
      for (auto it = m_plugins.begin(); it != m_plugins.end();) {
        com::ComPtr<IQeltPluginDatabase> plugin;
        PluginDatabaseInfo info{};
        if (FAILED(CoCreateInstance(it->clsid, nullptr, CLSCTX_INPROC_SERVER,
                                    IQeltPluginDatabase::kIid, plugin.PutVoid())) ||
            FAILED(plugin->GetInfo(&info))) {
          // erase returns the next record, so the iterator must not be advanced again.
          it = m_plugins.erase(it);
          continue;
        }
        // The record takes over the names, strings and pictures from GetInfo, and the destructor
        // frees them.
        it->info = info;
        ++it;
      }
    }
    *count = static_cast<DWORD>(m_plugins.size());
    *array = static_cast<PluginDatabaseInfo*>(
        CoTaskMemAlloc(std::max<std::size_t>(m_plugins.size(), 1) * sizeof(PluginDatabaseInfo)));
    // Room for at least one entry is requested, so an empty list still gives an array, and null
    // can only mean that memory ran out.
    if (!*array) return E_OUTOFMEMORY;
    // The caller owns what it receives: names, strings and pictures are copied for it.
    for (std::size_t i = 0; i < m_plugins.size(); ++i) {
      const PluginDatabaseInfo& own = m_plugins[i].info;
      PluginDatabaseInfo& out = (*array)[i];
      // CoTaskMemAlloc does not clear its memory. The nulls must be in place first, because the
      // copies below are skipped for parts a plug-in does not have.
      out = PluginDatabaseInfo{};
      std::copy_n(own.reserved, 3, out.reserved);
      if (own.name) SetItemName(&out.name, own.name);
      for (int p = 0; p < 2; ++p)
        if (own.pictures[p])
          out.pictures[p] = CreateIconFromPixels(own.pictures[p]->width, own.pictures[p]->height,
                                                 own.pictures[p]->pixels);
      if (own.strings && own.stringCount) {
        out.strings =
            static_cast<OLECHAR**>(CoTaskMemAlloc(own.stringCount * sizeof(OLECHAR*)));
        if (out.strings) {
          // Set only when the array exists, so the count never promises strings that are not
          // there.
          out.stringCount = own.stringCount;
          for (BYTE s = 0; s < own.stringCount; ++s) {
            // An entry without text, or one whose copy fails, stays null in its place and the
            // later strings keep their positions.
            out.strings[s] = nullptr;
            if (own.strings[s]) SetItemName(&out.strings[s], own.strings[s]);
          }
        }
      }
    }
    return S_OK;
  });
}

HRESULT CQeltCustomDBDoc::CreatePluginDatabases(const LONG* indices, DWORD count) {
  // The information block has no plug-in slots: no plug-in voices are ever merged.
  return E_FAIL;
}

} // namespace devicedb
