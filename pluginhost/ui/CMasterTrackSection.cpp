/*
 * Loads the master-track plug-in, embeds its first property page in a Qt widget and relays view
 * changes to that page. AttachPlugin has to come before LoadMasterPlugin, which connects the
 * plug-in, embeds the page and only then reads the lists behind the menus. m_extension is the
 * page's control interface and doubles as the sign that a page is present; calls that need it do
 * nothing, or return false or null, without it. Menu commands index the item and entry lists,
 * whereas row queries index m_active, which has its own order.
 */
#include "pluginhost/ui/CMasterTrackSection.h"

#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/WideText.h"
#include "pluginhost/ui/CPageHostDlg.h"
#include "pluginsdk/pages/PageHost.h"
#include "song/IClipboard.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace pluginui {
namespace {

// The page's own border lies outside the strip.
const QMargins kPageOverhang(-2, -2, -2, -2);

// Takes over a string the plug-in allocated: it is freed here and the caller's pointer cleared, so
// it cannot be freed twice. Null gives an empty string.
std::string TakeText(LPOLESTR& text) {
  std::string converted = text ? com::ToUtf8(text) : std::string();
  CoTaskMemFree(text);
  text = nullptr;
  return converted;
}

// The number alone does not identify an action, since others in the menu may carry the same data;
// the "command" property marks those made by InsertCommand.
QAction* FindCommand(const QMenu& menu, int id) {
  for (QAction* action : menu.actions())
    if (action->data().toInt() == id && action->property("command").toBool()) return action;
  return nullptr;
}

void RemoveCommands(QMenu& menu, int first) {
  // The inner loop repeats per id, so duplicates of a command go too. Deleting is needed because
  // removeAction only takes the action out of the menu.
  for (int id = first; id < first + kMaxMenuCommands; ++id)
    while (QAction* action = FindCommand(menu, id)) {
      menu.removeAction(action);
      delete action;
    }
}

QAction* InsertCommand(QMenu& menu, int position, int id, const std::string& text) {
  auto* action = new QAction(QString::fromStdString(text), &menu);
  action->setData(id);
  action->setProperty("command", true);
  action->setObjectName(QString::number(id));
  const QList<QAction*> actions = menu.actions();
  // A null "before" action makes Qt append, so a negative position or one past the end puts the
  // command last.
  menu.insertAction(position >= 0 && position < actions.size() ? actions.at(position) : nullptr,
                    action);
  return action;
}

} // namespace

CMasterTrackSection::CMasterTrackSection(QWidget* parent)
    : QWidget(parent),
      m_host(new pluginpages::PageHost([] {
        pluginpages::PageHostOptions options;
        options.pageMargins = kPageOverhang;
        return options;
      }(), this)),
      m_runDialog([](CPageHostDlg& dialog) { dialog.RunModal(); }) {
  m_host->setAutoFillBackground(false);
}

// The page goes before the group that holds its plug-in. The host widget is a Qt child and is
// destroyed only later, in the base destructor, so its pages must be cleared explicitly here.
CMasterTrackSection::~CMasterTrackSection() {
  m_extension = nullptr;
  m_host->ClearPages();
  const std::lock_guard lock(m_lock);
  m_group.reset();
}

bool CMasterTrackSection::AttachPlugin(IMasterTrackOwner* owner) {
  const std::lock_guard lock(m_lock);
  m_group = std::make_unique<CMasterTrackGroup>(owner);
  return true;
}

bool CMasterTrackSection::LoadMasterPlugin() {
  if (!m_group) return false;
  pluginclients::CPluginGroup& group = m_group->Group();
  group.LoadFromRegistry(kMasterTrackKey);
  const pluginclients::CPluginItem* registered = nullptr;
  // The first match wins, ignoring case. Comparing sizes first rejects a name with an embedded
  // zero byte, at which strcasecmp would stop and report a match.
  for (pluginclients::CPluginItem* item : group.Registered().Items())
    if (!registered && item->displayName.size() == std::strlen(kMasterTrackName) &&
        strcasecmp(item->displayName.c_str(), kMasterTrackName) == 0)
      registered = item;
  if (!registered) return false;
  m_item = group.ConnectItem(*registered, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, MPMODE_PLAY);
  if (!m_item || !m_item->plugin) return false;
  com::ComPtr<ISpecifyPropertyPages> specify;
  if (FAILED(m_item->plugin.As(specify)) || !specify) return false;
  CAUUID pages{};
  if (FAILED(specify->GetPages(&pages))) return false;
  // EmbedPage receives a reference into the returned array, so the array may be freed only after
  // it returns.
  const bool embedded = pages.cElems > 0 && EmbedPage(pages.pElems[0]);
  CoTaskMemFree(pages.pElems);
  // Reading the lists only for an embedded page keeps the menus without entries after a failed
  // load.
  if (embedded) BuildLists();
  return embedded;
}

