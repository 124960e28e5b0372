#pragma once
// The song file dialogs of the frame's tests: File Open answers with one path, the other
// dialogs are cancelled.

#include "app/ui/files/SongFileDialogs.h"

#include <string>

namespace app::testing {

class ChosenSong final : public SongFileDialogs {
 public:
  explicit ChosenSong(std::string path) : m_path(std::move(path)) {}
  std::string ChooseSongToOpen(QWidget*) override { return m_path; }
  bool ChooseSaveFile(QWidget*, std::string&, std::int32_t&) override { return false; }
  std::string ChooseDefaultFile(QWidget*, const std::string&) override { return {}; }

 private:
  std::string m_path;
};

} // namespace app::testing
