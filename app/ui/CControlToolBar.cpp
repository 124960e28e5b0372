/*
 * Hosts an outside COM control inside a tool bar, with calls running both ways. The bar drives the
 * control through its palette interface, while the control reaches the bar only through a
 * reference-counted site holding a plain back pointer. Create must succeed before state passes
 * either way; until then the palette pointer is null and the state and docking calls do nothing.
 */
#include "app/ui/CControlToolBar.h"

#include "app/ui/TransportBarInterfaces.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Guid.h"
#include "platform/registry/Registry.h"

namespace app {

/// The site the control calls; it outlives the bar only as a dead end (the bar detaches it).
class NotePaletteSite final : public com::ComObject<INotePaletteSite> {
 public:
  explicit NotePaletteSite(CControlToolBar* bar) : m_bar(bar) {}
  void Detach() { m_bar = nullptr; }

  HRESULT Close() override {
    if (!m_bar || !m_bar->m_hasOwner) return E_FAIL;
    m_bar->m_owner.hideBar();
    return S_OK;
  }
  HRESULT StateChanged(LONG flag) override {
    if (!m_bar || !m_bar->m_hasOwner) return E_FAIL;
    // Only flag 0 makes the owner fetch the state; other values are acknowledged and ignored.
    if (flag == 0) m_bar->m_owner.takeState();
    return S_OK;
  }

 private:
  CControlToolBar* m_bar;
};

namespace {

constexpr DWORD kClassContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

} // namespace

CControlToolBar::CControlToolBar(QWidget* parent)
    : CTbToolBar(true, parent), m_site(com::MakeObject<NotePaletteSite>(this)), m_face(new QWidget(this)) {
  setObjectName("59392");
  addWidget(m_face);
}

CControlToolBar::~CControlToolBar() {
  // Detaching comes first, because the control may still call its site while it is being released;
  // such calls then get E_FAIL instead of reaching a half-destroyed bar.
  m_site->Detach();
  m_palette.Reset();
  m_control.Reset();
}

bool CControlToolBar::Create() {
  const std::vector<std::string> names = registry::SubkeyNames(HKEY_LOCAL_MACHINE, kControlKey);
  if (names.empty()) return false;
  // Only the first subkey is tried: if its name is no GUID, creation fails even when others
  // follow.
  const std::optional<GUID> clsid = com::ParseGuid(names.front());
  if (!clsid || FAILED(com::CreateInstance(*clsid, m_control, kClassContext)) || !m_control) return false;
  // The face is the control's parent: it lays the palette out inside the bar.
  if (FAILED(m_control->SetSite(static_cast<IUnknown*>(m_site.Get()), reinterpret_cast<HWND>(m_face))) ||
      FAILED(m_control.As(m_palette)) || !m_palette) {
    // Both pointers are dropped so that a half-connected control counts as none.
    m_palette.Reset();
    m_control.Reset();
    return false;
  }
  SIZE size{};
  // A failed size query is tolerated: the bar still works, with the face's size left unset.
  if (SUCCEEDED(m_palette->GetSize(LM_HORZDOCK, &size))) m_face->setFixedSize(size.cx, size.cy);
  return true;
}

void CControlToolBar::SetOwnerFrame(Owner owner) {
  m_owner = std::move(owner);
  m_hasOwner = true;
}

bool CControlToolBar::GetState(NotePaletteState& state) const {
  PackedNotePalette bytes{};
  // On failure the caller's state stays untouched.
  if (!m_palette || FAILED(m_palette->GetState(bytes.data()))) return false;
  state = UnpackState(bytes);
  return true;
}

void CControlToolBar::SetState(const NotePaletteState& state) {
  if (!m_palette) return;
  const PackedNotePalette bytes = PackState(state);
  m_palette->SetState(bytes.data());
}

void CControlToolBar::OnFloat() {
  if (m_palette) m_palette->OnFloat();
}

void CControlToolBar::OnDock() {
  // Only the orientation is passed on, so a vertical bar reports left alignment at either side.
  if (m_palette) m_palette->OnDock(orientation() == Qt::Vertical ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP);
}

} // namespace app
