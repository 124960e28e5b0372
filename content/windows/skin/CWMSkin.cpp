#include "content/windows/skin/CWMSkin.h"

#include "content/schema/XmlDocument.h"
#include "content/windows/skin/SkinValues.h"

#include <fstream>
#include <iterator>

namespace windows {

namespace {

template <class Element>
const Element* FindByName(const std::vector<std::unique_ptr<Element>>& list, std::string_view name) {
  for (const auto& element : list) {
    if (element->Name() == name) return element.get();
  }
  return nullptr;
}

template <class Element>
void Append(std::vector<std::unique_ptr<Element>>& list, const CWMSkin* skin, const xmlNode* node) {
  list.push_back(std::make_unique<Element>(skin));
  list.back()->Read(node);
}

// The tag as a DOM tagName reads it: with its prefix when it has one.
std::string TagName(const xmlNode* node) {
  std::string name(reinterpret_cast<const char*>(node->name));
  if (node->ns != nullptr && node->ns->prefix != nullptr)
    name = std::string(reinterpret_cast<const char*>(node->ns->prefix)) + ":" + name;
  return name;
}

} // namespace

CWMSkin::CWMSkin(ImageDecoder decoder) : m_decoder(std::move(decoder)) {}

void CWMSkin::Clear() {
  m_buttons.clear();
  m_frames.clear();
  m_progress.clear();
  m_textStyles.clear();
  m_backgrounds.clear();
  m_colors.clear();
}

void CWMSkin::Load(const std::string& path) {
  std::ifstream file(NativeSkinPath(path), std::ios::binary);
  std::string bytes;
  if (file) bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  LoadText(bytes, path);
}

void CWMSkin::LoadText(const std::string& bytes, const std::string& path) {
  Clear();
  m_path = path;
  m_folder = SkinFolderOf(path);
  schema::XmlDocumentPtr document;
  try {
    document = schema::XmlDocument::Parse(bytes, NativeSkinPath(path));
  } catch (...) {
    // A missing or malformed file leaves the skin empty; nothing is reported.
    return;
  }
  Walk(xmlDocGetRootElement(document->Get()));
}

void CWMSkin::Walk(const _xmlNode* node) {
  // Iterative depth-first walk, so a deeply nested file cannot exhaust the stack.
  std::vector<const xmlNode*> pending;
  if (node != nullptr) pending.push_back(node);
  while (!pending.empty()) {
    const xmlNode* current = pending.back();
    pending.pop_back();
    if (current->type == XML_ELEMENT_NODE) {
      const std::string tag = TagName(current);
      if (tag == "BUTTON") Append(m_buttons, this, current);
      else if (tag == "FRAME") Append(m_frames, this, current);
      else if (tag == "PROGRESS") Append(m_progress, this, current);
      else if (tag == "TEXTSTYLE") Append(m_textStyles, this, current);
      else if (tag == "BACKGROUND") Append(m_backgrounds, this, current);
      else if (tag == "COLOR") Append(m_colors, this, current);
      // Children in document order: pushed last-first.
      std::vector<const xmlNode*> children;
      for (const xmlNode* child = current->children; child != nullptr; child = child->next)
        children.push_back(child);
      pending.insert(pending.end(), children.rbegin(), children.rend());
    }
  }
}

ImageRef CWMSkin::LoadImage(std::string_view name) const {
  if (!m_decoder) return nullptr;
  return m_decoder(SkinFilePath(m_folder, name));
}

const CWMButtonElement* CWMSkin::FindButton(std::string_view name) const { return FindByName(m_buttons, name); }
const CWMFrameElement* CWMSkin::FindFrame(std::string_view name) const { return FindByName(m_frames, name); }
const CWMProgressElement* CWMSkin::FindProgress(std::string_view name) const { return FindByName(m_progress, name); }
const CWMTextStyle* CWMSkin::FindTextStyle(std::string_view name) const { return FindByName(m_textStyles, name); }
const CWMBackgroundElement* CWMSkin::FindBackground(std::string_view name) const {
  return FindByName(m_backgrounds, name);
}
const CWMColorElement* CWMSkin::FindColor(std::string_view name) const { return FindByName(m_colors, name); }

ImageRef CWMSkin::FindFrameImage(std::string_view name) const {
  const CWMFrameElement* frame = FindFrame(name);
  return frame ? frame->bkImage : nullptr;
}

std::size_t CWMSkin::ElementCount() const {
  return m_buttons.size() + m_frames.size() + m_progress.size() + m_textStyles.size() +
         m_backgrounds.size() + m_colors.size();
}

} // namespace windows
