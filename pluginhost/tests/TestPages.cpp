/*
 * Builds scripted property pages on QWidgets and makes them creatable through COM for as long as a
 * test keeps their class registered. PageClass stores a PageKind for good and registers a
 * PageFactory, which hands that same kind to the TestPage objects it creates. The pages look up
 * their switches in the shared kind when a call arrives, so a test can alter a live page, and they
 * append their calls to one process-wide log. A successful Activate also enters the page in a map
 * by class id, through which LastActivated finds it. These statics have no lock.
 */
#include "pluginhost/tests/TestPages.h"

#include "platform/com/ComRuntime.h"
#include "platform/com/TaskMemory.h"

#include <QPointer>
#include <QWidget>

#include <cstring>
#include <deque>
#include <map>

namespace pagetest {
namespace {

constexpr DWORD kResizeRequest = 0x10000000;
constexpr UINT kKeyDown = 0x100;
constexpr UINT kChar = 0x102;

// The pointers hold no reference: Activate writes an entry and the page's destructor takes it out,
// while Deactivate leaves it in place.
std::map<GUID, TestPageControl*>& LastPages() {
  static std::map<GUID, TestPageControl*> pages;
  return pages;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// The copy comes from the COM task allocator because the caller of GetPageInfo frees the strings
// with CoTaskMemFree. The extra element holds the terminator, so "Page" takes five wchar_t.
LPOLESTR TaskCopy(const std::wstring& text) {
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (copy) std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  return copy;
}

class TestPage final : public com::ComObject<IPropertyPage>, public TestPageControl {
 public:
  TestPage(const CLSID& clsid, PageKind& kind) : m_clsid(clsid), m_kind(kind) {
    // The size is copied, unlike the switches, so AskResize on one page leaves its siblings and
    // the kind alone.
    m_size = kind.size;
  }

  HRESULT SetPageSite(IPropertyPageSite* site) override {
    Log("SetPageSite", site ? "site" : "none");
    if (m_site) m_site->Release();
    m_site = site;
    if (m_site) m_site->AddRef();
    return S_OK;
  }
  HRESULT Activate(HWND parent, const RECT* rect, BOOL) override {
    Log("Activate", std::to_string(rect->left) + "," + std::to_string(rect->top) + "," +
                        std::to_string(rect->right - rect->left) + "x" +
                        std::to_string(rect->bottom - rect->top));
    if (m_kind.failActivate) return E_FAIL;
    // The window handle carries a QWidget pointer here, not a native window. The new child stays
    // hidden until Show is called.
    m_widget = new QWidget(reinterpret_cast<QWidget*>(parent));
    m_widget->setObjectName(QString::fromWCharArray(m_kind.title.c_str()));
    // A child widget does not paint its palette's Window colour unless it fills its own
    // background.
    m_widget->setAutoFillBackground(true);
    QPalette palette = m_widget->palette();
    palette.setColor(QPalette::Window, m_kind.color);
    m_widget->setPalette(palette);
    m_widget->setFocusPolicy(Qt::StrongFocus);
    m_widget->setGeometry(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    LastPages()[m_clsid] = this;
    return S_OK;
  }
  HRESULT Deactivate() override {
    Log("Deactivate");
    if (m_kind.refuseDeactivate) return E_FAIL;
    // Deleting the widget resets the QPointer, so a later Show gives E_UNEXPECTED and the
    // destructor's delete has nothing left to do.
    delete m_widget.data();
    return S_OK;
  }
  HRESULT GetPageInfo(PROPPAGEINFO* info) override {
    Log("GetPageInfo");
    info->pszTitle = TaskCopy(m_kind.title);
    info->pszDocString = TaskCopy(m_kind.docString);
    info->pszHelpFile = TaskCopy(m_kind.helpFile);
    info->size = SIZE{m_size.width(), m_size.height()};
    info->dwHelpContext = 7;
    return S_OK;
  }
  HRESULT SetObjects(ULONG count, IUnknown**) override {
    Log("SetObjects", std::to_string(count));
    // A count of 0, which takes the objects away, succeeds even with failSetObjects on.
    return count && m_kind.failSetObjects ? E_FAIL : S_OK;
  }
  HRESULT Show(UINT command) override {
    Log("Show", std::to_string(command));
    if (!m_widget) return E_UNEXPECTED;
    m_widget->setVisible(command != 0);
    return S_OK;
  }
  HRESULT Move(const RECT* rect) override {
    Log("Move", std::to_string(rect->right - rect->left) + "x" +
                    std::to_string(rect->bottom - rect->top));
    if (m_widget)
      m_widget->setGeometry(rect->left, rect->top, rect->right - rect->left,
                            rect->bottom - rect->top);
    return S_OK;
  }
  HRESULT IsPageDirty() override { return m_dirty ? S_OK : S_FALSE; }
  HRESULT Apply() override {
    Log("Apply");
    // Failed attempts count too, and they leave the page dirty.
    ++m_applied;
    if (m_kind.failApply) return E_FAIL;
    m_dirty = false;
    return S_OK;
  }
  HRESULT Help(LPCOLESTR folder) override {
    Log("Help", Narrow(folder ? folder : L""));
    return m_kind.helpFile.empty() ? S_OK : E_NOTIMPL;
  }
  HRESULT TranslateAccelerator(MSG* message) override {
    Log("Key", std::to_string(message->message) + " " + std::to_string(message->wParam));
    // With consumedKey 65, a key-down of 65 logs "Key 256 65" and gives S_OK; a key-up of 65 gives
    // S_FALSE. A consumedKey of 0 consumes nothing.
    const bool keyOrChar = message->message == kKeyDown || message->message == kChar;
    return keyOrChar && m_kind.consumedKey && message->wParam == m_kind.consumedKey ? S_OK
                                                                                  : S_FALSE;
  }

  HRESULT MakeDirty() override {
    // The flag is set first, so a host that asks IsPageDirty from inside OnStatusChange already
    // gets S_OK.
    m_dirty = true;
    return m_site ? m_site->OnStatusChange(PROPPAGESTATUS_DIRTY) : E_FAIL;
  }
  HRESULT AskResize(QSize size) override {
    m_size = size;
    return m_site ? m_site->OnStatusChange(kResizeRequest) : E_FAIL;
  }
  QWidget* Widget() override { return m_widget; }
  IPropertyPageSite* Site() override { return m_site; }
  int Applied() const override { return m_applied; }

 protected:
  ~TestPage() override {
    Log("Release");
    auto& last = LastPages();
    // The entry may belong by now to a page of the same class activated later, which must stay
    // findable.
    if (auto it = last.find(m_clsid); it != last.end() && it->second == this) last.erase(it);
    delete m_widget.data();
    if (m_site) m_site->Release();
  }

 private:
  void Log(const char* method, const std::string& arg = {}) {
    CallLog().push_back(Narrow(m_kind.title) + ":" + method + (arg.empty() ? "" : " " + arg));
  }

  CLSID m_clsid;
  PageKind& m_kind;
  QSize m_size;
  QPointer<QWidget> m_widget;
  IPropertyPageSite* m_site = nullptr;
  bool m_dirty = false;
  int m_applied = 0;
};

class PageFactory final : public com::ComObject<IClassFactory> {
 public:
  PageFactory(const CLSID& clsid, PageKind& kind) : m_clsid(clsid), m_kind(kind) {}
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    com::ComPtr<TestPage> page = com::MakeObject<TestPage>(m_clsid, m_kind);
    // The query takes the caller's reference and the local pointer then drops its own, so a page
    // lacking the interface is destroyed here.
    return page->QueryInterface(iid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  CLSID m_clsid;
  PageKind& m_kind;
};

CLSID NextClsid() {
  static unsigned counter = 0;
  CLSID clsid = com::GuidLiteral("{5A0E1000-0000-4000-8000-000000000000}");
  // The counter goes into the second group of the id: the first class gets 0001 there, the next
  // 0002.
  clsid.Data2 = static_cast<unsigned short>(++counter);
  return clsid;
}

// Live pages may outlast their class's registration, so kinds stay for the process.
PageKind* KeepKind(PageKind kind) {
  // A deque does not move its elements when it grows at the end, so the references held by
  // factories and pages stay valid.
  static std::deque<PageKind> kinds;
  return &kinds.emplace_back(std::move(kind));
}

} // namespace

PageKind MakeKind(const wchar_t* title, QColor colour, QSize size) {
  PageKind kind;
  kind.title = title;
  kind.docString = std::wstring(title) + L" page";
  kind.color = colour;
  kind.size = size;
  return kind;
}

std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}

std::vector<std::string> CallsStartingWith(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& call : CallLog())
    if (call.rfind(prefix, 0) == 0) out.push_back(call);
  return out;
}

PageClass::PageClass(PageKind kind) : m_clsid(NextClsid()), m_kind(KeepKind(std::move(kind))) {
  // COM keeps its own reference to the factory, so the temporary pointer may end with this
  // statement.
  CoRegisterClassObject(m_clsid, com::MakeObject<PageFactory>(m_clsid, *m_kind).Get(),
                        CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie);
}

PageClass::~PageClass() { CoRevokeClassObject(m_cookie); }

TestPageControl* LastActivated(const CLSID& clsid) {
  auto it = LastPages().find(clsid);
  return it == LastPages().end() ? nullptr : it->second;
}

namespace {

HRESULT ListPages(const std::vector<CLSID>& ids, CAUUID* pages) {
  pages->cElems = static_cast<ULONG>(ids.size());
  // The additional byte keeps the request above zero for an empty list; two ids ask for 33 bytes.
  pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID) * ids.size() + 1));
  for (std::size_t i = 0; i < ids.size(); ++i) pages->pElems[i] = ids[i];
  return S_OK;
}

} // namespace

HRESULT PagedObject::GetPages(CAUUID* pages) {
  return failGetPages ? E_FAIL : ListPages(m_pages, pages);
}

HRESULT PagedPlugin::GetPages(CAUUID* pages) { return ListPages(m_pages, pages); }

} // namespace pagetest
