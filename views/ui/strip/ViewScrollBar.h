#pragma once
// ViewScrollBar: one scroll bar of a view of the song window. The splitter owns the bars the
// user sees; until the view is given one (and in tests) it keeps the range and position
// itself, as a bar would: the position always inside the range. [UI thread]

#include "widgets/CScrlBar.h"
#include "widgets/ScrollGeometry.h"

#include <QPointer>

#include <algorithm>
#include <cstdint>

namespace views {

class ViewScrollBar {
 public:
  /// Shows range and position on `bar` from now on (null: kept here).
  void Attach(widgets::CScrlBar* bar) {
    m_bar = bar;
    if (bar) {
      bar->SetRange(m_own.minimum, m_own.maximum);
      bar->SetPos(m_own.position);
    }
  }
  void SetRange(std::uint32_t minimum, std::uint32_t maximum) {
    m_own.minimum = minimum;
    m_own.maximum = maximum;
    m_own.position = std::clamp(m_own.position, minimum, std::max(minimum, maximum));
    if (m_bar) m_bar->SetRange(minimum, maximum);
  }
  void SetPos(std::uint32_t position) {
    m_own.position = std::clamp(position, m_own.minimum, std::max(m_own.minimum, m_own.maximum));
    if (m_bar) m_bar->SetPos(position);
  }
  std::uint32_t GetPos() const { return m_bar ? m_bar->GetPos() : m_own.position; }
  std::uint32_t Maximum() const { return m_bar ? m_bar->Maximum() : m_own.maximum; }

 private:
  widgets::ScrollRange m_own{0, 0, 0};
  QPointer<widgets::CScrlBar> m_bar;
};

} // namespace views
