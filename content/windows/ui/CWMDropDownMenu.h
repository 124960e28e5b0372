#pragma once
// The drop-down history list: a frameless window 284 pixels wide under the inner frame's top
// corner, with items of 20 pixels (one of them, in state 4, the current one), a scroll bar
// once more than 8 items are there, and back and forward arrows that choose the item before
// or after the current one. A choice, or a click or focus loss elsewhere (-1), is window
// event 12. It follows the inner frame when the main frame moves or lays itself out. [UI thread]

#include "content/windows/skin/CWMSkin.h"
#include "content/windows/ui/CWMButton.h"
#include "content/windows/ui/WindowEvents.h"

#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <string>
#include <vector>

namespace windows {

class CWMDropDownMenu final : public QWidget {
 public:
  /// A hidden window at the inner frame `anchor`'s top-left corner, or its top-right corner
  /// less the width when `rightAligned`; it follows `anchor` and the main frame around it.
  CWMDropDownMenu(QWidget* anchor, WindowEvents* events, const CWMSkin* skin, bool rightAligned);
  ~CWMDropDownMenu() override;

  /// The state that marks the current item.
  static constexpr int kCurrentState = 4;

  void AddItem(int id, int state, const std::string& text, bool redraw, bool scrollToEnd);
  /// The first item with `id` takes `state`; nothing when there is none.
  void SetItemState(int id, int state);
  void RemoveAllItems();
  /// Hides, or lays out (when there are no items yet) and shows.
  void ShowMenu(bool show);

  int ItemCount() const { return static_cast<int>(m_items.size()); }
  int ScrollPosition() const { return m_scroll < 0 ? 0 : m_scroll; }
  QScrollBar* ScrollBar() const { return m_scrollBar; }
  CWMTabButton* BackArrow() const { return m_back; }
  CWMTabButton* ForwardArrow() const { return m_forward; }
  /// The rectangle of item `index` as last painted; empty when it was not shown.
  QRect ItemRect(int index) const;
  /// The index of the highlighted item, -1 when none.
  int HighlightedIndex() const;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void leaveEvent(QEvent*) override;

 private:
  struct Item {
    std::string text;
    int id = 0;
    int state = 0;
    QRect rect;
    bool shown = false;
    bool highlighted = false;
  };

  void LayOut(bool scrollToEnd);
  void PlaceItems();
  void UpdateArrows();
  void FollowAnchor();
  /// The index of the first current item, the item count when none.
  int CurrentIndex() const;
  /// The shown item at `point`, -1 when none.
  int ItemAt(const QPoint& point) const;
  void OnArrow(int arrowId);
  void ReadSkin();

  QPointer<QWidget> m_anchor;
  WindowEvents* m_events;
  const CWMSkin* m_skin;
  bool m_rightAligned;
  std::vector<Item> m_items;
  int m_scroll = -1;  ///< the first shown item; -1 until the list first needs scrolling
  int m_listHeight = 0;
  int m_itemsThatFit = 0;
  QScrollBar* m_scrollBar;
  CWMTabButton* m_back;
  CWMTabButton* m_forward;
  CWMTextStyle m_textStyle;
  COLORREF m_background = 0;
  ImageRef m_activeImage;
  QRegion m_activeShape;
};

} // namespace windows
