/*
 * Serves as the mixer's property page in two layouts, chosen by m_compact, which has to be set
 * before Activate for the scroll buttons to be made. Activate builds the base page and its view,
 * then hands the view a callback; each content size the view reports comes back through
 * OnLayoutChanged, which sets the scroll bars and, in the compact layout, places the row.
 * Scrolling that row changes m_position and places the view again. Page sizes are worked out from
 * the document's part counts.
 */
#include "plugins/mixer/ui/page/CMainFrame.h"

#include "platform/com/TaskMemory.h"
#include "platform/registry/Registry.h"
#include "plugins/mixer/MixerSwitchesRegistry.h"
#include "plugins/mixer/ui/MixerResources.h"
#include "plugins/mixer/ui/window/CNerbMixerView.h"
#include "plugins/mixer/ui/window/PageLayout.h"
#include "pluginsdk/IBaseDocAccess.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace mixerui {

namespace {

constexpr int kScrollStep = 4;
constexpr int kScrollButtonWidth = 18;
constexpr WORD kThreeLooks = 0x8900;

// Without a screen the size is the invalid QSize of -1 by -1.
QSize ScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->size() : QSize();
}

int ScrollBarWidth() { return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

} // namespace

DWORD ReadPluginSetting(const char* name, DWORD fallback) {
  return registry::ReadDword(HKEY_CURRENT_USER, mixer::MixerSettingsKey(), name).value_or(fallback);
}

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

// Both interfaces share one reference count, so the AddRef here is matched by a Release through
// either pointer. Other ids, and a null `object`, are left to the base class.
HRESULT CMainFrame::QueryInterface(REFIID iid, void** object) {
  if (object && iid == IMixerPageMode::kIid) {
    *object = static_cast<IMixerPageMode*>(this);
    AddRef();
    return S_OK;
  }
  return CBasePropPage::QueryInterface(iid, object);
}

pluginsdk::ViewClass CMainFrame::GetViewClass() { return &pluginsdk::CreateViewOf<CNerbMixerView>; }

// Null when the page has no document access, the call fails or the document is of another class;
// callers have to test for it.
mixer::CNerbMixerDocument* CMainFrame::Document() const {
  pluginsdk::IBaseDocAccess* access = GetDocAccess();
  pluginsdk::CBaseDoc* document = nullptr;
  if (!access || FAILED(access->GetDocument(&document))) return nullptr;
  return dynamic_cast<mixer::CNerbMixerDocument*>(document);
}

CNerbMixerView* CMainFrame::MixerView() const { return dynamic_cast<CNerbMixerView*>(GetActiveView()); }

QSize CMainFrame::PageSize() const {
  mixer::CNerbMixerDocument* document = Document();
  // Without a document the size is that of default part counts.
  const PartCounts counts = document ? MixerModel(*document).Counts() : PartCounts{};
  if (m_compact) {
    const DWORD units = ReadPluginSetting(kMinUnitsCompactSetting, kDefaultCompactUnits);
    return CompactPageSize(counts, static_cast<int>(units), ScreenSize());
  }
  return FullPageSize(counts, ScrollBarWidth(), ScreenSize());
}

// The flag takes effect at the next Activate, PageSize or layout report; a view already active is
// not rebuilt here.
HRESULT CMainFrame::SetCompactMode(BOOL compact) {
  m_compact = compact != FALSE;
  if (m_compact) SetScrollMode(pluginsdk::SB_VERT, 3);
  return S_OK;
}

