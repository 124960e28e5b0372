#pragma once
// CWMSkin: the skin definition read from one XML file: six ordered element lists (BUTTON,
// FRAME, PROGRESS, TEXTSTYLE, BACKGROUND, COLOR) looked up by exact name, first match wins.
// A file that is missing or not well-formed leaves the skin empty; windows then draw their
// built-in defaults. Windows copy what they need or hold image references, never element
// pointers across a reload. [UI thread]

#include "content/windows/skin/CWMSkinElements.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace windows {

class CWMSkin {
 public:
  /// A skin whose image attributes load through `decoder` (none: no image ever loads).
  explicit CWMSkin(ImageDecoder decoder = {});

  /// Empties the skin, keeps `path` and its folder, then reads the file (through the safe
  /// parser: no DTD, entities or network). Reports nothing.
  void Load(const std::string& path);
  /// As Load, with the file's bytes already read (`path` gives the folder).
  void LoadText(const std::string& bytes, const std::string& path);

  const std::string& Path() const { return m_path; }
  const std::string& Folder() const { return m_folder; }
  /// The decoded image of `name` in the skin folder; null when it does not load.
  ImageRef LoadImage(std::string_view name) const;

  const CWMButtonElement* FindButton(std::string_view name) const;
  const CWMFrameElement* FindFrame(std::string_view name) const;
  /// The "bkImage" of the FRAME element `name`; null without one.
  ImageRef FindFrameImage(std::string_view name) const;
  const CWMProgressElement* FindProgress(std::string_view name) const;
  const CWMTextStyle* FindTextStyle(std::string_view name) const;
  const CWMBackgroundElement* FindBackground(std::string_view name) const;
  const CWMColorElement* FindColor(std::string_view name) const;

  /// Element counts per type (for tests and diagnostics).
  std::size_t ButtonCount() const { return m_buttons.size(); }
  std::size_t FrameCount() const { return m_frames.size(); }
  std::size_t ElementCount() const;

 private:
  void Clear();
  void Walk(const _xmlNode* node);

  ImageDecoder m_decoder;
  std::string m_path;
  std::string m_folder;
  std::vector<std::unique_ptr<CWMButtonElement>> m_buttons;
  std::vector<std::unique_ptr<CWMFrameElement>> m_frames;
  std::vector<std::unique_ptr<CWMProgressElement>> m_progress;
  std::vector<std::unique_ptr<CWMTextStyle>> m_textStyles;
  std::vector<std::unique_ptr<CWMBackgroundElement>> m_backgrounds;
  std::vector<std::unique_ptr<CWMColorElement>> m_colors;
};

} // namespace windows
