/*
 * Draws the tempo at each visible bar and answers the section's calls about its one row and one
 * settings entry. Painting keeps no positions: each paint asks BarPositions for the bars, which
 * asks the section's host for pixels, and the plug-in for each tempo. Calls that change the view
 * therefore only need to request a repaint through Refresh.
 */
#include "outside/mastertrack/CTempoRowPage.h"

#include "platform/com/TaskMemory.h"

#include <QPainter>

#include <cstring>

namespace mastertrack {
namespace {

// The row's widget: the tempo values, each left-aligned at its bar.
class TempoRow final : public QWidget {
 public:
  TempoRow(CTempoRowPage& page, CMasterTrackPlugin* plugin, QWidget* parent)
      : QWidget(parent), m_page(page), m_plugin(plugin) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(236, 238, 242));
    if (!m_page.TempoShown() || !m_plugin) return;
    painter.setPen(QColor(40, 60, 120));
    const int rowHeight = static_cast<int>(m_plugin->RowHeight());
    for (const auto& [tick, x] : m_page.BarPositions()) {
      painter.drawLine(x, 0, x, rowHeight - 1);
      painter.drawText(QRect(x + 3, 0, 60, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(m_plugin->TempoAt(tick)));
    }
  }

 private:
  CTempoRowPage& m_page;
  CMasterTrackPlugin* m_plugin;
};

// The one item or entry the page has: index 0 only.
HRESULT OnlyText(BYTE index, const wchar_t* text, DWORD id, MasterTrackText* out) {
  if (!out) return E_POINTER;
  if (index > 0) return E_FAIL;
  // The text is a fresh task memory string, so whoever receives it has to free it.
  out->text = com::TaskMemString(text);
  out->id = id;
  return S_OK;
}

} // namespace

QWidget* CTempoRowPage::MakeWidget(QWidget* parent) { return new TempoRow(*this, m_plugin, parent); }

HRESULT CTempoRowPage::ActivateItem(DWORD id, LONG* height) { return ShowRow(id, true, height); }

HRESULT CTempoRowPage::DeactivateItem(DWORD id, LONG* height) { return ShowRow(id, false, height); }

// Reports the change in height, not the height itself: with a row of 18 pixels, showing gives 18
// and hiding gives -18.
HRESULT CTempoRowPage::ShowRow(DWORD id, bool on, LONG* height) {
  if (!height) return E_POINTER;
  if (id != kTempoItem || !m_plugin) return E_INVALIDARG;
  m_shown = on;
  *height = on ? m_plugin->RowHeight() : -m_plugin->RowHeight();
  return Refresh();
}

// The scale, like the offsets of Scroll, can be ignored because the next paint asks the host for
// positions again.
HRESULT CTempoRowPage::SetScale(LONG) { return Refresh(); }
HRESULT CTempoRowPage::Scroll(LONG, LONG) { return Refresh(); }

HRESULT CTempoRowPage::Refresh() {
  if (m_widget) m_widget->update();
  return S_OK;
}

HRESULT CTempoRowPage::GetObject(IUnknown** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!m_plugin) return E_FAIL;
  *object = static_cast<IMPInitialise*>(m_plugin);
  (*object)->AddRef();
  return S_OK;
}

HRESULT CTempoRowPage::GetItem(BYTE index, MasterTrackText* item) {
  return OnlyText(index, L"Tempo\nTempo", kTempoItem, item);
}

HRESULT CTempoRowPage::GetEntry(BYTE index, MasterTrackText* entry) {
  return OnlyText(index, L"Tempo Row...", kRowSettingsEntry, entry);
}

HRESULT CTempoRowPage::GetEntrySettings(DWORD id, DWORD words[4], IUnknown** object) {
  if (!words || !object) return E_POINTER;
  if (id != kRowSettingsEntry || !m_plugin) return E_INVALIDARG;
  // A CLSID is 16 bytes and fills the four DWORDs exactly. GetObject then adds the reference that
  // the caller must release.
  std::memcpy(words, &kClsidRowSettingsPage, sizeof kClsidRowSettingsPage);
  return GetObject(object);
}

std::vector<std::pair<LONG, LONG>> CTempoRowPage::BarPositions() const {
  std::vector<std::pair<LONG, LONG>> bars;
  com::ComPtr<IMasterTrackHost> host;
  if (!m_plugin || !m_plugin->Player() || !m_widget ||
      FAILED(m_plugin->Player()->QueryInterface(IMasterTrackHost::kIid, host.PutVoid())) || !host)
    return bars;
  // Starts at tick 0 and stops at the first bar the host cannot place or that lies at or beyond
  // the right edge; in a widget 300 pixels wide, x = 299 is kept and x = 300 ends the walk. Bars
  // left of the widget, with a negative x, stay in the list.
  for (LONG tick = 0;; tick += kTicksPerBar) {
    LONG x = 0;
    if (FAILED(host->TickToPixel(tick, &x)) || x >= m_widget->width()) break;
    bars.emplace_back(tick, x);
  }
  return bars;
}

} // namespace mastertrack