bool CMasterTrackSection::EmbedPage(REFCLSID page) {
  IUnknown* objects[] = {m_item->plugin.Get()};
  if (FAILED(m_host->AddPage(page, 1, objects))) return false;
  // The page itself must implement the control interface. A page without it could not follow the
  // view, so it is removed again.
  if (FAILED(m_host->Page(0)->page.As(m_extension)) || !m_extension) {
    m_host->ClearPages();
    return false;
  }
  // The strip takes the size the page asks for; resizeEvent then passes the area on to the host.
  const SIZE size = m_host->Page(0)->size;
  resize(size.cx, size.cy);
  // SW_SHOWNA shows the page without activating it. On failure the extension is dropped as well,
  // so that the other methods see no page.
  if (FAILED(m_host->ActivatePage(0, SW_SHOWNA))) {
    m_extension = nullptr;
    m_host->ClearPages();
    return false;
  }
  return true;
}

void CMasterTrackSection::BuildLists() {
  for (BYTE n = 0;; ++n) {
    MasterTrackText item;
    if (FAILED(m_extension->GetItem(n, &item))) break;
    const std::string text = TakeText(item.text);
    const std::size_t feed = text.find('\n');
    MasterTrackRecord record;
    record.id = item.id;
    record.label = text.substr(0, feed);
    // With "Tempo\nShow tempo\nmore" the first feed is at 5 and the next at 16, so the label is
    // "Tempo" and the menu text the 10 characters "Show tempo". Without a second feed the length
    // is huge and substr stops at the end of the text; without a first one both fields get the
    // whole text.
    record.menuText = feed == std::string::npos ? text : text.substr(feed + 1, text.find('\n', feed + 1) - feed - 1);
    m_items.push_back(record);
    // The index is a BYTE, so stepping past 255 would wrap to 0 and read the same items for ever.
    if (n == 255) break;
  }
  for (BYTE n = 0;; ++n) {
    MasterTrackText entry;
    if (FAILED(m_extension->GetEntry(n, &entry))) break;
    MasterTrackRecord record;
    record.id = entry.id;
    record.menuText = TakeText(entry.text);
    m_entries.push_back(record);
    if (n == 255) break;
  }
}

// Goes through the group rather than the page, so it needs AttachPlugin but no embedded page.
void CMasterTrackSection::NotifySong(tagMPMSG* message) {
  if (m_group) m_group->Group().FireNotify(message);
}

void CMasterTrackSection::SetPlayPosition(LONG tick) {
  if (m_group) m_group->Group().FireTime(tick);
}

void CMasterTrackSection::SetScale(LONG scale) {
  if (m_extension) m_extension->SetScale(scale);
}

void CMasterTrackSection::Scroll(LONG dx, LONG dy) {
  if (m_extension) m_extension->Scroll(dx, dy);
}

void CMasterTrackSection::OnViewPoint(LONG x, LONG y, DWORD flags) {
  if (m_extension) m_extension->OnViewPoint(x, y, flags);
}

// A null state or a missing page is ignored, so the three shortcuts below need no checks of their
// own.
void CMasterTrackSection::SendCommand(const MasterTrackViewState* state) {
  if (state && m_extension) m_extension->SetViewState(state);
}

// The `valid` bit names the one field that is set. Without it the plug-in could not tell this
// change from the defaults in the other fields.
void CMasterTrackSection::SendCommand1(WORD interval) {
  MasterTrackViewState state;
  state.interval = interval;
  state.valid = kViewStateInterval;
  SendCommand(&state);
}

void CMasterTrackSection::SendCommand2(BYTE playScroll) {
  MasterTrackViewState state;
  state.playScroll = playScroll;
  state.valid = kViewStatePlayScroll;
  SendCommand(&state);
}

void CMasterTrackSection::SendCommand4(BYTE scrollOff) {
  MasterTrackViewState state;
  state.scrollOff = scrollOff;
  state.valid = kViewStateScrollOff;
  SendCommand(&state);
}

