#include "app/SplashSkin.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace app {

namespace {

/// Depth first, children in document order: every match replaces the one before.
void FindLast(xmlNode* node, std::string& image, bool& found) {
  for (; node; node = node->next) {
    if (node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST "SPLASHSCREEN")) {
      xmlChar* value = xmlGetProp(node, BAD_CAST "Image");
      image = value ? reinterpret_cast<const char*>(value) : "";
      found = true;
      xmlFree(value);
    }
    FindLast(node->children, image, found);
  }
}

} // namespace

std::string FindSplashImage(const std::string& skinPath) {
  if (skinPath.empty()) return {};
  // No network and no entity expansion: a skin file is data, not a way to reach other files.
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadFile(skinPath.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      &xmlFreeDoc);
  if (!doc) return {};
  std::string image;
  bool found = false;
  FindLast(xmlDocGetRootElement(doc.get()), image, found);
  if (!found || image.empty()) return {};
  // The folder is the text before the last separator; a skin path without one leaves the
  // image name relative to the current folder.
  const std::size_t cut = skinPath.find_last_of("/\\");
  return cut == std::string::npos ? image : skinPath.substr(0, cut) + "/" + image;
}

void SplashStatusLine::SetText(std::string text) {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_text = std::move(text);
  m_dots = 0;
}

void SplashStatusLine::Step() {
  std::lock_guard<std::mutex> hold(m_mutex);
  if (++m_dots > 8) m_dots = 0;
}

std::string SplashStatusLine::Line() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_text + std::string(static_cast<std::size_t>(m_dots), '.');
}

} // namespace app
