#pragma once
// The six kinds of skin element: button images, framed backgrounds with their metrics,
// progress files, text styles, backgrounds with a colour key, and colours. Each reads its
// fields from one XML element of the skin file; what a missing attribute gives is the
// value format's own default. [UI thread]

#include "content/windows/skin/CWMImage.h"

#include "platform/com/GdiTypes.h"

#include <array>
#include <string>

struct _xmlNode;

namespace windows {

class CWMSkin;

/// What every element has: its name (attribute "elementType") and the skin it belongs to.
class CWMSkinElement {
 public:
  explicit CWMSkinElement(const CWMSkin* skin) : m_skin(skin) {}
  virtual ~CWMSkinElement() = default;

  /// Reads "elementType", then the type's own attributes.
  void Read(const _xmlNode* node);

  const std::string& Name() const { return m_name; }

 protected:
  /// Fills the type's fields from the node's attributes.
  virtual void ReadFields(const _xmlNode* node) = 0;
  /// The attribute's text; empty when it is missing.
  static std::string Attribute(const _xmlNode* node, const char* name);
  /// The image the attribute names in the skin folder; null for a missing or empty text or a
  /// file that does not load.
  ImageRef ImageAttribute(const _xmlNode* node, const char* name) const;

  const CWMSkin* m_skin;

 private:
  std::string m_name;
};

/// BUTTON: the pressed, normal and mouse-over pictures; the normal one shapes the window.
class CWMButtonElement final : public CWMSkinElement {
 public:
  using CWMSkinElement::CWMSkinElement;
  ImageRef downImage;
  ImageRef upImage;
  ImageRef overImage;

 private:
  void ReadFields(const _xmlNode* node) override;
};

/// Indices of the 21 frame metrics.
enum FrameMetric : int {
  kTopBorderHeight = 0,  ///< includes the browser height once read
  kTopLeftCornerWidth,
  kTopLeftCornerHeight,
  kTopRightCornerWidth,
  kTopRightCornerHeight,
  kLeftBorderWidth,
  kRightBorderWidth,
  kBottomBorderHeight,
  kBottomLeftCornerWidth,
  kBottomLeftCornerHeight,
  kBottomRightCornerWidth,
  kBottomRightCornerHeight,
  kBrowserHeight,
  kVertButtonVOffset,
  kMenubarHeight,
  kMenubarHOffset,
  kUnusedMetric,  ///< always 0
  kProgressCtrlHOffset,
  kProgressCtrlVOffset,
  kProgressCtrlDiameter,
  kStatusbarHeight,
  kFrameMetricCount
};
using FrameMetrics = std::array<int, kFrameMetricCount>;

/// The attribute of each metric, by index (the unused index has none).
const char* FrameMetricAttribute(int index);

/// FRAME: a picture cut into corners, borders and centre, and its metrics.
class CWMFrameElement final : public CWMSkinElement {
 public:
  using CWMSkinElement::CWMSkinElement;
  ImageRef bkImage;
  FrameMetrics metrics{};

 private:
  void ReadFields(const _xmlNode* node) override;
};

/// PROGRESS: two file paths kept as text, not loaded, and a frame count.
class CWMProgressElement final : public CWMSkinElement {
 public:
  using CWMSkinElement::CWMSkinElement;
  std::string bkImage;
  std::string bkAnimation;
  int numImages = 0;

 private:
  void ReadFields(const _xmlNode* node) override;
};

/// TEXTSTYLE, and the text style a window uses before (or without) finding its element.
class CWMTextStyle final : public CWMSkinElement {
 public:
  /// The built-in style: "verdana" 10, opaque black, half-transparent black, no smoothing.
  CWMTextStyle() : CWMSkinElement(nullptr) {}
  using CWMSkinElement::CWMSkinElement;
  std::string fontType = "verdana";
  int fontSize = 10;
  DWORD activeColor = 0xFF000000u;    ///< 0xAARRGGBB
  DWORD inactiveColor = 0x80000000u;  ///< 0xAARRGGBB
  int fontAntiAlias = 0;

 private:
  void ReadFields(const _xmlNode* node) override;
};

/// BACKGROUND: a picture and the colour key that cuts its shape.
class CWMBackgroundElement final : public CWMSkinElement {
 public:
  using CWMSkinElement::CWMSkinElement;
  ImageRef image;
  COLORREF transparentColor = 0;

 private:
  void ReadFields(const _xmlNode* node) override;
};

/// COLOR: one fill colour.
class CWMColorElement final : public CWMSkinElement {
 public:
  using CWMSkinElement::CWMSkinElement;
  COLORREF color = 0;

 private:
  void ReadFields(const _xmlNode* node) override;
};

} // namespace windows
