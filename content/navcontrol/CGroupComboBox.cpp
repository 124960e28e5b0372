/*
 * Stores two numbers with each entry, the group index as the default item data and the image
 * number under kImageRole, and mirrors a selection made through SetCurSel in the header.
 */
#include "content/navcontrol/CGroupComboBox.h"

#include "content/navcontrol/CGroupHeaderButton.h"
#include "content/navcontrol/CPathpaneNavigator.h"
#include "content/navcontrol/PathpaneImageList.h"

namespace navcontrol {

CGroupComboBox::CGroupComboBox(const PathpaneImageList& images, QWidget* parent)
    : QComboBox(parent), m_images(images) {
  setObjectName(QStringLiteral("216"));
  setIconSize(QSize(16, 16));
}

void CGroupComboBox::AddGroup(const QString& text, int image, int groupIndex) {
  addItem(QIcon(m_images.Pixmap(image)), text, groupIndex);
  setItemData(count() - 1, image, kImageRole);
}

void CGroupComboBox::SetCurSel(int index) {
  setCurrentIndex(index);
  if (!m_header) return;
  // Clearing first leaves the header blank when the index selects nothing.
  m_header->SetText(QString(), -1);
  if (currentIndex() >= 0) m_header->SetText(itemText(currentIndex()), ImageOf(currentIndex()));
}

int CGroupComboBox::ImageOf(int index) const {
  const QVariant image = itemData(index, kImageRole);
  // An index without an entry yields an invalid variant, which becomes -1 here.
  return image.isValid() ? image.toInt() : -1;
}

void CGroupComboBox::hidePopup() {
  // The list is closed before the callback runs, because the callback may hide this combo.
  QComboBox::hidePopup();
  if (onCloseUp) onCloseUp();
}

} // namespace navcontrol