HRESULT CMainFrame::Activate(HWND parent, const RECT* rect, BOOL modal) {
  const HRESULT hr = CBasePropPage::Activate(parent, rect, modal);
  if (FAILED(hr)) return hr;
  CNerbMixerView* view = MixerView();
  if (!view) return hr;
  if (m_compact) {
    QWidget* frame = GetWindow();
    m_left = std::make_unique<CRepeatBtn>();
    m_right = std::make_unique<CRepeatBtn>();
    const RECT hot{0, 0, kScrollButtonWidth, 21};
    const bool made =
        m_left->Create(0, 0, 3000, frame, "") &&
        m_left->SetImage(kPictureScrollLeft, [this](UINT, int, int) { ScrollBy(-kScrollStep); }, kThreeLooks, FALSE,
                         FALSE) &&
        m_left->SetHotRects(0x8000, &hot, 1) && m_right->Create(0, 0, 3001, frame, "") &&
        m_right->SetImage(kPictureScrollRight, [this](UINT, int, int) { ScrollBy(kScrollStep); }, kThreeLooks, FALSE,
                          FALSE) &&
        m_right->SetHotRects(0x8000, &hot, 1);
    // The buttons work as a pair: if one step fails both go, and PlaceCompactView then does
    // nothing. The page still activates.
    if (!made) {
      m_left.reset();
      m_right.reset();
    }
  }
  view->SetCompact(m_compact);
  // The callback is set before BuildLayout, so a size reported while the layout is built is not
  // missed.
  view->SetLayoutChanged([this](QSize content) { OnLayoutChanged(content); });
  view->BuildLayout();
  return hr;
}

void CMainFrame::OnLayoutChanged(QSize content) {
  m_content = content;
  SetScrollMode(pluginsdk::SB_HORZ, 1);
  SetScrollMode(pluginsdk::SB_VERT, m_compact ? 3 : 2);
  SetScrollSizes(content.width(), content.height(), content.width(), content.height(), true);
  if (m_compact) PlaceCompactView();
}

void CMainFrame::PlaceCompactView() {
  QWidget* frame = GetWindow();
  CNerbMixerView* view = MixerView();
  if (!frame || !view || !m_left || !m_right) return;
  m_right->move(frame->width() - m_right->width(), 0);
  m_left->raise();
  m_right->raise();
  // Position 0 puts the row right after the left button. With buttons 18 wide, a frame of 300 and
  // position 40, left is -22; the view is then at least 322 wide, which reaches the frame's right
  // edge, and the mask, in the view's own coordinates, starts at 40 and is 264 wide.
  const int left = m_left->width() - m_position;
  view->setGeometry(left, 0, std::max(m_content.width(), frame->width() - left), m_content.height());
  // The row shows only between the two buttons.
  view->setMask(QRegion(m_left->width() - left, 0, frame->width() - m_left->width() - m_right->width(),
                        m_content.height()));
}

void CMainFrame::ScrollBy(int delta) {
  QWidget* frame = GetWindow();
  if (!frame) return;
  // The furthest position brings the end of the row up to the right button: content 500 in a frame
  // of 300 gives 500 + 36 - 300 = 236. Content that fits gives 0, which also keeps the clamp's
  // bounds in order.
  const int limit = std::max(0, m_content.width() + 2 * kScrollButtonWidth - frame->width());
  m_position = std::clamp(m_position + delta, 0, limit);
  PlaceCompactView();
}

HRESULT CMainFrame::GetPageInfo(PROPPAGEINFO* info) {
  if (!info) return E_POINTER;
  // Kept before the base class fills the structure, for the case that neither a window nor a
  // document can tell the size.
  const SIZE given = info->size;
  const HRESULT hr = CBasePropPage::GetPageInfo(info);
  if (FAILED(hr)) return hr;
  // Allocated as COM task memory, which the caller of GetPageInfo has to free.
  info->pszHelpFile = com::TaskMemString(MixerString(kStringHelpFile).toStdWString());
  info->dwHelpContext = 3;
  if (const QWidget* window = GetWindow()) {
    info->size = SIZE{window->width(), window->height()};
  } else if (Document()) {
    const QSize size = PageSize();
    info->size = SIZE{size.width(), size.height()};
  } else {
    info->size = given;
  }
  return S_OK;
}

} // namespace mixerui
