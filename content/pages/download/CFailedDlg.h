#pragma once
// The "Installation failures" dialog: the titles that failed to install, in a list that
// scrolls sideways for long paths. [UI thread]

#include <QDialog>

#include <string>
#include <vector>

namespace pages {

class CFailedDlg final : public QDialog {
 public:
  CFailedDlg(const std::vector<std::string>& failed, QWidget* parent);
};

} // namespace pages
