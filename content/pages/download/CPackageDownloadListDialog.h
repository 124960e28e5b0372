#pragma once
// The "Download Titles" dialog: the purchased titles to download, each with a check box, all
// checked at first. [UI thread]

#include "content/pages/download/PurchasedList.h"

#include <QDialog>

#include <vector>

class QListWidget;

namespace pages {

class CPackageDownloadListDialog final : public QDialog {
 public:
  CPackageDownloadListDialog(std::vector<PurchasedEntry> entries, QWidget* parent);

  /// The entries; after OK only those whose titles stayed checked, in their first order.
  const std::vector<PurchasedEntry>& Entries() const { return m_entries; }

 protected:
  void accept() override;

 private:
  std::vector<PurchasedEntry> m_entries;
  QListWidget* m_list = nullptr;
};

} // namespace pages
