#pragma once
// CZoomSplitWnd: the splitter with rows of small zoom buttons at the end of its scroll bars.
// The buttons of a column sit at the right end of the place of the column's bar (a row's at
// the bottom of its bar's place), narrowed by halves until they fit, and the bar takes the
// rest. Each step of a button goes to the zoom handler with the splitter's parent window.
// [UI thread]

#include "widgets/CSplitWnd.h"
#include "widgets/CZoomBtn.h"

#include <functional>

namespace widgets {

class IWidgetTexts;

class CZoomSplitWnd final : public CSplitWnd {
 public:
  /// Told of each zoom step: the splitter's parent window and the button's id.
  using ZoomHandler = std::function<void(QWidget* frame, UINT id)>;
  enum ButtonOrientation : int { kHorizontalButton = 0, kVerticalButton = 1 };

  explicit CZoomSplitWnd(TimerFactory timers = {});
  ~CZoomSplitWnd() override;

  /// Adds a zoom button `id` of the given pictures to column `column`'s bar (horizontal) or
  /// row `row`'s (vertical); its tool tip is the program's string `id` (none without texts or
  /// such a string). Null, and nothing kept, when the splitter shows no bars of that
  /// kind, the place does not exist or the pictures are missing.
  CZoomBtn* AddZoomButton(int row, int column, int orientation, UINT id, std::uint16_t normal,
                          std::uint16_t pushed, std::uint16_t disabled);
  void SetZoomHandler(ZoomHandler handler) { m_zoom = std::move(handler); }
  /// The program's texts for the buttons added later (null: none); must outlive the splitter.
  void SetTexts(const IWidgetTexts* texts) { m_texts = texts; }
  /// Enables or disables the first button `id` (columns first, then rows); 0 without one.
  BOOL EnableZoomButton(UINT id, bool enable);
  /// The first button `id`, null without one.
  CZoomBtn* ZoomButton(UINT id) const;

 protected:
  void PlaceBar(Qt::Orientation orientation, int index, const QRect& place) override;

 private:
  using Buttons = std::vector<std::unique_ptr<CZoomBtn>>;
  Buttons* ListOf(Qt::Orientation orientation, int index);

  TimerFactory m_timers;
  std::vector<Buttons> m_columnButtons;
  std::vector<Buttons> m_rowButtons;
  ZoomHandler m_zoom;
  const IWidgetTexts* m_texts = nullptr;
};

} // namespace widgets
