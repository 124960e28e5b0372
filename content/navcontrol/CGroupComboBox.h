#pragma once
// CGroupComboBox: the Content page's group chooser behind the group header: entries with a
// text, an image-list entry and a group index (-1 all contents, -3 installed only, -2 a
// classification keyword). Selecting an entry in code sets the header to it. [UI thread]

#include <QComboBox>

#include <functional>

namespace navcontrol {

class CGroupHeaderButton;
class PathpaneImageList;

class CGroupComboBox : public QComboBox {
 public:
  CGroupComboBox(const PathpaneImageList& images, QWidget* parent);

  /// The header this combo updates (not owned).
  void SetHeader(CGroupHeaderButton* header) { m_header = header; }
  /// Appends an entry.
  void AddGroup(const QString& text, int image, int groupIndex);
  /// Selects entry `index` (-1: none); the header is cleared and, for an entry, set to its
  /// text and image.
  void SetCurSel(int index);
  /// The image-list entry of entry `index`, or -1.
  int ImageOf(int index) const;

  /// Runs when the drop-down list closes.
  std::function<void()> onCloseUp;

 protected:
  void hidePopup() override;

 private:
  const PathpaneImageList& m_images;
  CGroupHeaderButton* m_header = nullptr;
};

} // namespace navcontrol
