#include "content/windows/skin/CWMSkinElements.h"

#include "content/windows/skin/CWMSkin.h"
#include "content/windows/skin/SkinValues.h"

#include <libxml/tree.h>

namespace windows {

namespace {

// Metric index by attribute; the unused index 16 has none.
constexpr const char* kMetricAttributes[kFrameMetricCount] = {
    "topborderHeight",        "topleftCornerWidth",      "topleftCornerHeight",
    "toprightCornerWidth",    "toprightCornerHeight",    "leftborderWidth",
    "rightborderWidth",       "bottomborderHeight",      "bottomleftCornerWidth",
    "bottomleftCornerHeight", "bottomrightCornerWidth",  "bottomrightCornerHeight",
    "browserHeight",          "vertbuttonVOffset",       "menubarHeight",
    "menubarHOffset",         nullptr,                   "progressctrlHOffset",
    "progressctrlVOffset",    "progressctrlDiameter",    "statusbarHeight"};

} // namespace

const char* FrameMetricAttribute(int index) {
  return index >= 0 && index < kFrameMetricCount ? kMetricAttributes[index] : nullptr;
}

void CWMSkinElement::Read(const _xmlNode* node) {
  m_name = Attribute(node, "elementType");
  ReadFields(node);
}

std::string CWMSkinElement::Attribute(const _xmlNode* node, const char* name) {
  xmlChar* value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

ImageRef CWMSkinElement::ImageAttribute(const _xmlNode* node, const char* name) const {
  const std::string text = Attribute(node, name);
  if (text.empty() || m_skin == nullptr) return nullptr;
  return m_skin->LoadImage(text);
}

void CWMButtonElement::ReadFields(const _xmlNode* node) {
  downImage = ImageAttribute(node, "downImage");
  upImage = ImageAttribute(node, "upImage");
  overImage = ImageAttribute(node, "overImage");
}

void CWMFrameElement::ReadFields(const _xmlNode* node) {
  bkImage = ImageAttribute(node, "bkImage");
  for (int i = 0; i < kFrameMetricCount; ++i) {
    const char* attribute = kMetricAttributes[i];
    metrics[static_cast<std::size_t>(i)] = attribute ? ParseSkinInteger(Attribute(node, attribute)) : 0;
  }
  // The stored top border spans the browser band below it as well.
  metrics[kTopBorderHeight] += metrics[kBrowserHeight];
}

void CWMProgressElement::ReadFields(const _xmlNode* node) {
  const std::string& folder = m_skin ? m_skin->Folder() : std::string();
  bkImage = SkinFilePath(folder, Attribute(node, "bkImage"));
  bkAnimation = SkinFilePath(folder, Attribute(node, "bkAnimation"));
  numImages = ParseSkinInteger(Attribute(node, "numImages"));
}

void CWMTextStyle::ReadFields(const _xmlNode* node) {
  fontType = Attribute(node, "fontType");
  fontSize = ParseSkinInteger(Attribute(node, "fontSize"));
  activeColor = ParseSkinArgb(Attribute(node, "activeColor"));
  inactiveColor = ParseSkinArgb(Attribute(node, "inactiveColor"));
  fontAntiAlias = ParseSkinInteger(Attribute(node, "fontAntiAlias"));
}

void CWMBackgroundElement::ReadFields(const _xmlNode* node) {
  image = ImageAttribute(node, "Image");
  transparentColor = ParseSkinRgb(Attribute(node, "TransparentColor"));
}

void CWMColorElement::ReadFields(const _xmlNode* node) {
  color = ParseSkinRgb(Attribute(node, "Color"));
}

} // namespace windows
