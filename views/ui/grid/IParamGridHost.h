#pragma once
// What the parameter grid and its column title bar ask of the parameter view that holds them:
// the view keeps the song window's scroll bars, so the grid's scrolls go through it and it
// moves every pane together. [UI thread]

#include <cstdint>

namespace views {

class IParamGridHost {
 public:
  virtual ~IParamGridHost() = default;
  /// One vertical scroll step (platform scroll codes; `position` is the thumb's for the thumb
  /// codes), handed on to the track view, which scrolls every pane.
  virtual void ForwardVScroll(int code, int position) = 0;
  /// One horizontal scroll step of the grid and its title bar (platform scroll codes).
  virtual void ScrollHorz(int code) = 0;
  /// The horizontal scroll range becomes 0 .. `maximum` units of 20 pixels.
  virtual void SetHorizontalRange(std::uint32_t maximum) = 0;
  /// The smallest folder number no top-level row has (0: none left).
  virtual std::int32_t NextFreeFolderNumber() const = 0;
};

} // namespace views