int CMasterTrackSection::BuildItemMenu(QMenu& menu, int position) const {
  auto isActive = [this](DWORD id) {
    return std::any_of(m_active.begin(), m_active.end(),
                       [id](const MasterTrackRecord& r) { return r.id == id; });
  };
  // When each item already has its action, only the check marks are refreshed and 0 is returned,
  // as the menu did not grow. An empty item list takes this path too and leaves the menu alone.
  bool allFound = true;
  for (std::size_t n = 0; n < m_items.size(); ++n) {
    QAction* action = FindCommand(menu, kFirstItemCommand + static_cast<int>(n));
    if (!action) {
      allFound = false;
      break;
    }
    action->setCheckable(true);
    action->setChecked(isActive(m_items[n].id));
  }
  if (allFound) return 0;
  // A partial set is rebuilt whole: with three items and only 9000 and 9001 present, both are
  // removed, three are inserted and 3 is returned. `position` counts in the menu as it stands
  // after the removal.
  RemoveCommands(menu, kFirstItemCommand);
  for (std::size_t n = 0; n < m_items.size(); ++n) {
    QAction* action = InsertCommand(menu, position + static_cast<int>(n),
                                    kFirstItemCommand + static_cast<int>(n), m_items[n].menuText);
    action->setCheckable(true);
    action->setChecked(isActive(m_items[n].id));
  }
  return static_cast<int>(m_items.size());
}

// Unlike the item menu this is rebuilt on each call, and the count returned includes entries that
// were there before.
int CMasterTrackSection::BuildListMenu(QMenu& menu, int position) const {
  RemoveCommands(menu, kFirstEntryCommand);
  for (std::size_t n = 0; n < m_entries.size(); ++n)
    InsertCommand(menu, position + static_cast<int>(n), kFirstEntryCommand + static_cast<int>(n),
                  m_entries[n].menuText);
  return static_cast<int>(m_entries.size());
}

bool CMasterTrackSection::ToggleItem(int index, LONG* heightChange) {
  if (!m_extension || index < 0 || index >= static_cast<int>(m_items.size())) return false;
  const MasterTrackRecord& item = m_items[static_cast<std::size_t>(index)];
  auto active = std::find_if(m_active.begin(), m_active.end(),
                             [&](const MasterTrackRecord& r) { return r.id == item.id; });
  LONG height = 0;
  if (active != m_active.end()) {
    m_extension->DeactivateItem(item.id, &height);
    m_active.erase(active);
  } else {
    // A refused activation returns before m_active is changed, so the row list keeps to what the
    // plug-in accepted.
    if (FAILED(m_extension->ActivateItem(item.id, &height))) return false;
    MasterTrackRecord record = item;
    record.value = height;
    // The newest row goes to the front: switching on A and then B gives B, A. Row indexes
    // therefore shift with each activation and must not be kept across a toggle.
    m_active.insert(m_active.begin(), record);
  }
  if (heightChange) *heightChange = height;
  return true;
}

void CMasterTrackSection::EditItem(int index) {
  if (!m_extension || index < 0 || index >= static_cast<int>(m_entries.size())) return;
  DWORD words[4] = {};
  com::ComPtr<IUnknown> object;
  if (FAILED(m_extension->GetEntrySettings(m_entries[static_cast<std::size_t>(index)].id, words,
                                           object.Put())))
    return;
  CLSID page;
  static_assert(sizeof page == sizeof words);
  // The plug-in delivers the page's class id as four DWORDs. The assertion guarantees equal sizes,
  // and copying the bytes avoids reading the words through a pointer of another type.
  std::memcpy(&page, words, sizeof page);
  CPageHostDlg dialog(this);
  dialog.SetPage(page, object.Get());
  // `object` holds its reference until this method ends, so the settings object lives while the
  // modal dialog runs.
  m_runDialog(dialog);
}

LONG CMasterTrackSection::GetItemId(int index) const {
  return index >= 0 && index < static_cast<int>(m_active.size())
             ? static_cast<LONG>(m_active[static_cast<std::size_t>(index)].id)
             : -1;
}

// `index` counts active rows, not items. The outputs are left untouched when it is out of range.
bool CMasterTrackSection::GetItemLabel(int index, std::string& label, LONG& height) const {
  if (index < 0 || index >= static_cast<int>(m_active.size())) return false;
  label = m_active[static_cast<std::size_t>(index)].label;
  height = m_active[static_cast<std::size_t>(index)].value;
  return true;
}

// The plug-in's result is not examined; the returned pointer is the answer, so callers must test
// it for null.
com::ComPtr<IUnknown> CMasterTrackSection::GetHostedObject() const {
  com::ComPtr<IUnknown> object;
  if (m_extension) m_extension->GetObject(object.Put());
  return object;
}

bool CMasterTrackSection::CanPaste(song::IClipboard& clipboard) {
  return static_cast<bool>(song::CSongClipFormat(clipboard).GetStorage());
}

void CMasterTrackSection::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The host is in no layout, so it has to be fitted to the strip by hand on each resize.
  m_host->setGeometry(rect());
}

} // namespace pluginui
